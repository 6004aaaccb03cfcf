#pragma once
// A camera: where the screen is in the world. Nothing is drawn headless, but
// the projections are real, so aiming through a screen point works.
//
// Conventions: the camera looks along its transform's forward (+z), y up.
// Viewport points run from (0, 0) at the bottom left to (1, 1) at the top
// right; screen points are pixels from the bottom left, the screen size being
// the player's settings (screenWidth, screenHeight). The z of a viewport or
// screen point is the distance in front of the camera, in world units.
// Transform scale is ignored.

#include <vector>

#include "engine/component.hpp"
#include "engine/math_types.hpp"
#include "engine/rendering/render_texture.hpp"

namespace Engine {

class Camera final : public Component {
  ENGINE_OBJECT(Camera, Component)
 public:
  Camera() = default;
  ~Camera() override;

  // The first enabled camera (in the order they were enabled) whose object
  // is tagged "MainCamera", or none.
  static Camera* main();
  // The enabled cameras.
  static const std::vector<Camera*>& allCameras();

  // Vertical field of view in degrees (perspective).
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float d) { nearClipPlane_ = d; }
  float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float d) { farClipPlane_ = d; }
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool on) { orthographic_ = on; }
  // Half the height of the view in world units (orthographic).
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }

  // The part of the screen the camera draws to, in viewport units; only
  // stored (nothing is drawn headless).
  const Rect& rect() const { return rect_; }
  void SetRect(const Rect& rect) { rect_ = rect; }

  // The texture the camera films into instead of the screen; none for the screen.
  RenderTexture* targetTexture() const { return targetTexture_.Get(); }
  void SetTargetTexture(RenderTexture* texture) { targetTexture_ = texture; }

  // The target texture's size, else the screen's.
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height.
  float aspect() const;

  // From world space into the camera's space (+x right, +y up, +z forward).
  Matrix4x4 worldToCameraMatrix() const;
  // Camera space into OpenGL clip space (see Math::Perspective).
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // The ray from the near plane through the point (its z is ignored); unit
  // direction. Orthographic rays run along the camera's forward.
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView_ = 60.f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.f;
  Rect rect_{0.f, 0.f, 1.f, 1.f};
  Ref<RenderTexture> targetTexture_;
};

}  // namespace Engine

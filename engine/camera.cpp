/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * The screen conversions only scale by the pixel size and go through the viewport ones, which work
 * in camera space using the half extent of the view. Rays are built from the same conversions, so
 * they agree with them. The output size comes from the target texture or, without one, from the
 * current player's settings.
 */
#include "engine/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math.hpp"
#include "engine/player.hpp"

namespace Engine {

ENGINE_REGISTER(Camera, "Engine.Camera", "Engine",
                .Field("fieldOfView", &Camera::fieldOfView_)
                .Field("nearClipPlane", &Camera::nearClipPlane_)
                .Field("farClipPlane", &Camera::farClipPlane_)
                .Field("orthographic", &Camera::orthographic_)
                .Field("orthographicSize", &Camera::orthographicSize_)
                .Field("targetTexture", &Camera::targetTexture_))

namespace {
// Shared by all cameras and holds plain pointers it doesn't own, so a camera has to leave it on
// disable and again in its destructor.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

ENGINE_STATIC_RESET([] { Enabled().clear(); })

Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::OnEnable() {
  auto& list = Enabled();
  // Appending keeps the order of enabling, which main() relies on; the search keeps a camera from
  // being listed twice.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

Camera* Camera::main() {
  for (Camera* c : Enabled())
    if (!c->destroyed() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

// This is the live list, not a copy: enabling or disabling a camera while iterating over it
// changes it.
const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

int Camera::pixelWidth() const {
  // At least 1, so that aspect() and the screen conversions never divide by zero.
  if (const RenderTexture* t = targetTexture_.Get()) return std::max(t->width(), 1);
  return std::max(Player::Current().settings().screenWidth, 1);
}
int Camera::pixelHeight() const {
  if (const RenderTexture* t = targetTexture_.Get()) return std::max(t->height(), 1);
  return std::max(Player::Current().settings().screenHeight, 1);
}
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // Built with unit scale, so a scaled object doesn't distort the view.
  return Math::Inverse(Math::TRS(t->position(), t->rotation(), Vector3(1.f)));
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic_) {
    const float h = orthographicSize_, w = orthographicSize_ * aspect();
    return Math::Ortho(-w, w, -h, h, nearClipPlane_, farClipPlane_);
  }
  return Math::Perspective(fieldOfView_, aspect(), nearClipPlane_, farClipPlane_);
}

// Half the view's width and height at one unit of distance (perspective) or
// in world units (orthographic).
namespace {
Vector2 HalfExtent(const Camera& c) {
  if (c.orthographic()) return {c.orthographicSize() * c.aspect(), c.orthographicSize()};
  // The field of view spans the full height, hence the half angle: 60 degrees gives tan(30), about
  // 0.577 units up at distance 1.
  const float h = std::tan(c.fieldOfView() * 0.5f * Math::Deg2Rad);
  return {h * c.aspect(), h};
}
}  // namespace

// Moves the point into camera space, divides by the half extent at its depth to get -1..1, then
// maps that to 0..1. With a 90 degree view, aspect 1 and local point (1, 0, 2), x is 1 / (1 * 2) =
// 0.5, giving viewport (0.75, 0.5, 2). Behind the camera the negative depth mirrors x and y, so
// callers need to check the sign of z.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Transform* t = transform();
  const Vector3 local = glm::inverse(t->rotation()) * (world - t->position());
  const Vector2 half = HalfExtent(*this);
  const float depth = orthographic_ ? 1.f : local.z;
  // A point in the camera's plane has no projection; it lands at infinity.
  const float x = local.x / (half.x * depth), y = local.y / (half.y * depth);
  return {(x + 1.f) * 0.5f, (y + 1.f) * 0.5f, local.z};
}

// The exact reverse of WorldToViewportPoint: (0.75, 0.5, 2) in the same view gives local (1, 0, 2)
// again. In perspective a z of 0 yields the camera's own position whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  const Transform* t = transform();
  const Vector2 half = HalfExtent(*this);
  const float depth = orthographic_ ? 1.f : v.z;
  const Vector3 local((v.x * 2.f - 1.f) * half.x * depth, (v.y * 2.f - 1.f) * half.y * depth, v.z);
  return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  const Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane_});
  if (orthographic_) return {origin, transform()->forward()};
  Vector3 dir = origin - transform()->position();
  const float len = glm::length(dir);
  // With a near plane of 0 the origin coincides with the camera and has no direction to normalize,
  // so forward stands in.
  dir = len > 0.f ? dir / len : transform()->forward();
  return {origin, dir};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace Engine

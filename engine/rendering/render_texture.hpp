#pragma once
// Render textures: textures a camera films into. Headless they hold no
// pixels, only their descriptor.
//
// Temporary textures come from a shared pool: GetTemporary hands out a free
// texture of an equal descriptor or makes one; ReleaseTemporary gives it back
// for reuse. Free textures beyond kMaxFree are destroyed.

#include <cstdint>

#include "engine/rendering/texture.hpp"

namespace Engine {

enum class GraphicsFormat : std::int32_t {
  None = 0,
  R8G8B8A8_SRGB = 8,
  R8G8B8A8_UNorm = 4,
  R16G16B16A16_SFloat = 48,
  D16_UNorm = 90,
  D24_UNorm_S8_UInt = 92,
  D32_SFloat = 93,
};
ENGINE_ENUM_TYPE(GraphicsFormat)

struct RenderTextureDescriptor {
  int width = 0;
  int height = 0;
  GraphicsFormat graphicsFormat = GraphicsFormat::R8G8B8A8_UNorm;
  GraphicsFormat depthStencilFormat = GraphicsFormat::D24_UNorm_S8_UInt;

  RenderTextureDescriptor() = default;
  RenderTextureDescriptor(int w, int h, GraphicsFormat color, GraphicsFormat depthStencil)
      : width(w), height(h), graphicsFormat(color), depthStencilFormat(depthStencil) {}
  friend bool operator==(const RenderTextureDescriptor&, const RenderTextureDescriptor&) = default;
};

class RenderTexture final : public Texture {
  ENGINE_OBJECT(RenderTexture, Texture)
 public:
  RenderTexture() = default;

  static constexpr int kMaxSize = 16384;
  static constexpr int kMaxFree = 8;

  const RenderTextureDescriptor& descriptor() const { return descriptor_; }
  bool isTemporary() const { return temporary_; }

  // A size outside [1, kMaxSize] raises ArgumentError.
  static RenderTexture* GetTemporary(const RenderTextureDescriptor& descriptor);
  // A texture that is not a temporary one in use is ignored (logged).
  static void ReleaseTemporary(RenderTexture* texture);
  // Temporary textures handed out and not released.
  static int temporaryInUse();

 private:
  friend struct RenderTexturePool;
  RenderTextureDescriptor descriptor_;
  bool temporary_ = false;
  bool inUse_ = false;
};

}  // namespace Engine

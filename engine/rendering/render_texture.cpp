/*
 * Lends out temporary render textures from one process-wide pool. The pool lists the textures in
 * use as well as the free ones, and inUse_ alone tells them apart. GetTemporary sets that flag and
 * ReleaseTemporary clears it; both prune dead refs first, so that they can follow the remaining
 * ones without a null check.
 */
#include "engine/rendering/render_texture.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"

namespace Engine {

ENGINE_REGISTER_ENUM(GraphicsFormat, "Engine.GraphicsFormat", "Engine", {"None", 0}, {"R8G8B8A8_SRGB", 8},
                     {"R8G8B8A8_UNorm", 4}, {"R16G16B16A16_SFloat", 48}, {"D16_UNorm", 90},
                     {"D24_UNorm_S8_UInt", 92}, {"D32_SFloat", 93})
ENGINE_REGISTER(RenderTexture, "Engine.RenderTexture", "Engine")

struct RenderTexturePool {
  std::vector<Ref<RenderTexture>> all;  // every temporary texture, in use or free

  void Prune() {
    std::erase_if(all, [](const Ref<RenderTexture>& t) { return !t.Get(); });
  }
};

namespace {
RenderTexturePool& Pool() {
  static RenderTexturePool pool;
  return pool;
}
}  // namespace

// Empties the list only; it does not call Destroy on the textures.
ENGINE_STATIC_RESET([] { Pool().all.clear(); })

RenderTexture* RenderTexture::GetTemporary(const RenderTextureDescriptor& d) {
  // Checked before the pool is touched, so a refused size leaves it unchanged.
  if (d.width < 1 || d.height < 1 || d.width > kMaxSize || d.height > kMaxSize)
    throw ArgumentError(fmt::format("A render texture of {0} x {1} pixels cannot be made.", d.width, d.height));
  auto& pool = Pool();
  pool.Prune();
  for (const auto& ref : pool.all) {
    RenderTexture* t = ref.Get();
    // The whole descriptor must match, both formats included; a larger free texture is not used in
    // its place.
    if (!t->inUse_ && t->descriptor_ == d) {
      t->inUse_ = true;
      return t;
    }
  }
  auto* t = Asset::CreateInstance<RenderTexture>();
  t->SetName(fmt::format("TempBuffer {0}x{1}", d.width, d.height));
  t->descriptor_ = d;
  t->width_ = d.width;
  t->height_ = d.height;
  t->temporary_ = true;
  t->inUse_ = true;
  pool.all.emplace_back(t);
  return t;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  // The inUse_ test also catches a second release of the same texture.
  if (!IsAlive(texture) || !texture->temporary_ || !texture->inUse_) {
    Debug::LogWarning("RenderTexture.ReleaseTemporary: not a temporary texture in use; ignored.");
    return;
  }
  // Cleared before counting, so this texture is among the free ones: with 8 already free the count
  // is 9, and this one is destroyed.
  texture->inUse_ = false;
  auto& pool = Pool();
  pool.Prune();
  const auto free = std::count_if(pool.all.begin(), pool.all.end(), [](const auto& r) { return !r.Get()->inUse_; });
  if (free > kMaxFree) Destroy(texture);
}

int RenderTexture::temporaryInUse() {
  auto& pool = Pool();
  return static_cast<int>(
      std::count_if(pool.all.begin(), pool.all.end(), [](const auto& r) { return r.Get() && r.Get()->inUse_; }));
}

}  // namespace Engine

/*
 * Keeps one persistent root for pooled objects and hangs a parent for each pool under it. The root
 * is held in a function-local reference that is looked up on each use, so it can be made late or
 * made anew.
 */
#include "framework/pooling/pool_parent_provider.hpp"

#include <string>

#include "engine/errors.hpp"
#include "engine/player.hpp"

namespace Tarnwick::Pooling::Runtime {

namespace {
Engine::Ref<Engine::Transform>& BaseParentRef() {
  static Engine::Ref<Engine::Transform> ref;
  return ref;
}
ENGINE_STATIC_RESET([] { BaseParentRef().Reset(); })
}  // namespace

Engine::Transform* PoolParentProvider::baseParent() {
  auto& ref = BaseParentRef();
  if (!ref) {
    Engine::SceneObject* root = Engine::SceneObject::Create("pools_v2");
    Engine::DontDestroyOnLoad(root);
    ref = root->transform();
  }
  return ref.Get();
}

Engine::Transform* PoolParentProvider::GetParent(std::string_view poolItemName) {
  Engine::Transform* base = baseParent();
  Engine::SceneObject* parent = Engine::SceneObject::Create(std::string(poolItemName) + "_pool");
  parent->transform()->SetParent(base, true);
  return parent->transform();
}

void PoolParentProvider::RegisterParent(Engine::Transform* parent) {
  // Checked before baseParent() is called, so a null argument does not create the root as a side
  // effect.
  if (!parent) throw Engine::ArgumentNullError("parent");
  parent->SetParent(baseParent(), true);
}

}  // namespace Tarnwick::Pooling::Runtime

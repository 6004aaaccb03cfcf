/*
 * Spawns static rope meshes at rope ends and passes haptic presets on to the platform. The shorter
 * TrySpawn overloads only work out a parent, position or rotation and then hand over to the
 * fullest one, which alone checks the skin, instantiates the prefab and applies the skin. The
 * caller's instance pointer is non-null only when the result is true.
 */
#include "gameplay/ropes/feedback_utility.hpp"

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/random.hpp"
#include "gameplay/ropes/rope.hpp"
#include "gameplay/ropes/static_rope_mesh.hpp"

namespace Game::Scripts::Runtime::Ropes::FeedbackUtility {

namespace {

Engine::Transform* AnchorTransform(const ConnectedPoint& point) {
  AnchorPoint* anchor = point.ConnectedAnchor.Get();
  return anchor ? anchor->transform() : nullptr;
}

}  // namespace

void Play(HapticPreset preset) { Platform::Haptics::Play(preset); }

bool TrySpawn(const Engine::Prefab* meshTemplate, const ConnectedPoint& point, const Engine::Quaternion& rotation,
              const Engine::Vector3& position, Engine::Transform* parent, StaticRopeMesh*& instance) {
  // Cleared before any check, so each failing path leaves the caller with null.
  instance = nullptr;
  Rope* rope = point.Rope.Get();
  const RopeSkin* skin = rope ? rope->CurrentSkin() : nullptr;
  // A point whose rope is gone, or whose rope has no skin, counts as not allowing static meshes.
  if (!skin || !skin->SpawnStaticMeshes() || !Engine::IsAlive(meshTemplate)) return false;
  Engine::SceneObject* made = Engine::Instantiate(meshTemplate, position, rotation, parent);
  StaticRopeMesh* mesh = made->GetComponent<StaticRopeMesh>();
  if (!mesh) {
    // The object already exists in the scene by now, so it has to be destroyed before reporting
    // failure.
    Engine::Destroy(made);
    Engine::Debug::LogError("The static rope mesh " + meshTemplate->name() + " has no StaticRopeMesh at its root.");
    return false;
  }
  mesh->ApplySkin(*skin);
  instance = mesh;
  return true;
}

// The overloads that hang the mesh on the end's anchor make none once that
// anchor is gone, so no mesh is left behind with nothing to go with.

bool TrySpawn(const Engine::Prefab* meshTemplate, const ConnectedPoint& point, const Engine::Quaternion& rotation,
              StaticRopeMesh*& instance) {
  // Cleared here too, because the return below happens before the full overload is reached.
  instance = nullptr;
  Engine::Transform* parent = AnchorTransform(point);
  if (!parent) return false;
  return TrySpawn(meshTemplate, point, rotation, point.OriginalPoint.WorldPoint(), parent, instance);
}

bool TrySpawn(const Engine::Prefab* meshTemplate, const ConnectedPoint& point, Engine::Transform* parent,
              StaticRopeMesh*& instance) {
  instance = nullptr;
  if (!Engine::IsAlive(parent)) return false;
  // Only the direction of the random point matters here; the mesh itself sits exactly at the
  // parent's position.
  const Engine::Quaternion rotation = Engine::Math::LookRotation(Engine::Random::Shared().InsideUnitSphere());
  return TrySpawn(meshTemplate, point, rotation, parent->position(), parent, instance);
}

bool TrySpawn(const Engine::Prefab* meshTemplate, const ConnectedPoint& point, StaticRopeMesh*& instance) {
  // A missing anchor passes a null parent, which the overload above turns into false. The
  // Transform pointer as third argument is what selects that overload over the one taking a
  // rotation.
  return TrySpawn(meshTemplate, point, AnchorTransform(point), instance);
}

}  // namespace Game::Scripts::Runtime::Ropes::FeedbackUtility

/*
 * Swaps the shared physics material on the colliders of a rig's two feet, one foot active and the
 * other inactive. CreateOrGet stores the materials and the rig, then Init copies both foot bones
 * out of the rig, so the rig must already have its bones. The two setters are registered by name
 * and differ only in which foot gets which material. Both end in SetMaterial, which asks the rig
 * on each call whether the foot still belongs to it.
 */
#include "gameplay/characters/feets_friction_adapter.hpp"

#include "gameplay/characters/rig_controller.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(FeetsFrictionAdapter::Settings, "Game.Scripts.Runtime.Characters.FeetsFrictionAdapter+Settings",
                "Game.Scripts.Runtime",
                .Field("ActiveFeetMaterial", &FeetsFrictionAdapter::Settings::ActiveFeetMaterial)
                .Field("InactiveFeetMaterial", &FeetsFrictionAdapter::Settings::InactiveFeetMaterial))
ENGINE_REGISTER(FeetsFrictionAdapter, "Game.Scripts.Runtime.Characters.FeetsFrictionAdapter", "Game.Scripts.Runtime",
                .Method("SetLeftLegActive", &FeetsFrictionAdapter::SetLeftLegActive)
                .Method("SetRightLegActive", &FeetsFrictionAdapter::SetRightLegActive))

namespace {
constexpr std::int32_t kLeftFoot = static_cast<std::int32_t>(Engine::HumanBodyBones::LeftFoot);
constexpr std::int32_t kRightFoot = static_cast<std::int32_t>(Engine::HumanBodyBones::RightFoot);
}  // namespace

FeetsFrictionAdapter* FeetsFrictionAdapter::CreateOrGet(Engine::SceneObject* animatorRoot, RigController* physicsRig,
                                                        Engine::PhysicMaterial* activeMaterial,
                                                        Engine::PhysicMaterial* inactiveMaterial) {
  if (!animatorRoot) return nullptr;
  FeetsFrictionAdapter* adapter = animatorRoot->GetComponent<FeetsFrictionAdapter>();
  if (!adapter) adapter = animatorRoot->AddComponent<FeetsFrictionAdapter>();
  adapter->_settings.ActiveFeetMaterial = activeMaterial;
  adapter->_settings.InactiveFeetMaterial = inactiveMaterial;
  adapter->_physicsRig = physicsRig;
  // Init reads _physicsRig, so it comes after the assignment. On a reused adapter it also replaces
  // the feet copied from an earlier rig.
  adapter->Init();
  return adapter;
}

void FeetsFrictionAdapter::Init() {
  // Emptied first, so that a missing rig or foot leaves an empty bone, which SetMaterial skips,
  // and not the previous rig's foot.
  _leftFoot = Bone{};
  _rightFoot = Bone{};
  const RigController* rig = _physicsRig.Get();
  if (!rig) return;
  if (const struct Bone* left = rig->FindBone(kLeftFoot)) _leftFoot = left->WithChildColliders();
  if (const struct Bone* right = rig->FindBone(kRightFoot)) _rightFoot = right->WithChildColliders();
}

void FeetsFrictionAdapter::SetLeftLegActive() {
  SetMaterial(_leftFoot, _settings.ActiveFeetMaterial.Get());
  SetMaterial(_rightFoot, _settings.InactiveFeetMaterial.Get());
}

void FeetsFrictionAdapter::SetRightLegActive() {
  SetMaterial(_rightFoot, _settings.ActiveFeetMaterial.Get());
  SetMaterial(_leftFoot, _settings.InactiveFeetMaterial.Get());
}

void FeetsFrictionAdapter::SetMaterial(const struct Bone& foot, Engine::PhysicMaterial* material) const {
  const RigController* rig = _physicsRig.Get();
  // The copied bone keeps its colliders after the rig drops a broken bone, so its own state cannot
  // tell; FindBone returns null once it is gone.
  if (foot.IsEmpty() || !rig || !rig->FindBone(foot.BoneType)) return;
  for (const Engine::Ref<Engine::Collider>& ref : foot.Colliders)
    if (Engine::Collider* c = ref.Get()) c->SetSharedMaterial(material);
}

}  // namespace Game::Scripts::Runtime::Characters

#pragma once
// Swaps the physics materials of the physics rig's feet as the walk cycle
// plants one foot or the other. It lies on the animation rig's animator
// object, so the walk clips' events call SetLeftLegActive and
// SetRightLegActive.

#include "engine/physics/physic_material.hpp"
#include "gameplay/characters/bone.hpp"

namespace Game::Scripts::Runtime::Characters {

class RigController;

class FeetsFrictionAdapter final : public Engine::Component {
  ENGINE_OBJECT(FeetsFrictionAdapter, Engine::Component)
 public:
  struct Settings {
    ENGINE_TYPE(Settings)
   public:
    Engine::Ref<Engine::PhysicMaterial> ActiveFeetMaterial;
    Engine::Ref<Engine::PhysicMaterial> InactiveFeetMaterial;
  };

  FeetsFrictionAdapter() = default;

  // The adapter on `animatorRoot` (added when there is none) for the rig.
  static FeetsFrictionAdapter* CreateOrGet(Engine::SceneObject* animatorRoot, RigController* physicsRig,
                                           Engine::PhysicMaterial* activeMaterial,
                                           Engine::PhysicMaterial* inactiveMaterial);

  // Reads both feet of the physics rig with their child colliders.
  void Init();
  // The planted foot gets the active material, the other the inactive one;
  // a foot already torn off is left alone.
  void SetLeftLegActive();
  void SetRightLegActive();

  const Settings& GetSettings() const { return _settings; }

 private:
  void SetMaterial(const struct Bone& foot, Engine::PhysicMaterial* material) const;

  Settings _settings;
  Engine::Ref<RigController> _physicsRig;
  struct Bone _leftFoot;
  struct Bone _rightFoot;
};

}  // namespace Game::Scripts::Runtime::Characters

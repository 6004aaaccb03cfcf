#pragma once
// Marks where a weapon part hangs on a hand: the holder of one humanoid bone.

#include <map>
#include <string>

#include "engine/animation/avatar.hpp"
#include "engine/component.hpp"

namespace Game::Scripts::Runtime::Hero {

class GunHolder final : public Engine::Component {
  ENGINE_OBJECT(GunHolder, Engine::Component)
 public:
  GunHolder() = default;

  // Authored.
  Engine::HumanBodyBones _bone = Engine::HumanBodyBones::RightHand;

  Engine::HumanBodyBones Bone() const { return _bone; }
  operator Engine::Transform*() const { return transform(); }  // NOLINT: reads as its transform

  using Holders = std::map<Engine::HumanBodyBones, Engine::Ref<GunHolder>>;
  // Every holder on an active object at or below the root, in component order,
  // by bone. A second holder of a bone is skipped with an error log.
  static Holders CollectHolders(const Engine::SceneObject& root);
};

// The bone's name as content writes it ("RightHand"), or its number.
std::string BoneName(Engine::HumanBodyBones bone);

}  // namespace Game::Scripts::Runtime::Hero

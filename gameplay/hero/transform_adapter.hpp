#pragma once
// On a weapon part: the transforms a hand's adaptable data shift so that the
// part fits that particular hand.

#include <vector>

#include "engine/component.hpp"
#include "meta/items/weapon_item.hpp"

namespace Game::Scripts::Runtime::Hero {

class TransformAdapter final : public Engine::Component {
  ENGINE_OBJECT(TransformAdapter, Engine::Component)
 public:
  TransformAdapter() = default;

  // Authored.
  std::vector<Engine::Ref<Engine::Transform>> _changeObjects;

  // On every changed object, by the data's flags: position shifted, then the
  // Euler angles turned by the rotation shift, then the scale grown.
  void Adapt(const Items::TransformAdaptableData& data) const;
};

}  // namespace Game::Scripts::Runtime::Hero

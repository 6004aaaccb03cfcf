/*
 * Adds a hand's authored shifts to the local transforms listed on a weapon part, skipping objects
 * that are gone.
 */
#include "gameplay/hero/transform_adapter.hpp"

#include "engine/math.hpp"

namespace Game::Scripts::Runtime::Hero {

ENGINE_REGISTER(TransformAdapter, "Game.Scripts.Runtime.Hero.TransformAdapter", "Game.Scripts.Runtime",
                .Field("_changeObjects", &TransformAdapter::_changeObjects))

void TransformAdapter::Adapt(const Items::TransformAdaptableData& data) const {
  for (const Engine::Ref<Engine::Transform>& ref : _changeObjects) {
    Engine::Transform* t = ref.Get();
    if (!t) continue;
    // Each shift adds to the current local value, so calling twice with a position shift of 0.1
    // moves the object 0.2.
    if (data.ValidShiftPosition()) t->SetLocalPosition(t->localPosition() + data.ShiftPosition);
    if (data.ValidShiftRotation()) t->SetLocalRotation(Engine::Math::Euler(t->localEulerAngles() + data.ShiftRotation));
    if (data.ValidShiftScale()) t->SetLocalScale(t->localScale() + data.ShiftScale);
  }
}

}  // namespace Game::Scripts::Runtime::Hero

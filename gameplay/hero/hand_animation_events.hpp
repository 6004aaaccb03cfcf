#pragma once
// On a hand's animator object: the animation events of the hand's clips
// ("OnShoot", "OnRecoilEnded") turned into events.

#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Game::Scripts::Runtime::Hero {

class HandAnimationEvents final : public Engine::Component {
  ENGINE_OBJECT(HandAnimationEvents, Engine::Component)
 public:
  HandAnimationEvents() = default;

  Engine::Event<> Shooted;
  Engine::Event<> RecoilEnded;

  void OnShoot() { Shooted.Raise(); }
  void OnRecoilEnded() { RecoilEnded.Raise(); }
};

}  // namespace Game::Scripts::Runtime::Hero

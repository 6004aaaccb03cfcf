#pragma once
// The screen effect played when the hero is hurt: an authored tween runner
// rebuilt and played from the start on every hit, resting in its end state
// between hits.

#include <memory>

#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_runner_base.hpp"

namespace Game::Scripts::Runtime::Characters {
struct DamageResult;
}

namespace Game::Scripts::Runtime::UI {

class PlayerDamage final : public Engine::Component {
  ENGINE_OBJECT(PlayerDamage, Engine::Component)
 public:
  PlayerDamage();
  ~PlayerDamage() override;

  // Authored.
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _damageTween;

  // The handle of the tween built last; none before the first.
  Tarnwick::Tweening::Runtime::ITweenHandleBase* DamageTweenHandle() const { return _damageTweenHandle.get(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnPlayerDamaged(const Characters::DamageResult& result);

  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> _damageTweenHandle;
};

}  // namespace Game::Scripts::Runtime::UI

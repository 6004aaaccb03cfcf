#pragma once
// Buttons as switches of bool properties: MVVMToggle flips one property per
// click and shows its state with one of two tween runners; MVVMHoldToggle
// holds properties at their targets while the pointer is down on it.

#include <memory>
#include <vector>

#include "binding/audio/audio_event.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "engine/component.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/pointer_events.hpp"
#include "framework/core/optional.hpp"
#include "meta/common/member_subscription.hpp"

namespace Game::Scripts::Runtime::UI {

using AudioEventReference = Tarnwick::MVVM::Runtime::Event<Tarnwick::Core::Runtime::Audio::AudioEventData>;

class MVVMToggle : public Engine::Component {
  ENGINE_OBJECT(MVVMToggle, Engine::Component)
 public:
  MVVMToggle() = default;

  // Listens to the button on its object until destroyed.
  void Awake() override;
  // Shows the current state, then every change of it, while enabled.
  void OnEnable() override;
  void OnDisable() override { subscription_.Unsubscribe(); }
  void OnDestroy() override;

  // Flips the state, then plays the new state's sound when that is enabled.
  void OnClick();
  // Stops the running tween where it is and runs the current state's runner.
  void Display();

  // Authored.
  Tarnwick::MVVM::Runtime::Property<bool> _state;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _activeTween;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _inactiveTween;
  Tarnwick::Core::Runtime::Optional<AudioEventReference> _enableSound;
  Tarnwick::Core::Runtime::Optional<AudioEventReference> _disableSound;

 private:
  Engine::Ref<Engine::UI::Button> button_;
  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> tween_;
  MemberSubscription subscription_;
};

class MVVMHoldToggle : public Engine::Component,
                       public Engine::UI::IPointerDownHandler,
                       public Engine::UI::IPointerUpHandler {
  ENGINE_OBJECT(MVVMHoldToggle, Engine::Component)
 public:
  // One property and the value it takes while held (its negation otherwise).
  struct Entry {
    ENGINE_TYPE(Entry)
   public:
    Tarnwick::MVVM::Runtime::Property<bool> _property;
    bool _target = true;
  };

  MVVMHoldToggle() = default;

  bool HoldState() const { return _holdState; }

  void OnPointerDown(Engine::UI::PointerEventData&) override { SetHold(true); }
  void OnPointerUp(Engine::UI::PointerEventData&) override { SetHold(false); }
  // Released when disabled, held or not.
  void OnDisable() override { SetHold(false); }

  // Authored.
  std::vector<Entry> _properties;

 private:
  // Entries whose property points at no member are passed over.
  void SetHold(bool held);
  bool _holdState = false;
};

}  // namespace Game::Scripts::Runtime::UI

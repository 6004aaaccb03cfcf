#pragma once
// Effects, sounds and events raised from data-model events or from control
// and animation callbacks authored in the content.

#include <vector>

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/ui/particle_image.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/ui/mvvm_toggle.hpp"

namespace Game::Scripts::Runtime::UI {

// While enabled, each raise of any of its events plays every particle image;
// disabling stops them and clears their particles.
class MVVMParticleEffectInvoker : public Engine::Component {
  ENGINE_OBJECT(MVVMParticleEffectInvoker, Engine::Component)
 public:
  MVVMParticleEffectInvoker() = default;
  // An event that points at no member is logged and passed over.
  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  std::vector<Tarnwick::MVVM::Runtime::Event<>> _events;
  std::vector<Engine::Ref<Engine::UI::ParticleImage>> _particleImages;

 private:
  void Play();
  std::vector<MemberSubscription> subscriptions_;
};

class MVVM_AudioInvoker : public Engine::Component {
  ENGINE_OBJECT(MVVM_AudioInvoker, Engine::Component)
 public:
  MVVM_AudioInvoker() = default;

  // Raises the sound now; an unbound one is logged.
  void PlayAudio();
  // Raises it at the end of this frame (once per call); disabling the
  // component first cancels what is pending.
  void PlayAudioWithDelay();
  void OnDisable() override;

  // Authored.
  AudioEventReference _audio;
};

class MVVM_EventInvoker : public Engine::Component {
  ENGINE_OBJECT(MVVM_EventInvoker, Engine::Component)
 public:
  MVVM_EventInvoker() = default;

  // Raises every event in list order; one that points at no member is
  // logged and passed over.
  void Invoke();

  // Authored.
  std::vector<Tarnwick::MVVM::Runtime::Event<>> _events;
};

}  // namespace Game::Scripts::Runtime::UI

/*
 * Three independent components that pass a trigger on to particle images, a sound or a list of
 * events. The particle one is driven by its own subscriptions, while the other two wait for their
 * public methods to be called.
 */
#include "meta/ui/mvvm_invokers.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "framework/core/coroutine_ext.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(MVVMParticleEffectInvoker, "Game.Scripts.Runtime.UI.MVVMParticleEffectInvoker", "Game.Scripts.Runtime",
                .Field("_events", &MVVMParticleEffectInvoker::_events)
                .Field("_particleImages", &MVVMParticleEffectInvoker::_particleImages))
ENGINE_REGISTER(MVVM_AudioInvoker, "Game.Scripts.Runtime.UI.MVVM_AudioInvoker", "Game.Scripts.Runtime",
                .Field("_audio", &MVVM_AudioInvoker::_audio))
ENGINE_REGISTER(MVVM_EventInvoker, "Game.Scripts.Runtime.UI.MVVM_EventInvoker", "Game.Scripts.Runtime",
                .Field("_events", &MVVM_EventInvoker::_events))

void MVVMParticleEffectInvoker::OnEnable() {
  // Subscription i belongs to event i. The list is kept through disabling and reused on the next
  // enable.
  subscriptions_.resize(_events.size());
  for (std::size_t i = 0; i < _events.size(); ++i)
    if (!subscriptions_[i].Subscribe(_events[i], this, [this] { Play(); }))
      Engine::Debug::LogError(fmt::format("MVVMParticleEffectInvoker: event {0} points at no event", i), this);
}

void MVVMParticleEffectInvoker::OnDisable() {
  // Unsubscribing comes first, so no further raise can restart an effect once it is stopped.
  for (MemberSubscription& subscription : subscriptions_) subscription.Unsubscribe();
  for (const auto& image : _particleImages)
    if (Engine::UI::ParticleImage* effect = image.Get()) effect->Stop(true);
}

void MVVMParticleEffectInvoker::Play() {
  for (const auto& image : _particleImages)
    if (Engine::UI::ParticleImage* effect = image.Get()) effect->Play();
}

// The reference is checked on each call, so a delayed call checks it at the end of the frame, not
// when it was requested.
void MVVM_AudioInvoker::PlayAudio() {
  if (!_audio.HasReference()) {
    Engine::Debug::LogError("MVVM_AudioInvoker: the sound points at no audio event", this);
    return;
  }
  _audio.Invoke();
}

void MVVM_AudioInvoker::PlayAudioWithDelay() {
  // The wait runs as a routine on this component, which is what lets OnDisable cancel it.
  Tarnwick::Core::Runtime::CoroutineExt::WaitEndOfFrame(*this, [this] { PlayAudio(); });
}

// Its only routines are the pending raises.
void MVVM_AudioInvoker::OnDisable() { StopAllCoroutines(); }

void MVVM_EventInvoker::Invoke() {
  for (std::size_t i = 0; i < _events.size(); ++i) {
    // An unbound entry does not end the loop: with the second of three unbound, the first and
    // third are still raised.
    if (!_events[i].HasReference()) {
      Engine::Debug::LogError(fmt::format("MVVM_EventInvoker: event {0} points at no event; it is skipped", i), this);
      continue;
    }
    _events[i].Invoke();
  }
}

}  // namespace Game::Scripts::Runtime::UI

/*
 * Puts a random word of the authored list on a particle text at wake and again after each stop the
 * particle system reports.
 */
#include "meta/ui/particle_random_text.hpp"

#include "framework/core/collection_ext.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(ParticleRandomText, "Game.Scripts.Runtime.UI.ParticleRandomText", "Game.Scripts.Runtime",
                .Field("_texts", &ParticleRandomText::_texts))

void ParticleRandomText::Awake() {
  text_ = GetComponent<Platform::UIEffects::ParticleTextEffect>();
  // Without this stop action the system would not call back, and the first word would stay for
  // good.
  if (Engine::ParticleSystem* system = GetComponent<Engine::ParticleSystem>())
    system->stopAction = Engine::ParticleSystemStopAction::Callback;
  // Comes after text_ is found, since SetRandomText does nothing while that handle is empty.
  SetRandomText();
}

void ParticleRandomText::SetRandomText() {
  if (Platform::UIEffects::ParticleTextEffect* text = text_.Get())
    text->SetText(Tarnwick::Core::Runtime::CollectionExt::GetRandom(_texts));
}

}  // namespace Game::Scripts::Runtime::UI

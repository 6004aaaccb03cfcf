/*
 * Hands out a currency's effect, claim sound and canvas transform from its authored references.
 * Failures to obtain the effect or the canvas are logged and returned as none, so callers must
 * check for null but need not catch those errors.
 */
#include "meta/economy/currency_definition.hpp"

#include <exception>

#include <fmt/format.h>

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Economy {

ENGINE_REGISTER(CurrencyDefinition, "Game.Scripts.Runtime.Economy.CurrencyDefinition", "Game.Scripts.Runtime",
                .Field("_currency", &CurrencyDefinition::_currency)
                .Field("_icon", &CurrencyDefinition::_icon)
                .Field("_attractorPoolFX", &CurrencyDefinition::_attractorPoolFX)
                .Field("_claimAudio", &CurrencyDefinition::_claimAudio)
                .Field("_virtualParent", &CurrencyDefinition::_virtualParent))

CurrencyDefinition::AttractorEffect* CurrencyDefinition::TryPlayAttractor(Engine::Transform* parent,
                                                                          std::optional<Engine::Vector3> position,
                                                                          std::optional<Engine::Vector3> scale,
                                                                          Engine::UI::ParticleTimeScale timeScale) {
  if (!_attractorPoolFX.Enabled) return nullptr;
  AttractorEffect* effect = nullptr;
  try {
    effect = _attractorPoolFX.Value.Get();
  } catch (const std::exception& error) {
    Engine::Debug::LogError(fmt::format("CurrencyDefinition {0}: no attractor effect: {1}", name(), error.what()),
                            this);
    return nullptr;
  }
  // A pool that returns nothing without throwing ends here unlogged.
  if (!effect) return nullptr;
  Engine::Transform* transform = effect->transform();
  // The parent comes first: keeping the world pose recalculates the local scale, which would
  // overwrite a scale set earlier. Whatever the caller leaves out stays as the pool delivered it.
  if (parent) transform->SetParent(parent, true);
  if (position) transform->SetPosition(*position);
  if (scale) transform->SetLocalScale(*scale);
  if (Engine::UI::ParticleImage* particle = effect->Particle()) particle->timeScale = timeScale;
  return effect;
}

bool CurrencyDefinition::TryPlayClaimAudio() {
  if (!_claimAudio.Enabled) return false;
  // A switched-on sound without an event is logged, yet the result is still true: it reports the
  // switch, not that something was heard.
  if (_claimAudio.Value.HasReference())
    _claimAudio.Value.Invoke();
  else
    Engine::Debug::LogError(fmt::format("CurrencyDefinition {0}: the claim sound points at no event", name()), this);
  return true;
}

Engine::Transform* CurrencyDefinition::GetVirtualParent() const {
  // Resolving the reference may throw, so a broken one is turned into none here.
  try {
    Engine::UI::Canvas* canvas = _virtualParent.Reference();
    return canvas ? canvas->transform() : nullptr;
  } catch (const std::exception& error) {
    Engine::Debug::LogError(fmt::format("CurrencyDefinition {0}: the virtual parent cannot be read: {1}", name(),
                                        error.what()),
                            this);
    return nullptr;
  }
}

}  // namespace Game::Scripts::Runtime::Economy

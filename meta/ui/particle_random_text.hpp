#pragma once
// A particle text that shows a new random word of its list each time its
// particle system plays: the system tells its object when it stops, and the
// next word is set then.

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/particles/particle_system.hpp"
#include "platform/uieffects/ui_effects.hpp"

namespace Game::Scripts::Runtime::UI {

class ParticleRandomText : public Engine::Component {
  ENGINE_OBJECT(ParticleRandomText, Engine::Component)
 public:
  ParticleRandomText() = default;

  // Finds the text and the system on its object, has the system report its
  // stops, and sets the first word.
  void Awake() override;
  void OnParticleSystemStopped() override { SetRandomText(); }

  // A uniformly random word, every other text option at its default; no
  // text for an empty list.
  void SetRandomText();

  // Authored.
  std::vector<std::string> _texts;

 private:
  Engine::Ref<Platform::UIEffects::ParticleTextEffect> text_;
};

}  // namespace Game::Scripts::Runtime::UI

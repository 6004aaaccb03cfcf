#pragma once
// One soft currency (money, hammers, ...): where its balance lives, its icon,
// and the effect and sound that go with handing it to the player. Screens
// that grant or spend the currency share one asset per currency.

#include <optional>

#include "binding/audio/audio_event.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/ui/component_reference.hpp"
#include "engine/asset.hpp"
#include "engine/math_types.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/particle_image.hpp"
#include "framework/core/optional.hpp"
#include "framework/packages/sdf_image.hpp"
#include "framework/pooling/pool_object.hpp"
#include "meta/ui/ui_particle_effects.hpp"

namespace Game::Scripts::Runtime::Economy {

class CurrencyDefinition final : public Engine::Asset {
  ENGINE_OBJECT(CurrencyDefinition, Engine::Asset)
 public:
  using AttractorEffect = Game::Scripts::Runtime::UI::PoolableParticleEffect;
  using AttractorPool = Tarnwick::Pooling::Runtime::PoolObjectReference<AttractorEffect>;
  using ClaimAudio = Tarnwick::MVVM::Runtime::Event<Tarnwick::Core::Runtime::Audio::AudioEventData>;

  CurrencyDefinition() = default;

  // The balance in its data model.
  Tarnwick::MVVM::Runtime::Property<int>& CurrencyProperty() { return _currency; }
  const Tarnwick::MVVM::Runtime::Property<int>& CurrencyProperty() const { return _currency; }
  const Pellory::SDF::Runtime::SDFSpriteReference& Icon() const { return _icon; }

  // Takes the attractor effect from its pool, under `parent` when one is
  // given, at `position` (world) and `scale` (local) when given, running on
  // the given time. None when the effect is switched off, or when its pool
  // cannot give one (logged).
  AttractorEffect* TryPlayAttractor(Engine::Transform* parent, std::optional<Engine::Vector3> position,
                                    std::optional<Engine::Vector3> scale,
                                    Engine::UI::ParticleTimeScale timeScale);
  // Raises the claim sound when it is switched on; returns whether it is.
  bool TryPlayClaimAudio();
  // The transform of the canvas the effect goes under; none when the
  // reference resolves to nothing (a broken reference is logged).
  Engine::Transform* GetVirtualParent() const;

  // Authored.
  Tarnwick::MVVM::Runtime::Property<int> _currency;
  Pellory::SDF::Runtime::SDFSpriteReference _icon;
  Tarnwick::Core::Runtime::Optional<AttractorPool> _attractorPoolFX;
  Tarnwick::Core::Runtime::Optional<ClaimAudio> _claimAudio;
  Tarnwick::MVVM::Runtime::ComponentReference<Engine::UI::Canvas> _virtualParent;
};

}  // namespace Game::Scripts::Runtime::Economy

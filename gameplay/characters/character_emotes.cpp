/*
 * Shows one of three face objects according to what happens to the character. Init starts with the
 * angry face and subscribes to damage and rope events; a survived hit or a new rope shows the
 * damaged face and restarts a timer that brings the angry one back. A fatal hit shows the dead
 * face and stops that timer.
 */
#include "gameplay/characters/character_emotes.hpp"

#include "engine/log.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/ropes/rope.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(CharacterEmotes, "Game.Scripts.Runtime.Characters.CharacterEmotes", "Game.Scripts.Runtime",
                .Field("_angry", &CharacterEmotes::_angry)
                .Field("_dead", &CharacterEmotes::_dead)
                .Field("_damaged", &CharacterEmotes::_damaged)
                .Field("_damagedEyesLifetime", &CharacterEmotes::_damagedEyesLifetime))

CharacterEmotes::CharacterEmotes() = default;
CharacterEmotes::~CharacterEmotes() = default;

void CharacterEmotes::Init() {
  using Tarnwick::Tweening::Runtime::Timer;
  // The timer callback holds a reference instead of a raw this, so firing after the component is
  // gone does nothing.
  const Engine::Ref<CharacterEmotes> self(this);
  _timer = Timer::Create(
      _damagedEyesLifetime,
      [self](Timer&) {
        if (CharacterEmotes* emotes = self.Get())
          if (Engine::SceneObject* angry = emotes->_angry.Get()) emotes->SetEmoteActive(angry);
      },
      nullptr, Tarnwick::Tweening::Runtime::UpdateType::Update, false);
  if (!_angry || !_dead || !_damaged) Engine::Debug::LogError("The character's emotes need all three faces.", this);
  Character* owner = Owner();
  _damagableCharacter = owner ? owner->Modules().Get<DamagableCharacter>() : nullptr;
  if (DamagableCharacter* damagable = _damagableCharacter.Get()) {
    damagable->Damaged().Add(this, &CharacterEmotes::OnDamaged);
    damagable->RopeConnected().Add(this, &CharacterEmotes::OnRopeConnected);
  }
  SetEmoteActive(_angry.Get());
}

void CharacterEmotes::OnDestroy() {
  if (DamagableCharacter* damagable = _damagableCharacter.Get()) {
    damagable->Damaged().Remove(this, &CharacterEmotes::OnDamaged);
    damagable->RopeConnected().Remove(this, &CharacterEmotes::OnRopeConnected);
  }
  _timer.reset();
}

std::array<Engine::SceneObject*, 3> CharacterEmotes::EnumerateEmotes() const {
  return {_angry.Get(), _dead.Get(), _damaged.Get()};
}

void CharacterEmotes::SetEmoteActive(Engine::SceneObject* face) {
  _active = face;
  // Hiding all faces before showing one keeps the result right even if two fields name the same
  // object; a null face leaves them all hidden.
  for (Engine::SceneObject* each : EnumerateEmotes())
    if (each) each->SetActive(false);
  if (face) face->SetActive(true);
}

void CharacterEmotes::OnDamaged(const DamageResult& result) {
  // An unsuccessful hit changes neither the face nor a running timer.
  if (!result.Successful) return;
  if (result.CauseOfDeath) {
    // Without this, a timer left from an earlier hit would put the angry face over the dead one.
    if (_timer) _timer->Stop();
    SetEmoteActive(_dead.Get());
    return;
  }
  ShowDamaged();
}

void CharacterEmotes::OnRopeConnected(Ropes::Rope& /*rope*/, BoneComponent* /*bone*/,
                                      const Ropes::ConnectedPoint& /*point*/) {
  ShowDamaged();
}

// Repeated hits extend the damaged face instead of stacking: with a lifetime of 2 seconds, a
// second hit after 1.5 seconds keeps it until 3.5. The negated comparison below also sends a NaN
// lifetime to the angry face.
void CharacterEmotes::ShowDamaged() {
  // A hurt face with no lifetime would never end (a timer of no length
  // never completes): it goes straight back to angry.
  if (!(_damagedEyesLifetime > 0.f)) {
    if (_timer) _timer->Stop();
    SetEmoteActive(_angry.Get());
    return;
  }
  SetEmoteActive(_damaged.Get());
  if (_timer) _timer->Restart();
}

}  // namespace Game::Scripts::Runtime::Characters

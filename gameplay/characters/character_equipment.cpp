/*
 * Repaints a character's gear when the character dies. Init settles which renderers count as gear
 * and subscribes to the death event of the owner's DamagableCharacter. When that event fires,
 * OnDied asks the same module for its equipment material and SetMaterial puts it on the gear.
 * OnDestroy undoes the subscription.
 */
#include "gameplay/characters/character_equipment.hpp"

#include "gameplay/characters/damagable_character.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(CharacterEquipment, "Game.Scripts.Runtime.Characters.CharacterEquipment", "Game.Scripts.Runtime",
                .Field("_renderers", &CharacterEquipment::_renderers)
                .Field("_setDeadMaterial", &CharacterEquipment::_setDeadMaterial))

void CharacterEquipment::Init() {
  if (_renderers.empty()) {
    std::vector<Engine::Renderer*> found;
    gameObject()->GetComponentsInChildren<Engine::Renderer>(found, true);
    for (Engine::Renderer* r : found) _renderers.emplace_back(r);
  }
  Character* owner = Owner();
  _damagableCharacter = owner ? owner->Modules().Get<DamagableCharacter>() : nullptr;
  if (DamagableCharacter* damagable = _damagableCharacter.Get())
    damagable->Died().Add(this, &CharacterEquipment::OnDied);
}

void CharacterEquipment::OnDestroy() {
  if (DamagableCharacter* damagable = _damagableCharacter.Get())
    damagable->Died().Remove(this, &CharacterEquipment::OnDied);
}

void CharacterEquipment::OnDied(const DamageResult& /*result*/) {
  if (const DamagableCharacter* damagable = _damagableCharacter.Get()) SetMaterial(damagable->GetEquipmentMaterial());
}

void CharacterEquipment::SetMaterial(Engine::Material* material) {
  if (!_setDeadMaterial || !material) return;
  // Authored or found renderers may be gone by now, so each reference is resolved again and empty
  // ones are skipped.
  for (const Engine::Ref<Engine::Renderer>& ref : _renderers) {
    Engine::Renderer* renderer = ref.Get();
    if (!renderer) continue;
    // The new list keeps the renderer's slot count: three slots get three references to the one
    // material.
    const std::size_t slots = renderer->sharedMaterials().size();
    renderer->SetSharedMaterials(std::vector<Engine::Ref<Engine::Material>>(slots, Engine::Ref<Engine::Material>(material)));
  }
}

}  // namespace Game::Scripts::Runtime::Characters

/*
 * Turns the authored transform list into parent-child pairs, tips and lookup maps in both
 * directions. A first pass gathers the listed transforms into a set, and a second visits each once
 * and keeps the children found in that set. Rebuilding empties the results first, so it can be
 * repeated after the list changes.
 */
#include "gameplay/characters/character_bone_mapping.hpp"

#include <algorithm>
#include <set>

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(CharacterBoneMapping, "Game.Scripts.Runtime.Characters.CharacterBoneMapping", "Game.Scripts.Runtime",
                .Field("_transforms", &CharacterBoneMapping::_transforms))

void CharacterBoneMapping::BuildBonesMap() {
  _bones.clear();
  _tips.clear();
  _parentToChildren.clear();
  _childToParent.clear();
  // Filled completely before the main loop, because a child may stand earlier or later in the list
  // than its parent.
  std::set<const Engine::Transform*> listed;
  for (const Engine::Ref<Engine::Transform>& t : _transforms)
    if (const Engine::Transform* transform = t.Get()) listed.insert(transform);
  std::set<const Engine::Transform*> mapped;
  for (const Engine::Ref<Engine::Transform>& t : _transforms) {
    Engine::Transform* transform = t.Get();
    if (!transform) continue;
    if (!mapped.insert(transform).second) {
      Engine::Debug::LogError(gameObject()->name() + ": the bone " + transform->gameObject()->name() +
                                  " is listed twice; the second entry is skipped.",
                              this);
      continue;
    }
    std::vector<Engine::Ref<Engine::Transform>> children;
    // Only direct children link up: in a chain A, B, C with B unlisted, A and C both become tips.
    for (Engine::Transform* child : transform->children())
      if (listed.contains(child)) children.emplace_back(child);
    if (children.empty()) {
      _tips.emplace_back(transform);
      continue;
    }
    for (const Engine::Ref<Engine::Transform>& child : children) {
      _bones.push_back({transform, child});
      _childToParent.emplace(child, transform);
    }
    std::vector<Engine::Ref<Engine::Transform>>& entry = _parentToChildren[transform];
    entry.insert(entry.end(), children.begin(), children.end());
  }
}

}  // namespace Game::Scripts::Runtime::Characters

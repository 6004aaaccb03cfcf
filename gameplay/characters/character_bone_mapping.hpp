#pragma once
// A character's bone hierarchy as parent-child pairs, built from a list of
// transforms: the pairs whose both ends are listed, the listed transforms
// with no listed child (the tips), and the maps both ways.

#include <map>
#include <vector>

#include "gameplay/characters/character.hpp"

namespace Game::Scripts::Runtime::Characters {

struct TransformPair {
  Engine::Ref<Engine::Transform> First;   // the parent
  Engine::Ref<Engine::Transform> Second;  // the child
};

class CharacterBoneMapping final : public CharacterModule {
  ENGINE_OBJECT(CharacterBoneMapping, CharacterModule)
 public:
  using TransformMap = std::map<Engine::Ref<Engine::Transform>, std::vector<Engine::Ref<Engine::Transform>>,
                                Engine::RefOrder>;
  using ParentMap = std::map<Engine::Ref<Engine::Transform>, Engine::Ref<Engine::Transform>, Engine::RefOrder>;

  CharacterBoneMapping() = default;

  // Authored.
  std::vector<Engine::Ref<Engine::Transform>> _transforms;

  const std::vector<TransformPair>& Bones() const { return _bones; }
  const std::vector<Engine::Ref<Engine::Transform>>& Tips() const { return _tips; }
  const TransformMap& PrentToChildrenMap() const { return _parentToChildren; }
  const ParentMap& ChildToParentMap() const { return _childToParent; }

  void Init() override { BuildBonesMap(); }
  // A transform listed twice is mapped once; the second is skipped with an error.
  void BuildBonesMap();

 private:
  std::vector<TransformPair> _bones;
  std::vector<Engine::Ref<Engine::Transform>> _tips;
  TransformMap _parentToChildren;
  ParentMap _childToParent;
};

}  // namespace Game::Scripts::Runtime::Characters

#pragma once
// A data-model list of humanoid bone kinds (which bones a model names).

#include "binding/models/collection_property.hpp"
#include "binding/models/members.hpp"
#include "engine/animation/avatar.hpp"

namespace Game::Scripts::Runtime::Hero {

class HumanBonesCollection final : public Tarnwick::MVVM::Runtime::DataModelCollectionProperty<Engine::HumanBodyBones> {
  TW_MVVM_MEMBER(HumanBonesCollection)
};

}  // namespace Game::Scripts::Runtime::Hero

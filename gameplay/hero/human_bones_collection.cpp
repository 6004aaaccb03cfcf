/*
 * Registers the bone list as a data-model type and, by initialising a constant nothing reads,
 * registers the member types for HumanBodyBones during static initialisation.
 */
#include "gameplay/hero/human_bones_collection.hpp"

#include "binding/models/register_member_types.hpp"

namespace Game::Scripts::Runtime::Hero {

ENGINE_REGISTER(HumanBonesCollection, "Game.Scripts.Runtime.HumanBonesCollection", "Game.Scripts.Runtime",
                .Base<Tarnwick::MVVM::Runtime::DataModelCollectionProperty<Engine::HumanBodyBones>>())

[[maybe_unused]] const bool kBoneMemberTypes = Tarnwick::MVVM::Runtime::RegisterMemberTypes<Engine::HumanBodyBones>();

}  // namespace Game::Scripts::Runtime::Hero

/*
 * Registers the piggy bank interface under its type name and binds its reference fields to the
 * model's members by hash.
 */
#include "meta/models/building_piggy_bank_model_interface.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(BuildingPiggyBankModelInterface, "Tarnwick.MVVM.Runtime.BuildingPiggyBankModelInterface", "Game.Scripts.Runtime",
                .Property<Engine::Ref<DataModel>>("Model", &ModelOf<BuildingPiggyBankModelInterface>, &SetModelOf<BuildingPiggyBankModelInterface>))

void BuildingPiggyBankModelInterface::CacheMembers() {
  // MemberHash runs at compile time, so a misspelt name stops the build, but pairing a name with
  // another field of the same type still compiles.
  CacheMember(_capacity, MemberHash(kMembers, "Capacity"));
  CacheMember(_collectedCurrency, MemberHash(kMembers, "CollectedCurrency"));
  CacheMember(_fill, MemberHash(kMembers, "Fill"));
  CacheMember(_selectionCapacityReward, MemberHash(kMembers, "SelectionCapacityReward"));
  CacheMember(_claimCollectedCurrencies, MemberHash(kMembers, "ClaimCollectedCurrencies"));
}

}  // namespace Tarnwick::MVVM::Runtime

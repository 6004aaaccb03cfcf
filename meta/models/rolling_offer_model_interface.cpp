/*
 * Registers the rolling offer interface and binds its properties and its one event to the model's
 * members by hash.
 */
#include "meta/models/rolling_offer_model_interface.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(RollingOfferModelInterface, "Tarnwick.MVVM.Runtime.RollingOfferModelInterface", "Game.Scripts.Runtime",
                .Property<Engine::Ref<DataModel>>("Model", &ModelOf<RollingOfferModelInterface>, &SetModelOf<RollingOfferModelInterface>))

void RollingOfferModelInterface::CacheMembers() {
  // Each call replaces what the field was bound to using a hash fixed at compile time. A new
  // member needs a table row, a field, an accessor and a line here; without the line the field
  // stays unbound.
  CacheMember(_claimNumber, MemberHash(kMembers, "ClaimNumber"));
  CacheMember(_correctionMultiplierNumber, MemberHash(kMembers, "CorrectionMultiplierNumber"));
  CacheMember(_correctionValue, MemberHash(kMembers, "CorrectionValue"));
  CacheMember(_jData, MemberHash(kMembers, "JData"));
  CacheMember(_openRollingOffer, MemberHash(kMembers, "OpenRollingOffer"));
  CacheMember(_rollingOfferAvailable, MemberHash(kMembers, "RollingOfferAvailable"));
  CacheMember(_rollingOfferEmpty, MemberHash(kMembers, "RollingOfferEmpty"));
  CacheMember(_isMenuOpened, MemberHash(kMembers, "IsMenuOpened"));
}

}  // namespace Tarnwick::MVVM::Runtime

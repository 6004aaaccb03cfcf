/*
 * Connects the typed references of the bonus carousel to the members of its model. CacheMembers
 * looks up each hash in kMembers by name and passes it on with the reference to fill.
 */
#include "meta/models/bonus_carousel_interface.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(BonusCarouselInterface, "Tarnwick.MVVM.Runtime.BonusCarouselInterface", "Game.Scripts.Runtime",
                .Property<Engine::Ref<DataModel>>("Model", &ModelOf<BonusCarouselInterface>, &SetModelOf<BonusCarouselInterface>))

void BonusCarouselInterface::CacheMembers() {
  // The text must match a name in kMembers; the hash found there, not the text, identifies the
  // member.
  CacheMember(_startFromLevel, MemberHash(kMembers, "StartFromLevel"));
  CacheMember(_claimNumber, MemberHash(kMembers, "ClaimNumber"));
  CacheMember(_correctionValue, MemberHash(kMembers, "CorrectionValue"));
  CacheMember(_correctionMultiplierNumber, MemberHash(kMembers, "CorrectionMultiplierNumber"));
  CacheMember(_bonusCarouselAvailable, MemberHash(kMembers, "BonusCarouselAvailable"));
  CacheMember(_jData, MemberHash(kMembers, "JData"));
  CacheMember(_clearedRewards, MemberHash(kMembers, "ClearedRewards"));
  CacheMember(_rewardAvailable, MemberHash(kMembers, "RewardAvailable"));
}

}  // namespace Tarnwick::MVVM::Runtime

/*
 * Registers the player data interface and binds its eight integer properties to the model's
 * members by hash.
 */
#include "meta/models/player_persistent_data_interface.hpp"

namespace Tarnwick::MVVM::Runtime {

// Model goes through ModelOf and SetModelOf, so assigning it calls SetModel instead of writing a
// field directly.
ENGINE_REGISTER(PlayerPersistentDataInterface, "Tarnwick.MVVM.Runtime.PlayerPersistentDataInterface", "Game.Scripts.Runtime",
                .Property<Engine::Ref<DataModel>>("Model", &ModelOf<PlayerPersistentDataInterface>, &SetModelOf<PlayerPersistentDataInterface>))

void PlayerPersistentDataInterface::CacheMembers() {
  // All eight fields share one type, so the compiler cannot catch two swapped names here.
  CacheMember(_levelMoney, MemberHash(kMembers, "LevelMoney"));
  CacheMember(_allMoney, MemberHash(kMembers, "AllMoney"));
  CacheMember(_levelHammers, MemberHash(kMembers, "LevelHammers"));
  CacheMember(_levelKeys, MemberHash(kMembers, "LevelKeys"));
  CacheMember(_allKeys, MemberHash(kMembers, "AllKeys"));
  CacheMember(_allHammers, MemberHash(kMembers, "AllHammers"));
  CacheMember(_skipRV, MemberHash(kMembers, "SkipRV"));
  CacheMember(_gems, MemberHash(kMembers, "Gems"));
}

}  // namespace Tarnwick::MVVM::Runtime

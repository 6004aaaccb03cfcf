/*
 * Registers the level events interface and binds its four events to the model's members by hash.
 */
#include "meta/models/game_events_interface.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(GameEventsInterface, "Tarnwick.MVVM.Runtime.GameEventsInterface", "Game.Scripts.Runtime",
                .Property<Engine::Ref<DataModel>>("Model", &ModelOf<GameEventsInterface>,
                                                  &SetModelOf<GameEventsInterface>))

void GameEventsInterface::CacheMembers() {
  // The names keep their leading underscore because MemberHash compares them exactly with the
  // table's entries.
  CacheMember(_levelStarted, MemberHash(kMembers, "_levelStarted"));
  CacheMember(_playerDied, MemberHash(kMembers, "_playerDied"));
  CacheMember(_levelFailed, MemberHash(kMembers, "_levelFailed"));
  CacheMember(_saveAll, MemberHash(kMembers, "_saveAll"));
}

}  // namespace Tarnwick::MVVM::Runtime

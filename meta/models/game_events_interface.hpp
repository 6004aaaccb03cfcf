#pragma once
// The game-wide level events ("models/game_events"): the player started the
// level, the hero died, the level was lost, and the request to save all.
// Listeners see the first three read-only; raising them goes through the
// Invoke operations.

#include <array>
#include <string>
#include <string_view>

#include "meta/models/model_members.hpp"

namespace Tarnwick::MVVM::Runtime {

class GameEventsInterface final : public TypedModelInterface<GameEventsInterface> {
  ENGINE_TYPE(GameEventsInterface)
 public:
  static constexpr std::string_view kSourceGUID = "09aaf459-8f85-4740-a39c-2d87abacfcb4";
  // The source model's members in order.
  static constexpr std::array<ModelMember, 4> kMembers{{
      {"_levelStarted", GuidHash("da1f72bd-e97c-4c98-827b-d2b0bf56046e")},
      {"_playerDied", GuidHash("e0bf1916-2677-4024-835c-38a0f9f61118")},
      {"_levelFailed", GuidHash("1ee5b93b-36c8-4b2e-baf5-4399d80466c6")},
      {"_saveAll", GuidHash("bf983195-01b9-493a-bf33-1cd9348f82fd")},
  }};

  GameEventsInterface() = default;
  explicit GameEventsInterface(DataModel* model) { SetModel(model); }

  IReadOnlyEvent<>& LevelStarted() const { return *_levelStarted; }
  IReadOnlyEvent<>& PlayerDied() const { return *_playerDied; }
  IReadOnlyEvent<>& LevelFailed() const { return *_levelFailed; }
  // The save-all request the game observers raise.
  Event<>& saveAll() const { return *_saveAll; }

  void InvokeLevelStart() { _levelStarted->Invoke(); }
  void InvokePlayerDeath() { _playerDied->Invoke(); }
  void InvokeLevelFail() { _levelFailed->Invoke(); }

  void CacheMembers() override;

 private:
  OwnedReference<Event<>> _levelStarted;
  OwnedReference<Event<>> _playerDied;
  OwnedReference<Event<>> _levelFailed;
  OwnedReference<Event<>> _saveAll;
};

}  // namespace Tarnwick::MVVM::Runtime

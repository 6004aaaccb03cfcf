#pragma once
// Two small level observers. KeysObserver banks the keys collected in a
// level into the player's keys when the level is completed, holding the
// count to at most 3 (the chests room opens with 3). OutGameplayCacher keeps
// copies of chosen properties that follow their sources only outside play:
// from a level's load until the player starts it. During play, and from a
// level's unload to the next load, the copies keep their last values, so
// what is bound to them does not show the changes made during play.

#include <vector>

#include "binding/models/member_reference.hpp"
#include "framework/core/optional.hpp"
#include "framework/scenes/world_graph.hpp"
#include "meta/observers/game_observer.hpp"

namespace Game::Scripts::Runtime::Observers {

class KeysObserver final : public GameObservers::GameObserver {
  ENGINE_OBJECT(KeysObserver, GameObservers::GameObserver)
 public:
  static constexpr int kMaxKeys = 3;

  void Init() override {}
  // Level keys := 0.
  void OnBeforeLevelLoad() override;
  // All keys += level keys; level keys := 0; all keys clamped to [0, 3].
  void OnBeforeLevelCompletion() override;

  // Authored: the player data's keys collected in the current level, and
  // the keys owned.
  Tarnwick::MVVM::Runtime::Property<int> _levelKeys;
  Tarnwick::MVVM::Runtime::Property<int> _allKeys;
};

class OutGameplayCacher final : public GameObservers::GameObserver {
  ENGINE_OBJECT(OutGameplayCacher, GameObservers::GameObserver)
 public:
  using WorldGraph = Tarnwick::SceneManagement::Runtime::WorldGraph;

  struct Entry {
    ENGINE_TYPE(Entry)
   public:
    // The value followed, and the property that receives its copies.
    Tarnwick::MVVM::Runtime::Property<> _original;
    Tarnwick::MVVM::Runtime::Property<> _cache;
    // When enabled, the entry follows only while the current level belongs
    // to one of these level graphs (no level manager: it belongs to none).
    Tarnwick::Core::Runtime::Optional<std::vector<Engine::Ref<WorldGraph>>> _worldGraphWhiteList;
  };

  void Init() override {}
  // Each entry allowed on this level copies its value at once and follows it.
  void OnAfterLevelLoad() override;
  void OnBeforeLevelUnload() override { Freeze(); }
  void OnLevelStarted() override { Freeze(); }
  void OnDestroy() override { Freeze(); }

  // Whether the entry at the index follows its source now.
  bool Following(std::size_t index) const { return index < tokens_.size() && static_cast<bool>(tokens_[index]); }

  // Authored.
  std::vector<Entry> _cacheEntries;

 private:
  bool Allowed(const Entry& entry) const;
  void Copy(Entry& entry);
  void Freeze();

  std::vector<Engine::EventToken> tokens_;  // per entry: the follow subscription, or none
};

}  // namespace Game::Scripts::Runtime::Observers

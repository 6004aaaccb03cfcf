/*
 * Banks level keys and maintains property copies that stand still during play, both driven by the
 * observer hooks. KeysObserver works directly on two bound properties and keeps no state of its
 * own. OutGameplayCacher pairs its entries with tokens_ by index: a set token means the entry is
 * being followed. OnAfterLevelLoad sets tokens and Freeze empties them, so the order of entries
 * must not change while any is followed.
 */
#include "meta/observers/keys_observer.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "framework/scenes/world_graph_manager.hpp"

namespace Game::Scripts::Runtime::Observers {

namespace MVVM = Tarnwick::MVVM::Runtime;

ENGINE_REGISTER(KeysObserver, "Game.Scripts.Runtime.Observers.KeysObserver", "Game.Scripts.Runtime",
                .Field("_levelKeys", &KeysObserver::_levelKeys)
                .Field("_allKeys", &KeysObserver::_allKeys))
ENGINE_REGISTER(OutGameplayCacher::Entry, "Game.Scripts.Runtime.Observers.OutGameplayCacher+Entry",
                "Game.Scripts.Runtime",
                .Property<MVVM::Property<>>(
                    "_original", [](const OutGameplayCacher::Entry& e) { return e._original; },
                    [](OutGameplayCacher::Entry& e, MVVM::Property<> p) { e._original = std::move(p); })
                .Property<MVVM::Property<>>(
                    "_cache", [](const OutGameplayCacher::Entry& e) { return e._cache; },
                    [](OutGameplayCacher::Entry& e, MVVM::Property<> p) { e._cache = std::move(p); })
                .Field("_worldGraphWhiteList", &OutGameplayCacher::Entry::_worldGraphWhiteList))
ENGINE_REGISTER(OutGameplayCacher, "Game.Scripts.Runtime.Observers.OutGameplayCacher", "Game.Scripts.Runtime",
                .Field("_cacheEntries", &OutGameplayCacher::_cacheEntries))

void KeysObserver::OnBeforeLevelLoad() { _levelKeys.SetValue(0); }

// With 2 keys owned and 2 collected, _allKeys is first set to 4 and then brought down to 3; the
// surplus key is lost. As the level count is emptied here, a second call would add nothing.
void KeysObserver::OnBeforeLevelCompletion() {
  // Saved counts may be anything: the sum is taken wide, then held to the range.
  const std::int64_t total = std::int64_t{_allKeys.Value()} + _levelKeys.Value();
  _allKeys.SetValue(static_cast<int>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX)));
  _levelKeys.SetValue(0);
  _allKeys.SetValue(std::clamp(_allKeys.Value(), 0, kMaxKeys));
}

// An enabled but empty white list allows no level. The null check on the current graph matters as
// well: without it, an empty reference in the list would compare equal to a missing graph.
bool OutGameplayCacher::Allowed(const Entry& entry) const {
  if (!entry._worldGraphWhiteList.Enabled) return true;
  const auto* manager = Tarnwick::SceneManagement::Runtime::WorldGraphManager::CurrentManager();
  const WorldGraph* current = manager ? manager->CurrentGraph() : nullptr;
  if (!current) return false;
  const auto& list = entry._worldGraphWhiteList.Value;
  return std::any_of(list.begin(), list.end(), [current](const Engine::Ref<WorldGraph>& g) { return g.Get() == current; });
}

// The properties are untyped, so a mismatch shows up when the value is set. Catching it here keeps
// the loop in OnAfterLevelLoad going and keeps the exception out of the source's change event.
void OutGameplayCacher::Copy(Entry& entry) {
  try {
    entry._cache.SetObjectValue(entry._original.ObjectValue());
  } catch (const std::exception& error) {
    Engine::Debug::LogError(fmt::format("OutGameplayCacher {0}: a value cannot be copied into its cache: {1}", name(),
                                        error.what()),
                            this);
  }
}

void OutGameplayCacher::OnAfterLevelLoad() {
  tokens_.resize(_cacheEntries.size());
  for (std::size_t i = 0; i < _cacheEntries.size(); ++i) {
    Entry& entry = _cacheEntries[i];
    // An entry that is still followed is skipped, so a further load without a freeze in between
    // does not subscribe twice. The white list is consulted here alone, not on later changes.
    if (tokens_[i] || !Allowed(entry)) continue;
    if (!entry._original.HasReference() || !entry._cache.HasReference()) {
      Engine::Debug::LogError(fmt::format("OutGameplayCacher {0}: the entry at index {1} lacks its original or its "
                                          "cache",
                                          name(), i),
                              this);
      continue;
    }
    Copy(entry);
    // Captures the index instead of a reference, since the vector may move its entries; the bounds
    // check covers a list that has become shorter.
    tokens_[i] = entry._original.VoidValueChanged().Add(this, [this, i] {
      if (i < _cacheEntries.size()) Copy(_cacheEntries[i]);
    });
  }
}

// The cache is not written, so it keeps its last copy: a source going from 100 to 150 during play
// leaves 100 there until the next load. Emptied tokens make repeated calls harmless, as when a
// level start is followed by an unload.
void OutGameplayCacher::Freeze() {
  for (std::size_t i = 0; i < tokens_.size() && i < _cacheEntries.size(); ++i) {
    if (!tokens_[i]) continue;
    MVVM::Property<>& original = _cacheEntries[i]._original;
    if (original.HasReference()) original.VoidValueChanged().Remove(tokens_[i]);
    tokens_[i] = Engine::EventToken{};
  }
}

}  // namespace Game::Scripts::Runtime::Observers

/*
 * Carries the levels of the listed stats to and from save entries, with _runtimeData as the keyed
 * buffer in between. Serialize rebuilds the buffer from the stats; Deserialize rebuilds it from
 * the file, then sets each stat from it. Levels are written here without raising onStatChanged, so
 * a load does not look like an upgrade to its listeners.
 */
#include "meta/stats/stats_save.hpp"

#include <exception>

#include <fmt/format.h>

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Stats {

using StatSave = StatsSave::StatSave;
ENGINE_REGISTER(StatSave, "Game.Scripts.Runtime.Stats.StatsSave+StatSave", "Game.Scripts.Runtime",
                .Base<Tarnwick::Saving::Runtime::AdaptableClass>()
                .Field("Level", &StatSave::Level))
TW_ADAPTED_VALUE(StatSave, "Level", std::int32_t{1})

ENGINE_REGISTER(StatsSave, "Game.Scripts.Runtime.Stats.StatsSave", "Game.Scripts.Runtime",
                .Field("_stats", &StatsSave::_stats))

void StatsSave::LoadDefault() {
  for (const Engine::Ref<Stat>& ref : _stats)
    if (Stat* stat = ref.Get()) Stat::SetLevelWithoutCalllback(*stat, 1);
}

std::vector<StatsSave::Entry> StatsSave::Serialize() {
  _runtimeData.Clear();
  for (const Engine::Ref<Stat>& ref : _stats) {
    Stat* stat = ref.Get();
    if (!stat) continue;
    StatSave record;
    record.Level = stat->Level();
    // Set, not Add: two stats sharing an identity keep the later level rather than failing the save.
    _runtimeData.Set(stat->GetGUID(), Engine::ToValue(record));
  }
  return _runtimeData.ToSave();
}

void StatsSave::Deserialize(std::vector<Entry> file) {
  _runtimeData.Clear();
  for (const Entry& entry : file) {
    // Checked before Add, so a repeated key does not reach it: with level 4 and then 7 under one
    // key, 4 stays.
    if (_runtimeData.ContainsKey(entry.key)) {
      Engine::Debug::LogError(
          fmt::format("StatsSave {0}: the file names the stat {1} twice; the first is kept", name(), entry.key), this);
      continue;
    }
    _runtimeData.Add(entry.key, entry.value);
  }
  // Handed over only now, because the loop above still reads the entries.
  SetFile(std::move(file));
  for (const Engine::Ref<Stat>& ref : _stats) {
    Stat* stat = ref.Get();
    if (!stat) continue;
    // Stays 1 when the file has no entry, and also when reading throws, since the assignment is
    // then not reached.
    std::int32_t level = 1;
    if (const Engine::Value* stored = _runtimeData.Find(stat->GetGUID())) {
      try {
        level = Engine::FromValue<StatSave>(*stored).Level;
      } catch (const std::exception& error) {
        Engine::Debug::LogError(fmt::format("StatsSave {0}: the level of the stat {1} cannot be read ({2}); it "
                                            "loads at level 1",
                                            name(), stat->GetGUID(), error.what()),
                                this);
      }
    }
    if (level < 1) {
      // Levels start at 1: a lower one can only come from a damaged file.
      Engine::Debug::LogError(
          fmt::format("StatsSave {0}: the stat {1} is saved at level {2}; it loads at level 1", name(), stat->GetGUID(), level),
          this);
      // Changed after the log, so the message shows the saved level, such as -3.
      level = 1;
    }
    Stat::SetLevelWithoutCalllback(*stat, level);
  }
}

}  // namespace Game::Scripts::Runtime::Stats

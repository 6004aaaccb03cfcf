/*
 * Turns the list of invested amounts into keyed save entries and back. A record's place in the
 * vector is its house index: GetOrCreateBuildData grows the list up to the index asked for,
 * Serialize writes it in that order and Deserialize rebuilds it. LoadDefault takes the same path
 * with an empty file.
 */
#include "meta/buildings/building_save.hpp"

#include <optional>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Buildings {

ENGINE_REGISTER(BuildSaveData, "Game.Scripts.Runtime.Buildings.BuildSaveData", "Game.Scripts.Runtime",
                .Base<Tarnwick::Saving::Runtime::AdaptableClass>()
                .Field("InvestedResources", &BuildSaveData::InvestedResources))
ENGINE_REGISTER(BuildingSave, "Game.Scripts.Runtime.Buildings.BuildingSave", "Game.Scripts.Runtime")

BuildSaveData& BuildingSave::GetOrCreateBuildData(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= kMaxRecords) throw Engine::ArgumentOutOfRangeError(fmt::format("BuildingSave: no house has the index {0}", index));
  // With one record present, asking for index 3 appends three, so the houses in between start at 0
  // invested.
  while (_buildSaveDatas.size() <= static_cast<std::size_t>(index))
    _buildSaveDatas.push_back(std::make_shared<BuildSaveData>());
  // The record sits behind a shared_ptr, so this reference outlives growth of the vector;
  // Deserialize clears the list and can end it.
  return *_buildSaveDatas[static_cast<std::size_t>(index)];
}

namespace {
// A record as a file gives it back, or as code boxed it.
std::optional<BuildSaveData> ReadRecord(const Engine::Value& value) {
  const Engine::TypeInfo& type = Engine::TypeOf<BuildSaveData>();
  // A conversion that throws counts as "not a record", so one bad entry doesn't stop the load.
  try {
    if (value.IsRecord() && value.record().type == &type) return Engine::FromValue<BuildSaveData>(value);
    if (value.IsInstance() && value.As<Engine::InstanceValue>().type == &type)
      if (auto stored = Engine::FromValue<std::shared_ptr<BuildSaveData>>(value)) return *stored;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}
}  // namespace

void BuildingSave::LoadDefault() { Deserialize({}); }

std::vector<BuildingSave::Entry> BuildingSave::Serialize() {
  std::vector<Entry> entries;
  entries.reserve(_buildSaveDatas.size());
  for (std::size_t i = 0; i < _buildSaveDatas.size(); ++i)
    entries.emplace_back(fmt::format("{0}_{1}", BUILD_SAVE_DATA_KEY, i), Engine::ToValue(*_buildSaveDatas[i]));
  return entries;
}

void BuildingSave::Deserialize(std::vector<Entry> file) {
  _buildSaveDatas.clear();
  for (const Entry& entry : file) {
    // The number after the key isn't parsed; the position comes from the records kept so far.
    if (entry.key.find(BUILD_SAVE_DATA_KEY) == std::string::npos) continue;
    std::optional<BuildSaveData> record = ReadRecord(entry.value);
    if (!record) continue;
    if (_buildSaveDatas.size() >= kMaxRecords) {
      Engine::Debug::LogError(
          fmt::format("BuildingSave {0}: the file holds more than {1} houses; the rest are left out", name(), kMaxRecords),
          this);
      break;
    }
    // Each house gets a record of its own, even where the file shares one.
    _buildSaveDatas.push_back(std::make_shared<BuildSaveData>(*record));
  }
  // Comes last because the move empties the entries that the loop reads.
  SetFile(std::move(file));
}

}  // namespace Game::Scripts::Runtime::Buildings

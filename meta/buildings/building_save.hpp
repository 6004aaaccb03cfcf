#pragma once
// The building save: the currency invested in each house, one record per
// house in house order. Records are made on demand, so a fresh game holds
// none; a house's index is its record's position, which the file's order
// carries.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/saving/adaptable_save.hpp"

namespace Game::Scripts::Runtime::Buildings {

struct BuildSaveData : Tarnwick::Saving::Runtime::AdaptableClass {
  ENGINE_TYPE(BuildSaveData)
 public:
  std::int32_t InvestedResources = 0;
};

class BuildingSave final : public Tarnwick::Saving::Runtime::AdaptableSave {
  ENGINE_OBJECT(BuildingSave, Tarnwick::Saving::Runtime::AdaptableSave)
 public:
  static constexpr std::string_view BUILD_SAVE_DATA_KEY = "BuildSaveData";
  // A file names its houses by position; a damaged one could name millions.
  static constexpr std::size_t kMaxRecords = 4096;

  // Appends fresh records until index exists; an index below 0 or from
  // kMaxRecords on raises ArgumentOutOfRangeError.
  BuildSaveData& GetOrCreateBuildData(int index);
  const std::vector<std::shared_ptr<BuildSaveData>>& BuildSaveDatas() const { return _buildSaveDatas; }

  static bool IsCompleted(int currentIndex, int maxIndex, int investedCount, int requestedCount) {
    return investedCount >= requestedCount || currentIndex < maxIndex;
  }

  void LoadDefault() override;
  std::vector<Entry> Serialize() override;
  // Keeps, in file order, each entry whose key holds the base key and whose
  // value is a record; others are skipped. A record read twice (a file
  // sharing one object) becomes two records.
  void Deserialize(std::vector<Entry> file) override;

 private:
  std::vector<std::shared_ptr<BuildSaveData>> _buildSaveDatas;
};

}  // namespace Game::Scripts::Runtime::Buildings

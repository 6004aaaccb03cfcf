#pragma once
// The adaptable save that persists data models: one entry per model, keyed by
// the model's GUID, holding its members' state records.
//
// It lives with the data models because it needs both them and the save
// system; its names are the save system's.

#include <set>
#include <vector>

#include "binding/models/data_model.hpp"
#include "framework/saving/adaptable_save.hpp"

namespace Tarnwick::Saving::Runtime {

class DataModelSave final : public AdaptableSave {
  ENGINE_OBJECT(DataModelSave, AdaptableSave)
 public:
  // Authored, in the order of saving and loading.
  std::vector<Engine::Ref<MVVM::Runtime::DataModel>> _models;
  // Models added while the game runs; saved, not restored by Deserialize.
  std::set<Engine::Ref<MVVM::Runtime::DataModel>, Engine::RefOrder> RuntimeModels;

  // _models in order, then RuntimeModels; missing and destroyed models are
  // skipped. The pointers are valid within the caller's call.
  std::vector<MVVM::Runtime::DataModel*> EnumerateModels() const;

  // A GUID already present ends the save with ArgumentError.
  std::vector<Entry> Serialize() override;
  void Deserialize(std::vector<Entry> file) override;
  void LoadDefault() override;
  // Restores one model from the dictionary, or gives it its default state.
  void LoadModel(MVVM::Runtime::DataModel& model);
};

}  // namespace Tarnwick::Saving::Runtime

/*
 * Saves a set of models into a dictionary keyed by GUID and restores them from it. The dictionary
 * outlives both operations, so LoadModel can also serve a model that joins after Deserialize has
 * run.
 */
#include "binding/models/data_model_save.hpp"

namespace Tarnwick::Saving::Runtime {

ENGINE_REGISTER(DataModelSave, "Tarnwick.Saving.Runtime.DataModelSave", "Tarnwick.Saving.Runtime",
                .Field("_models", &DataModelSave::_models))

using MVVM::Runtime::DataModel;

std::vector<DataModel*> DataModelSave::EnumerateModels() const {
  std::vector<DataModel*> out;
  for (const auto& m : _models)
    if (DataModel* model = m.Get()) out.push_back(model);
  // A model listed in both containers appears twice here, and Serialize then meets its GUID a
  // second time.
  for (const auto& m : RuntimeModels)
    if (DataModel* model = m.Get()) out.push_back(model);
  return out;
}

std::vector<DataModelSave::Entry> DataModelSave::Serialize() {
  // Entries of an earlier load or save must go first, or their GUIDs would count as already
  // present.
  _runtimeData.Clear();
  for (DataModel* model : EnumerateModels()) _runtimeData.Add(model->GUID(), Engine::ToValue(model->GetState()));
  return _runtimeData.ToSave();
}

void DataModelSave::Deserialize(std::vector<Entry> file) {
  SetFile(file);
  _runtimeData.FromSave(file);
  for (const auto& m : _models)
    if (DataModel* model = m.Get()) LoadModel(*model);
}

// An empty file leaves no entry to find, so each authored model falls through to its default
// state.
void DataModelSave::LoadDefault() { Deserialize({}); }

void DataModelSave::LoadModel(DataModel& model) {
  const Engine::Value* value = _runtimeData.Find(model.GUID());
  if (!value) {
    model.SetDefaultState();
    return;
  }
  // Another type than a record array fails here, as a bad cast.
  const auto records = Engine::FromValue<std::vector<DataModel::MemberSave>>(*value);
  model.SetState(records);
}

}  // namespace Tarnwick::Saving::Runtime

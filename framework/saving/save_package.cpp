/*
 * Passes each operation of a key/value save on to the sub-saves and gathers their payloads in the
 * package's dictionary by id. Serialize rebuilds that dictionary from the sub-saves; Deserialize
 * fills it from the file, then hands out payloads or defaults.
 */
#include "framework/saving/save_package.hpp"

namespace Tarnwick::Saving::Runtime {

ENGINE_REGISTER(SavePackage, "Tarnwick.Saving.Runtime.SavePackage", "Tarnwick.Saving.Runtime",
                .Field("_subSaves", &SavePackage::_subSaves))

bool SavePackage::Register(Runtime::SaveSystem& saveSystem) {
  // The inner call of a package that lists itself ends here, and its false makes the outer result
  // false too.
  if (registering_) return false;
  registering_ = true;
  bool all = SaveableBase::Register(saveSystem);
  for (const auto& sub : _subSaves) {
    if (SaveableBase* save = sub.Get()) all = save->Register(saveSystem) && all;
  }
  registering_ = false;
  return all;
}

void SavePackage::SetLoadState(bool state) {
  SaveableBase::SetLoadState(state);
  for (const auto& sub : _subSaves) {
    if (SaveableBase* save = sub.Get(); save && save != this) save->SetLoadState(state);
  }
}

void SavePackage::LoadDefault() {
  for (const auto& sub : _subSaves) {
    if (SaveableBase* save = sub.Get(); save && save != this) save->LoadDefault();
  }
}

std::vector<AdaptableSave::Entry> SavePackage::Serialize() {
  // Entries of an earlier save or load must go first, as adding an id that is already present
  // throws.
  _runtimeData.Clear();
  for (const auto& sub : _subSaves) {
    if (SaveableBase* save = sub.Get(); save && save != this) _runtimeData.Add(save->ID(), save->SerializeWithoutType());
  }
  return _runtimeData.ToSave();
}

void SavePackage::Deserialize(std::vector<Entry> file) {
  _file = std::move(file);
  _runtimeData.FromSave(_file);
  for (const auto& sub : _subSaves) {
    SaveableBase* save = sub.Get();
    if (!save || save == this) continue;
    if (const Engine::Value* payload = _runtimeData.Find(save->ID())) {
      save->DeserializeWithoutType(*payload);
    } else {
      save->LoadDefault();
    }
  }
}

}  // namespace Tarnwick::Saving::Runtime

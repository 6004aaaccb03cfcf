#pragma once
// A key/value save that bundles several saveables into its one file: each
// sub-save's payload is stored under the sub-save's id, so packages nest.

#include <vector>

#include "framework/saving/adaptable_save.hpp"

namespace Tarnwick::Saving::Runtime {

class SavePackage : public AdaptableSave {
  ENGINE_OBJECT(SavePackage, AdaptableSave)
 public:
  const std::vector<Engine::Ref<SaveableBase>>& SubSaves() const { return _subSaves; }

  // Registers the package, then every sub-save even after a failure; true only
  // when all succeeded.
  bool Register(Runtime::SaveSystem& saveSystem) override;
  // The package and every sub-save take the same state.
  void SetLoadState(bool state) override;
  // Every sub-save's defaults; the package's own dictionary is left as it is.
  void LoadDefault() override;
  // Sub-save id -> sub-save payload; two sub-saves with one id throw ArgumentError.
  std::vector<Entry> Serialize() override;
  // Sub-saves missing from the file get their defaults.
  void Deserialize(std::vector<Entry> file) override;

  // Authored sub-assets of the package. Missing entries are skipped.
  std::vector<Engine::Ref<SaveableBase>> _subSaves;

 private:
  bool registering_ = false;  // a package listed inside itself
};

}  // namespace Tarnwick::Saving::Runtime

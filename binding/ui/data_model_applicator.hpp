#pragma once
// The base of user-interface components that show values of a bound data
// model: keeps track of its binder (set by the binder's Refresh) and finds
// it again when enabled or disabled.

#include "binding/ui/data_model_binder.hpp"
#include "engine/component.hpp"

namespace Tarnwick::MVVM::Runtime {

class DataModelApplicator : public Engine::Component, public IDataModelBindable {
  ENGINE_OBJECT(DataModelApplicator, Engine::Component)
 public:
  DataModelBinder* Binder() const override { return binder_.Get(); }
  void SetBinder(DataModelBinder* binder) override { binder_ = binder; }
  bool HasBinder() const { return binder_.Get() != nullptr; }
  // The binder's current model; none without a binder.
  DataModel* CurrentDataModel() const;
  bool UseReflectionsBinding() const override { return false; }

  // The nearest binder on this object or above (active objects only)
  // refreshes its bindables; without one the binder is cleared.
  void RefreshBinder();

  void OnEnable() override { RefreshBinder(); }
  void OnDisable() override { RefreshBinder(); }
  // Reparenting refreshes too; the engine has no such message yet.
  void OnTransformParentChanged() override { RefreshBinder(); }

 protected:
  DataModelApplicator() = default;

  // The engine's "while the game runs": our player always runs.
  static bool Running();

 private:
  Engine::Ref<DataModelBinder> binder_;
};

}  // namespace Tarnwick::MVVM::Runtime

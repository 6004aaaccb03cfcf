/*
 * Finds the nearest binder above a component and reads the current model through it.
 */
#include "binding/ui/data_model_applicator.hpp"

#include "engine/application.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(DataModelApplicator, "Tarnwick.MVVM.Runtime.DataModelApplicator", kLibrary,
                .Implements<IDataModelBindable>())

DataModel* DataModelApplicator::CurrentDataModel() const {
  DataModelBinder* binder = Binder();
  return binder ? binder->CurrentModel() : nullptr;
}

void DataModelApplicator::RefreshBinder() {
  Engine::SceneObject* object = gameObject();
  DataModelBinder* nearest = object ? object->GetComponentInParent<DataModelBinder>() : nullptr;
  // Refresh calls SetBinder on the whole list that binder controls, so this component gets its
  // binder through that pass, not directly.
  if (nearest) nearest->Refresh();
  else SetBinder(nullptr);
}

// False only in the editor outside play mode.
bool DataModelApplicator::Running() { return !Engine::Application::isEditor || Engine::Application::isPlaying(); }

}  // namespace Tarnwick::MVVM::Runtime

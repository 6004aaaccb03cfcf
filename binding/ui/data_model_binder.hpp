#pragma once
// Owns the data model that the user interface below it shows: on its first
// frame it takes its model definition (or a private clone of it) and binds
// every bindable component of its subtree to it. Linked binders follow every
// model this binder takes.
//
// A binder that was handed a model by the binder linking it before its own
// first frame keeps that model, so a linked binder ends with its linker's
// model whichever of the two starts first.

#include <vector>

#include "binding/models/data_model.hpp"
#include "binding/ui/data_model_bindable.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Tarnwick::MVVM::Runtime {

class DataModelBinder : public Engine::Component {
  ENGINE_OBJECT(DataModelBinder, Engine::Component)
 public:
  using Bindables = std::vector<IDataModelBindable*>;

  DataModelBinder() = default;

  // The bound model; none before the first frame.
  DataModel* CurrentModel() const { return _currentModel.Get(); }
  // Swaps the model and rebinds at once: the value must be the definition
  // or cloned from it ("Model defenition not defined" without a definition,
  // "{0} in not cloned from defenition model {1}" otherwise, both
  // InvalidOperationError). Assigning none while a model is bound raises
  // ArgumentNullError and keeps the model. The same model again does nothing.
  void SetCurrentModel(DataModel* value);
  DataModel* ModelDefinition() const { return _modelDefinition.Get(); }
  const std::vector<Engine::Ref<DataModelBinder>>& LinkedBinders() const { return _linkedBinders; }

  // One binding pass over the controlled bindables; an error in a bindable
  // ends the pass there and ModelBinded is not raised.
  void Bind();
  // The bindables on active objects of this subtree whose nearest binder is
  // this one, in hierarchy order. The list is reused by every call.
  const Bindables& GetControlledBindables();
  // Tells every controlled bindable that this binder is its binder.
  void Refresh();

  // (old model, new model), after every model change.
  Engine::Event<DataModel*, DataModel*> ModelChanged;
  // (model, the bindables of the pass), after every binding pass.
  Engine::Event<DataModel*, const Bindables&> ModelBinded;

  void Start() override;
  void OnEnable() override { Refresh(); }
  void OnDisable() override { Refresh(); }
  void OnDestroy() override { Refresh(); }
  // Hierarchy changes refresh the bindings too.
  void OnBeforeTransformParentChanged() override { Refresh(); }
  void OnTransformParentChanged() override { Refresh(); }
  void OnTransformChildrenChanged() override { Refresh(); }

  // Authored.
  Engine::Ref<DataModel> _modelDefinition;
  bool _cloneDefinition = false;
  std::vector<Engine::Ref<DataModelBinder>> _linkedBinders;

 private:
  Engine::Ref<DataModel> _currentModel;
  Bindables _bindablesCache;
};

}  // namespace Tarnwick::MVVM::Runtime

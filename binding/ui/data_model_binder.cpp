/*
 * Gives a subtree its data model and re-points the references of its bindables at it. Start picks
 * the definition or a clone and hands it to SetCurrentModel, which stores it, runs Bind, passes it
 * on to the linked binders and raises ModelChanged last. Bind and Refresh both start by rebuilding
 * the one cached list of bindables.
 */
#include "binding/ui/data_model_binder.hpp"

#include <fmt/format.h>

#include "binding/ui/binding_util.hpp"
#include "engine/errors.hpp"

namespace Tarnwick::MVVM::Runtime {

ENGINE_REGISTER(DataModelBinder, "Tarnwick.MVVM.Runtime.DataModelBinder", kLibrary,
                .Field("_modelDefinition", &DataModelBinder::_modelDefinition)
                .Field("_cloneDefinition", &DataModelBinder::_cloneDefinition)
                .Field("_linkedBinders", &DataModelBinder::_linkedBinders))

void DataModelBinder::Start() {
  // A model handed over by a linking binder that started first is kept.
  if (_currentModel) return;
  DataModel* definition = _modelDefinition.Get();
  if (!definition) return;
  SetCurrentModel(_cloneDefinition ? definition->Clone() : definition);
}

void DataModelBinder::SetCurrentModel(DataModel* value) {
  DataModel* current = _currentModel.Get();
  // Tested before the null check, so passing null while nothing is bound returns quietly.
  if (value == current) return;
  DataModel* definition = _modelDefinition.Get();
  if (!definition) throw Engine::InvalidOperationError("Model defenition not defined");
  if (!value) throw Engine::ArgumentNullError("value");
  if (value != definition && !value->ClonedFrom(definition))
    throw Engine::InvalidOperationError(
        fmt::format("{0} in not cloned from defenition model {1}", value->ToString(), definition->ToString()));

  DataModel* old = current;
  // Stored before Bind, which reads _currentModel. It also ends cycles: when two binders link each
  // other, the call that comes back finds the model already current and returns.
  _currentModel = value;
  Bind();
  for (const auto& linked : _linkedBinders)
    if (DataModelBinder* binder = linked.Get()) binder->SetCurrentModel(value);
  ModelChanged.Raise(old, value);
}

void DataModelBinder::Bind() {
  DataModel* model = _currentModel.Get();
  if (!model) throw Engine::NullReferenceError(kNullReferenceMessage);
  const Bindables& bindables = GetControlledBindables();
  // By index: a bindable's callbacks may refill the list.
  for (std::size_t i = 0; i < bindables.size(); ++i) {
    IDataModelBindable* bindable = bindables[i];
    bindable->BeforeModelBinded();
    // Gathered after BeforeModelBinded, so references that callback sets up can still be bound in
    // this pass.
    const BindingUtil::References references = BindingUtil::GetAllReferences(*bindable);
    model->Bind(references);
    bindable->AfterModelBinded();
  }
  ModelBinded.Raise(model, bindables);
}

const DataModelBinder::Bindables& DataModelBinder::GetControlledBindables() {
  _bindablesCache.clear();
  if (Engine::SceneObject* object = gameObject()) object->GetComponentsInChildren(_bindablesCache, false);
  // Walking backwards keeps unvisited indexes valid: erasing entry 2 of 4 shifts only entry 3,
  // already checked.
  for (std::size_t i = _bindablesCache.size(); i-- > 0;) {
    const auto* component = dynamic_cast<const Engine::Component*>(_bindablesCache[i]);
    // A bindable that is not a component, or has no scene object, gets no nearest binder and is
    // dropped.
    const DataModelBinder* nearest =
        component && component->gameObject() ? component->gameObject()->GetComponentInParent<DataModelBinder>() : nullptr;
    if (nearest != this) _bindablesCache.erase(_bindablesCache.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return _bindablesCache;
}

void DataModelBinder::Refresh() {
  const Bindables& bindables = GetControlledBindables();
  for (std::size_t i = 0; i < bindables.size(); ++i) bindables[i]->SetBinder(this);
}

}  // namespace Tarnwick::MVVM::Runtime

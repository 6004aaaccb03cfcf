#pragma once
// A user-interface element (a currency bar, a top panel) shown while at least
// one show request and no hide request is present on its property. It
// publishes itself into that property when it wakes.

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"

namespace Tarnwick::SharedContents::Runtime {

class SharedContentElementProperty;

class SharedContentElement : public Engine::Component {
  ENGINE_OBJECT(SharedContentElement, Engine::Component)
 public:
  SharedContentElement() = default;

  bool UseDefaultActiveBehaviour() const { return _useDefaultActiveBehaviour; }
  void SetUseDefaultActiveBehaviour(bool value) { _useDefaultActiveBehaviour = value; }

  // Stores itself in its property and drops the requests made before it
  // existed. A reference that leads to no shared-content property raises
  // NullReferenceError.
  void Awake() override;
  // Applies the state once, then follows its changes (also while inactive,
  // so that a show request reactivates the element).
  void Start() override;
  void OnDestroy() override;

  // Activates or deactivates the element's object when the default
  // behaviour is on; subclasses may react otherwise.
  virtual void OnStateChanged(bool state);

  // Authored: a SharedContentElementProperty. Untyped, since a typed
  // reference would name this class inside its own registration.
  MVVM::Runtime::Property<> _sharedContent;
  bool _useDefaultActiveBehaviour = true;

 private:
  std::weak_ptr<SharedContentElementProperty> property_;
  bool subscribed_ = false;
};

}  // namespace Tarnwick::SharedContents::Runtime

#pragma once
// An authored reference to an engine object (a component or an asset) that
// must implement the interface T.
//
// T must be an interface (an abstract class); a class that is not is rejected
// at compile time.

#include <string>

#include "engine/asset.hpp"
#include "engine/log.hpp"

namespace Tarnwick::Common::Runtime {

// The non-generic base: the reference and the invalid flag.
class InterfaceWrapperBase {
 public:
  virtual ~InterfaceWrapperBase() = default;

  Engine::Ref<Engine::Object> _reference;
  bool _isInvalid = false;

  Engine::Object* InternalReference() const { return _reference.Get(); }
  void SetInternalReference(Engine::Object* o) { _reference = Engine::Ref<Engine::Object>(o); }

  // Replaces a scene object by its first component that implements the
  // interface, then validates.
  virtual void OnBeforeSerialize();
  virtual void OnAfterDeserialize() {}
  virtual const Engine::TypeInfo& GetInterfaceType() const = 0;

 protected:
  virtual bool Implements(const Engine::Object* o) const = 0;
};

template <typename T>
class InterfaceWrapper : public InterfaceWrapperBase {
  static_assert(std::is_abstract_v<T>, "InterfaceWrapper should be the interface!");

 public:
  InterfaceWrapper() = default;
  explicit InterfaceWrapper(Engine::Object* reference) { SetInternalReference(reference); }

  // The reference as a T when it is present and implements T; otherwise logs
  // an error and returns none.
  T* Value() const {
    Engine::Object* o = _reference.Get();
    if (T* t = dynamic_cast<T*>(o)) return t;
    Engine::Debug::LogError("Assigned object does not implement " + Engine::TypeOf<T>().name + ".");
    return nullptr;
  }

  const Engine::TypeInfo& GetInterfaceType() const override { return Engine::TypeOf<T>(); }

  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<InterfaceWrapper>(
            "Tarnwick.Common.Runtime.InterfaceWrapper`1[[" + Engine::TypeOf<T>().fullName + "]]",
            "Tarnwick.Common.Runtime")
            .Field("_reference", &InterfaceWrapper::_reference)
            .Field("_isInvalid", &InterfaceWrapper::_isInvalid)
            .Build();
    return info;
  }

 protected:
  bool Implements(const Engine::Object* o) const override { return dynamic_cast<const T*>(o) != nullptr; }
};

}  // namespace Tarnwick::Common::Runtime

#pragma once
// A type-keyed registry of services, safe to use from any thread. Keys are
// exact types: a service registered under an interface is found only under
// that interface.

#include <memory>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "engine/event.hpp"
#include "engine/type_info.hpp"
#include "framework/core/errors.hpp"

namespace Tarnwick::Core::Runtime::ServiceLocatorPattern {

// A service object with its run-time type.
struct Service {
  std::shared_ptr<void> object;
  const Engine::TypeInfo* runtimeType = nullptr;

  explicit operator bool() const { return object != nullptr; }

  template <typename T>
  static Service Of(std::shared_ptr<T> service) {
    Service s;
    s.runtimeType = &Engine::TypeOf<T>();
    if constexpr (requires { service->GetType(); }) {
      if (service) s.runtimeType = &service->GetType();
    }
    s.object = std::shared_ptr<void>(service, const_cast<void*>(static_cast<const void*>(service.get())));
    if (!service) s.object.reset();
    return s;
  }
};

class IServiceLocator {
 public:
  virtual ~IServiceLocator() = default;

  virtual void Register(const Engine::TypeInfo* type, Service service) = 0;
  virtual Service Get(const Engine::TypeInfo* type) = 0;
  virtual bool TryGet(const Engine::TypeInfo* type, Service& service) = 0;
  virtual bool IsRegistered(const Engine::TypeInfo* type) = 0;

  // A value of a value type is stored boxed (a shared copy).
  template <typename T>
  void Register(std::shared_ptr<T> service) {
    if (!service) throw ArgumentNullError("service");
    Register(&Engine::TypeOf<T>(), Service::Of<T>(std::move(service)));
  }
  template <typename T>
  void Register(T value) requires(!requires { typename T::element_type; }) {
    Register<T>(std::make_shared<T>(std::move(value)));
  }
  template <typename T>
  std::shared_ptr<T> Get() {
    return std::static_pointer_cast<T>(Get(&Engine::TypeOf<T>()).object);
  }
  // True only when a service is stored under T.
  template <typename T>
  bool TryGet(std::shared_ptr<T>& out) {
    Service s;
    if (!TryGet(&Engine::TypeOf<T>(), s)) {
      out.reset();
      return false;
    }
    out = std::static_pointer_cast<T>(s.object);
    return true;
  }
  template <typename T>
  bool IsRegistered() {
    return IsRegistered(&Engine::TypeOf<T>());
  }
};

class IServiceLocatorCallbacks {
 public:
  virtual ~IServiceLocatorCallbacks() = default;
  virtual Engine::Event<const Engine::TypeInfo*, const Service&>& onRegistered() = 0;
  virtual Engine::Event<const Engine::TypeInfo*, const Service&>& onUnregistered() = 0;
};

class IUnregisterableServiceLocator {
 public:
  virtual ~IUnregisterableServiceLocator() = default;
  virtual bool Unregister(const Engine::TypeInfo* type) = 0;
  template <typename T>
  bool Unregister() {
    return Unregister(&Engine::TypeOf<T>());
  }
};

class IServiceScope {
 public:
  virtual ~IServiceScope() = default;
  virtual std::shared_ptr<IServiceLocator> Locator() const = 0;
};

class ServiceLocator : public IServiceLocator {
 public:
  using IServiceLocator::Get;
  using IServiceLocator::IsRegistered;
  using IServiceLocator::Register;
  using IServiceLocator::TryGet;

  void Register(const Engine::TypeInfo* type, Service service) override;
  Service Get(const Engine::TypeInfo* type) override;
  bool TryGet(const Engine::TypeInfo* type, Service& service) override;
  bool IsRegistered(const Engine::TypeInfo* type) override;

  // Every stored service once, from a copy taken when enumeration starts.
  std::vector<Service> GetEnumerator() const;

 protected:
  virtual void OnRegistered(const Engine::TypeInfo* type, const Service& service);
  bool RemoveEntry(const Engine::TypeInfo* type, Service& removed);

 private:
  mutable std::shared_mutex mutex_;
  std::unordered_map<const Engine::TypeInfo*, Service> services_;
};

class DynamicServiceLocator : public ServiceLocator,
                              public IUnregisterableServiceLocator,
                              public IServiceLocatorCallbacks {
 public:
  using IUnregisterableServiceLocator::Unregister;

  bool Unregister(const Engine::TypeInfo* type) override;
  Engine::Event<const Engine::TypeInfo*, const Service&>& onRegistered() override { return onRegistered_; }
  Engine::Event<const Engine::TypeInfo*, const Service&>& onUnregistered() override { return onUnregistered_; }

 protected:
  void OnRegistered(const Engine::TypeInfo* type, const Service& service) override;

 private:
  Engine::Event<const Engine::TypeInfo*, const Service&> onRegistered_;
  Engine::Event<const Engine::TypeInfo*, const Service&> onUnregistered_;
};

// A plain object that owns a locator and fills it once. C++ cannot call the
// subclass's Configure from the base constructor, so scopes are made through
// Make, which constructs and then configures.
class ServiceScopeBase : public IServiceScope {
 public:
  std::shared_ptr<IServiceLocator> Locator() const override { return locator_; }

  template <typename T, typename... A>
  static std::shared_ptr<T> Make(std::shared_ptr<IServiceLocator> locator, A&&... args) {
    auto scope = std::make_shared<T>(std::forward<A>(args)...);
    scope->locator_ = locator ? std::move(locator) : std::make_shared<ServiceLocator>();
    scope->Configure(*scope->locator_);
    return scope;
  }

 protected:
  virtual void Configure(IServiceLocator& locator) = 0;

 private:
  std::shared_ptr<IServiceLocator> locator_;
};

}  // namespace Tarnwick::Core::Runtime::ServiceLocatorPattern

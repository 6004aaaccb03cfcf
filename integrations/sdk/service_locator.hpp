#pragma once
// The SDK's dependency container: bindings by type, each with a resolve
// strategy (an instance, a getter, one lazily created object or a new object
// per resolve), and installers that fill it in priority order.
//
//   locator.Bind<ILogger>().FromInstance(logger);
//   locator.Bind<IModulesInitializer>().AsSingleton<ModulesInitializer>(true);
//   Ptr<ILogger> logger = locator.Resolve<ILogger>();   // none when unbound
//
// A resolved object is a Ptr: plain services are shared, engine components
// are held by handle and read as none once destroyed. The first binding of a
// type stays; a second Bind is logged and its strategy call has no effect.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/object.hpp"
#include "integrations/sdk/type_name.hpp"

namespace VelmoraSDK::Module::Core {

class IServiceLocator;
class IServiceInstaller;

// A resolved service: shared ownership for plain objects, a handle for
// engine objects (components), so the container never keeps a destroyed one.
template <typename T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(std::shared_ptr<T> shared) : keep_(shared), raw_(shared.get()) {}  // NOLINT: implicit like a shared pointer
  // An engine object (or a plain object that outlives every use).
  static Ptr FromRaw(T* raw) {
    Ptr p;
    p.raw_ = raw;
    if constexpr (std::is_polymorphic_v<T>) {
      if (auto* object = dynamic_cast<Engine::Object*>(raw)) p.object_ = Engine::Ref<Engine::Object>(object);
    }
    return p;
  }
  // A part of an engine object (a settings section inside an asset): none once the object is destroyed.
  static Ptr Into(Engine::Object* owner, T* part) {
    Ptr p;
    if (!owner || !part) return p;
    p.object_ = Engine::Ref<Engine::Object>(owner);
    p.raw_ = part;
    return p;
  }
  // The same owner seen as another type (an adjusted pointer into it).
  template <typename U>
  Ptr(const Ptr<U>& other, T* adjusted) : keep_(other.keep_), object_(other.object_), raw_(adjusted) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ptr(const Ptr<U>& other) : keep_(other.keep_), object_(other.object_), raw_(other.raw_) {}  // NOLINT

  T* get() const {
    if (object_.IsSet() && !object_) return nullptr;
    return raw_;
  }
  T* operator->() const { return get(); }
  std::add_lvalue_reference_t<T> operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ptr& a, const Ptr& b) { return a.get() == b.get(); }

 private:
  template <typename U>
  friend class Ptr;
  std::shared_ptr<void> keep_;
  Engine::Ref<Engine::Object> object_;
  T* raw_ = nullptr;
};

// Implemented by services made by the container; called once right after
// creation, before the service is returned.
class IResolvable {
 public:
  virtual ~IResolvable() = default;
  virtual void ResolveDependencies(IServiceLocator& serviceLocator) = 0;
};

template <typename T>
class IResolveStrategy {
 public:
  virtual ~IResolveStrategy() = default;
  virtual Ptr<T> Resolve(IServiceLocator& serviceLocator) = 0;
};

namespace detail {
template <typename TImpl>
std::shared_ptr<TImpl> Create(IServiceLocator& serviceLocator) {
  auto made = std::make_shared<TImpl>();
  if constexpr (std::is_base_of_v<IResolvable, TImpl>) static_cast<IResolvable&>(*made).ResolveDependencies(serviceLocator);
  return made;
}
}  // namespace detail

template <typename T>
class InstanceResolveStrategy final : public IResolveStrategy<T> {
 public:
  explicit InstanceResolveStrategy(Ptr<T> instance) : _instance(std::move(instance)) {}
  Ptr<T> Resolve(IServiceLocator&) override { return _instance; }

 private:
  Ptr<T> _instance;
};

template <typename T>
class MethodResolveStrategy final : public IResolveStrategy<T> {
 public:
  explicit MethodResolveStrategy(std::function<Ptr<T>()> getter) : _getter(std::move(getter)) {}
  Ptr<T> Resolve(IServiceLocator&) override { return _getter ? _getter() : Ptr<T>(); }

 private:
  std::function<Ptr<T>()> _getter;
};

template <typename T, typename TImpl>
class SingletonResolveStrategy final : public IResolveStrategy<T> {
 public:
  Ptr<T> Resolve(IServiceLocator& serviceLocator) override {
    if (!_isInitialised) {
      _isInitialised = true;
      _singleton = std::shared_ptr<T>(detail::Create<TImpl>(serviceLocator));
    }
    return _singleton;
  }

 private:
  Ptr<T> _singleton;
  bool _isInitialised = false;
};

template <typename T, typename TImpl>
class TransientResolveStrategy final : public IResolveStrategy<T> {
 public:
  Ptr<T> Resolve(IServiceLocator& serviceLocator) override {
    return std::shared_ptr<T>(detail::Create<TImpl>(serviceLocator));
  }
};

// The untyped side of a binding, for lookups across bound types.
class BindInfoBase {
 public:
  virtual ~BindInfoBase() = default;
  // Throws a null pointer of the bound type: a handler for a base type
  // catches it exactly when the bound type derives from that base. This tells
  // "bound type is T or derives from it" apart without creating anything.
  [[noreturn]] virtual void ThrowBoundTypeNull() const = 0;
  // Resolves, fills `owner` and throws the resolved pointer (null when none),
  // so that the catching handler receives it converted to its own type.
  [[noreturn]] virtual void ThrowResolved(Ptr<void>& owner) = 0;
};

// A binding of T; each strategy call replaces the strategy and returns the binding.
template <typename T>
class BindInfo final : public BindInfoBase {
 public:
  BindInfo(IServiceLocator* serviceLocator, bool detached) : _serviceLocator(serviceLocator), _detached(detached) {}

  template <typename TImpl>
  BindInfo& AsSingleton(bool lazyInitiate) {
    static_assert(std::is_base_of_v<T, TImpl> || std::is_same_v<T, TImpl>);
    if (_detached) return *this;
    _strategy = std::make_unique<SingletonResolveStrategy<T, TImpl>>();
    if (!lazyInitiate) Resolve();
    return *this;
  }
  template <typename TImpl>
  BindInfo& AsTransient() {
    static_assert(std::is_base_of_v<T, TImpl> || std::is_same_v<T, TImpl>);
    if (_detached) return *this;
    _strategy = std::make_unique<TransientResolveStrategy<T, TImpl>>();
    return *this;
  }
  BindInfo& FromMethod(std::function<Ptr<T>()> getter) {
    if (_detached) return *this;
    _strategy = std::make_unique<MethodResolveStrategy<T>>(std::move(getter));
    return *this;
  }
  BindInfo& FromInstance(Ptr<T> instance) {
    if (_detached) return *this;
    _strategy = std::make_unique<InstanceResolveStrategy<T>>(std::move(instance));
    return *this;
  }
  BindInfo& FromInstance(std::shared_ptr<T> instance) { return FromInstance(Ptr<T>(std::move(instance))); }
  // An engine object (a component); the binding reads none once it is destroyed.
  BindInfo& FromInstance(T* instance) { return FromInstance(Ptr<T>::FromRaw(instance)); }

  Ptr<T> Resolve();

  [[noreturn]] void ThrowBoundTypeNull() const override { throw static_cast<T*>(nullptr); }
  [[noreturn]] void ThrowResolved(Ptr<void>& owner) override {
    Ptr<T> resolved = Resolve();
    owner = Ptr<void>(resolved, static_cast<void*>(nullptr));
    throw resolved.get();
  }

 private:
  IServiceLocator* _serviceLocator;
  bool _detached;
  bool _resolving = false;
  std::unique_ptr<IResolveStrategy<T>> _strategy;
};

template <typename T>
using IBindInfo = BindInfo<T>;

class IServiceLocator {
 public:
  virtual ~IServiceLocator() = default;

  template <typename T>
  IBindInfo<T>& Bind() {
    if (BindInfoBase* existing = Find(typeid(T))) {
      (void)existing;
      LogAlreadyBound(TypeName<T>());
      auto detached = std::make_unique<BindInfo<T>>(this, true);
      BindInfo<T>& ref = *detached;
      KeepDetached(std::move(detached));
      return ref;
    }
    auto info = std::make_unique<BindInfo<T>>(this, false);
    BindInfo<T>& ref = *info;
    Store(typeid(T), std::move(info));
    return ref;
  }

  template <typename T>
  bool UnBind() {
    return Remove(typeid(T));
  }

  // The object bound to exactly T; none when T is unbound.
  template <typename T>
  Ptr<T> Resolve() {
    auto* info = static_cast<BindInfo<T>*>(Find(typeid(T)));
    return info ? info->Resolve() : Ptr<T>();
  }

  // The first binding whose bound type is T or derives from it.
  template <typename T>
  Ptr<T> ResolveInterface() {
    for (BindInfoBase* info : Bindings())
      if (BoundTypeDerivesFrom<T>(*info)) return ResolveAs<T>(*info);
    return {};
  }

  // Every such binding, resolved, in binding order (those resolving to none left out).
  template <typename T>
  std::vector<Ptr<T>> ResolveMany() {
    std::vector<Ptr<T>> out;
    for (BindInfoBase* info : Bindings())
      if (BoundTypeDerivesFrom<T>(*info))
        if (Ptr<T> p = ResolveAs<T>(*info)) out.push_back(std::move(p));
    return out;
  }

  virtual void AddInstaller(std::shared_ptr<IServiceInstaller> installer) = 0;

  template <typename T>
  bool RemoveInstaller() {
    return RemoveInstallerOf(typeid(T));
  }

 protected:
  virtual BindInfoBase* Find(const std::type_info& type) = 0;
  virtual void Store(const std::type_info& type, std::unique_ptr<BindInfoBase> info) = 0;
  virtual void KeepDetached(std::unique_ptr<BindInfoBase> info) = 0;
  virtual bool Remove(const std::type_info& type) = 0;
  virtual std::vector<BindInfoBase*> Bindings() = 0;
  virtual bool RemoveInstallerOf(const std::type_info& type) = 0;
  virtual void LogAlreadyBound(const std::string& typeName) = 0;

 private:
  template <typename T>
  friend class BindInfo;
  virtual void LogResolveCycle(const std::string& typeName) = 0;

  template <typename T>
  static bool BoundTypeDerivesFrom(const BindInfoBase& info) {
    try {
      info.ThrowBoundTypeNull();
    } catch (T*) {
      return true;
    } catch (...) {
    }
    return false;
  }
  template <typename T>
  static Ptr<T> ResolveAs(BindInfoBase& info) {
    Ptr<void> owner;
    try {
      info.ThrowResolved(owner);
    } catch (T* adjusted) {
      return adjusted ? Ptr<T>(owner, adjusted) : Ptr<T>();
    } catch (...) {
    }
    return {};
  }
};

template <typename T>
Ptr<T> BindInfo<T>::Resolve() {
  if (!_strategy) return {};
  if (_resolving) {
    // A service that needs itself while it is being made.
    _serviceLocator->LogResolveCycle(TypeName<T>());
    return {};
  }
  _resolving = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{_resolving};
  return _strategy->Resolve(*_serviceLocator);
}

enum class InstallerPriority {
  Instant = 0,
  ModulesInitializer = 1,
  Module = 2,
  Service = 3,
  AnalyticsService = 4,
  AdvertisingService = 5,
  Default = 6,
};

class IServiceInstaller {
 public:
  virtual ~IServiceInstaller() = default;
  virtual InstallerPriority Priority() const = 0;
  virtual void Install(IServiceLocator& serviceLocator) = 0;
};

class InstallerInfo {
 public:
  explicit InstallerInfo(std::shared_ptr<IServiceInstaller> installer)
      : Installer(std::move(installer)), Priority(Installer->Priority()) {}
  // Runs the installer once; a second call does nothing.
  void Install(IServiceLocator& serviceLocator);

  std::shared_ptr<IServiceInstaller> Installer;
  bool IsInstalled = false;
  InstallerPriority Priority;
};

class ServiceLocator final : public IServiceLocator {
 public:
  ServiceLocator() = default;
  ServiceLocator(const ServiceLocator&) = delete;
  ServiceLocator& operator=(const ServiceLocator&) = delete;

  void AddInstaller(std::shared_ptr<IServiceInstaller> installer) override;
  // Installs the waiting installers by ascending priority; equal priorities
  // keep the order they were added in. Installers added meanwhile wait.
  void ProcessInstallers();
  // Clears the bindings only.
  void Dispose();

  bool IsInstallerAdded(const std::type_info& type) const;

 protected:
  BindInfoBase* Find(const std::type_info& type) override;
  void Store(const std::type_info& type, std::unique_ptr<BindInfoBase> info) override;
  void KeepDetached(std::unique_ptr<BindInfoBase> info) override;
  bool Remove(const std::type_info& type) override;
  std::vector<BindInfoBase*> Bindings() override;
  bool RemoveInstallerOf(const std::type_info& type) override;
  void LogAlreadyBound(const std::string& typeName) override;

 private:
  void LogResolveCycle(const std::string& typeName) override;

  struct Binding {
    std::type_index type;
    std::unique_ptr<BindInfoBase> info;
  };
  std::vector<Binding> _dependencies;  // in binding order
  std::vector<std::unique_ptr<BindInfoBase>> _detached;
  struct InstallerEntry {
    std::type_index type;
    std::unique_ptr<InstallerInfo> info;
  };
  std::vector<InstallerEntry> _serviceInstallers;  // in the order added
};

}  // namespace VelmoraSDK::Module::Core

#pragma once
// Modules: an owner component finds every module component on its object and
// below (inactive ones included) and initialises them in three passes: Init
// with the owner, LateInit, and one frame later DelayedInit.

#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/errors.hpp"
#include "framework/core/coroutine_ext.hpp"

namespace Tarnwick::Common::Runtime {

class IModule {
 public:
  virtual ~IModule() = default;
  virtual void LateInit() = 0;
  virtual void DelayedInit() = 0;
};

template <typename OwnerType>
class IModuleOf : public IModule {
 public:
  virtual OwnerType* Owner() const = 0;
  virtual void Init(OwnerType* owner) = 0;
};

template <typename OwnerType>
class ModulesContainer;

template <typename OwnerType>
class IModulesOwner {
 public:
  virtual ~IModulesOwner() = default;
  virtual ModulesContainer<OwnerType>& Modules() = 0;
  virtual void RegisterModule(IModuleOf<OwnerType>* module) = 0;
  // Valid until the next query.
  virtual const std::vector<IModuleOf<OwnerType>*>& FindAllModules() = 0;
};

// Stores no modules: every query asks the owner afresh.
template <typename OwnerType>
class ModulesContainer {
 public:
  explicit ModulesContainer(IModulesOwner<OwnerType>* owner) : _owner(owner) {}

  const std::vector<IModuleOf<OwnerType>*>& EnumerateAll() const { return _owner->FindAllModules(); }
  auto begin() const { return EnumerateAll().begin(); }
  auto end() const { return EnumerateAll().end(); }

  template <typename T>
  T* Get() const {
    for (auto* m : EnumerateAll())
      if (auto* t = dynamic_cast<T*>(m)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    for (auto* m : EnumerateAll())
      if (auto* t = dynamic_cast<T*>(m)) out.push_back(t);
    return out;
  }
  template <typename T>
  bool TryGet(T*& out) const {
    out = Get<T>();
    return out != nullptr;
  }

 private:
  IModulesOwner<OwnerType>* _owner;
};

// OwnerType is the concrete owner class.
template <typename OwnerType>
class ModulesOwnerBehaviour : public Engine::Component, public IModulesOwner<OwnerType> {
 public:
  ModulesContainer<OwnerType>& Modules() override { return *modules_; }

  template <typename T>
  T* AddNewModule() {
    T* module = gameObject()->template AddComponent<T>();
    RegisterModule(module);
    return module;
  }

  void RegisterModule(IModuleOf<OwnerType>* module) override {
    const ModuleRef ref = RefOf(module);
    module->Init(static_cast<OwnerType*>(this));
    module->LateInit();
    Core::Runtime::CoroutineExt::WaitForFrame(*this, [ref] {
      if (IModuleOf<OwnerType>* alive = Resolve(ref)) alive->DelayedInit();
    });
  }

  const std::vector<IModuleOf<OwnerType>*>& FindAllModules() override {
    _modulesQueryCache.clear();
    gameObject()->GetComponentsInChildren(_modulesQueryCache, true);
    return _modulesQueryCache;
  }

  void Awake() override { modules_ = std::make_unique<ModulesContainer<OwnerType>>(this); }

  void Start() override {
    // A module that fails in a pass stops that pass and the later ones. The
    // snapshot holds handles: a module destroyed before a pass is skipped.
    auto snapshot = std::make_shared<std::vector<ModuleRef>>();
    for (auto* m : Modules().EnumerateAll()) snapshot->push_back(RefOf(m));
    for (const ModuleRef& ref : *snapshot)
      if (auto* m = Resolve(ref)) m->Init(static_cast<OwnerType*>(this));
    for (const ModuleRef& ref : *snapshot)
      if (auto* m = Resolve(ref)) m->LateInit();
    Core::Runtime::CoroutineExt::WaitForFrame(*this, [snapshot] {
      for (const ModuleRef& ref : *snapshot)
        if (auto* m = Resolve(ref)) m->DelayedInit();
    });
  }

 private:
  // Modules are components; across frames they are held by handle.
  using ModuleRef = Engine::Ref<Engine::Component>;
  static ModuleRef RefOf(IModuleOf<OwnerType>* module) {
    auto* component = dynamic_cast<Engine::Component*>(module);
    if (!component) throw Engine::ArgumentError("A module must be a component");
    return ModuleRef(component);
  }
  static IModuleOf<OwnerType>* Resolve(const ModuleRef& ref) { return dynamic_cast<IModuleOf<OwnerType>*>(ref.Get()); }

  std::unique_ptr<ModulesContainer<OwnerType>> modules_;
  std::vector<IModuleOf<OwnerType>*> _modulesQueryCache;
};

template <typename OwnerType>
class ModuleBehaviour : public Engine::Component, public IModuleOf<OwnerType> {
 public:
  // None once the owner is destroyed.
  OwnerType* Owner() const override { return owner_.Get(); }
  void Init(OwnerType* owner) override {
    owner_ = owner;
    Init();
  }
  virtual void Init() = 0;
  void LateInit() override {}
  void DelayedInit() override {}

 private:
  Engine::Ref<OwnerType> owner_;
};

// Keeps one live component of class T in a static property.
template <typename T>
class MonoSingleton : public Engine::Component {
 public:
  bool persistent = false;

  static T* instance() { return instance_.Get(); }
  static bool IsOnScene() { return instance_.Get() != nullptr; }

  void Awake() override { AwakeSingleton(); }
  void OnDestroy() override { DestroySingleton(); }

 protected:
  // False when another instance lives: this one's object is destroyed.
  bool AwakeSingleton() {
    if (instance_.Get()) {
      Engine::Destroy(gameObject());
      return false;
    }
    instance_ = Engine::Ref<T>(static_cast<T*>(this));
    if (persistent) Engine::DontDestroyOnLoad(gameObject());
    return true;
  }
  bool DestroySingleton() {
    // The handle reads none once this is destroyed, so compare identities.
    if (instance_.IsSet() && instance_.rawIndex() == slotIndex() && instance_.rawGeneration() == slotGeneration()) {
      instance_.Reset();
      return true;
    }
    return false;
  }

 private:
  inline static Engine::Ref<T> instance_;
};

}  // namespace Tarnwick::Common::Runtime

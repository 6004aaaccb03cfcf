#pragma once
// Tween modules turn a tween's progress into changes of targets. Every
// concrete module class T derives from TweenModule<T> and has its own pool.
//
// Ownership: a module taken from a factory (Get, GetInstance, Copy,
// CopyPooled) belongs to the caller until it is added to a tween; from then on
// the tween owns it and its release calls Dispose(), which returns the module
// to its pool. A module must not be used after Dispose().
//
// Inside module classes name the tween class as Runtime::Tween: the Tween()
// accessor hides the class name there.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/errors.hpp"
#include "engine/type_info.hpp"

namespace Tarnwick::Tweening::Runtime {

class Tween;

class ITweenModule {
 public:
  virtual ~ITweenModule() = default;

  virtual bool RelativeValues() const = 0;
  // Remembers the tween and captures the start values.
  virtual void Activate(Runtime::Tween& tween) = 0;
  virtual void OnUpdate(float tweenProgress) = 0;
  virtual void OnLoopCompleted() = 0;
  // A field-by-field copy, not taken from the pool.
  virtual ITweenModule* Copy() const = 0;
  // A pooled module with this module's settings and no captured state.
  virtual ITweenModule* CopyPooled() const = 0;
  // Back to the pool.
  virtual void Dispose() = 0;
  // The module's own class, for authored module lists and blackboard bindings.
  virtual const Engine::TypeInfo& GetType() const = 0;
};

// The registry record of ITweenModule itself, "Tarnwick.Tweening.Runtime.ITweenModule".
// Only the exact type matches, so that unregistered module classes get a record
// of their own rather than the interface's.
const Engine::TypeInfo& ITweenModuleType();
template <typename T>
  requires std::is_same_v<T, ITweenModule>
const Engine::TypeInfo& EngineTypeOf(T*) {
  return ITweenModuleType();
}

class ITweenModulePool {
 public:
  virtual ~ITweenModulePool() = default;
  virtual int CountAll() const = 0;
  virtual int CountActive() const = 0;
  virtual int CountInactive() const = 0;
};

// T is the concrete module class itself; it must be default-constructible
// and copy-constructible.
template <typename T>
class TweenModule : public ITweenModule {
 public:
  // One pool per module class. A released module gets the settings of a new
  // module back (CopyValuesTo from a default module); releasing a module that
  // is already in the pool throws InvalidOperationError; the pool keeps at most
  // 10000 modules and deletes the ones released beyond that.
  class ModulePool final : public ITweenModulePool {
   public:
    static constexpr int kDefaultCapacity = 10;
    static constexpr int kMaxSize = 10000;

    ModulePool() : _default(std::make_unique<T>()) { _stack.reserve(kDefaultCapacity); }
    ModulePool(const ModulePool&) = delete;
    ModulePool& operator=(const ModulePool&) = delete;

    // The most recently released module, or a new one.
    T* Get() {
      if (_stack.empty()) {
        ++_countAll;
        return new T();
      }
      T* module = _stack.back();
      _stack.pop_back();
      module->_inPool = false;
      return module;
    }

    void Release(T* module) {
      if (module->_inPool)
        throw Engine::InvalidOperationError("Trying to release an object that has already been released to the pool.");
      _default->CopyValuesTo(*module);
      if (static_cast<int>(_stack.size()) < kMaxSize) {
        module->_inPool = true;
        _stack.push_back(module);
      } else {
        --_countAll;
        delete module;
      }
    }

    int CountAll() const override { return _countAll; }
    int CountActive() const override { return _countAll - CountInactive(); }
    int CountInactive() const override { return static_cast<int>(_stack.size()); }

   private:
    std::unique_ptr<T> _default;
    std::vector<T*> _stack;
    int _countAll = 0;
  };

  TweenModule() = default;
  TweenModule(const TweenModule& other) : ITweenModule(), _tween(other._tween) {}
  TweenModule& operator=(const TweenModule& other) {
    _tween = other._tween;
    return *this;
  }

  // The pool lives for the whole process (never destroyed, so that modules
  // released during static destruction still find it).
  static ModulePool& Pool() {
    static ModulePool* pool = new ModulePool();
    return *pool;
  }
  static T* GetInstance() { return Pool().Get(); }
  static void ReleaseInstance(T* module) { Pool().Release(module); }

  // The tween that last activated the module; none after release.
  Runtime::Tween* Tween() const { return _tween; }

  void Activate(Runtime::Tween& tween) override {
    _tween = &tween;
    Activate();
  }
  ITweenModule* Copy() const override { return new T(static_cast<const T&>(*this)); }
  ITweenModule* CopyPooled() const override {
    T* module = GetInstance();
    CopyValuesTo(*module);
    return module;
  }
  void OnLoopCompleted() override {}
  const Engine::TypeInfo& GetType() const override { return Engine::TypeOf<T>(); }
  void Dispose() override {
    _tween = nullptr;
    ReleaseInstance(static_cast<T*>(this));
  }

  // Captures the start values.
  virtual void Activate() = 0;
  // Copies the module's settings, not its captured state.
  virtual void CopyValuesTo(T& to) const = 0;

 private:
  Runtime::Tween* _tween = nullptr;
  bool _inPool = false;
};

}  // namespace Tarnwick::Tweening::Runtime

/*
 * Joins a counting store of references to the lifecycle of engine objects. Get and Release go
 * through underlyingPool, which calls back into the private CreateElement, GetElement,
 * ReleaseElement and DestroyElement; these notify the element and call the virtual hooks that
 * derived pools override. Creation calls its hook first, since there is nothing to notify before
 * it, while the other three notify first and then call theirs. PooledObject is the scoped way to
 * hold an element: it pairs one Get with one Release, and corrects the count if the element was
 * destroyed meanwhile.
 */
#pragma once
// A pool of engine objects over the generic ObjectPool, with notifications
// for elements that implement IPoolElement (when the configuration supports
// them). Pools are plain objects owned by whoever creates them.

#include <cstdint>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "framework/pooling/object_copy.hpp"
#include "framework/pooling/object_pool.hpp"
#include "framework/pooling/pool_config.hpp"
#include "framework/pooling/pool_element.hpp"

namespace Tarnwick::Pooling::Runtime {

template <typename T>
class EngineObjectPool;

// Releases its element into its pool when disposed or destroyed. Move-only.
template <typename T>
class PooledObject {
 public:
  PooledObject() = default;
  PooledObject(EngineObjectPool<T>* pool, T* element) : pool_(pool), element_(element) {}
  // The source is left without pool or element, so only one of the two handles releases the
  // element.
  PooledObject(PooledObject&& other) noexcept
      : pool_(std::exchange(other.pool_, PoolLink())), element_(std::exchange(other.element_, {})) {}
  PooledObject& operator=(PooledObject&& other) noexcept {
    // The element held so far goes back before the other's is taken over; the self check keeps a
    // self-move from releasing it.
    if (this != &other) {
      Dispose();
      pool_ = std::exchange(other.pool_, PoolLink());
      element_ = std::exchange(other.element_, {});
    }
    return *this;
  }
  PooledObject(const PooledObject&) = delete;
  PooledObject& operator=(const PooledObject&) = delete;
  ~PooledObject() {
    // Destructors are noexcept, so an exception from a release callback would end the program if
    // it left here; it is logged instead.
    try {
      Dispose();
    } catch (...) {
      Engine::Debug::LogCurrentException();
    }
  }

  T* Get() const { return element_.Get(); }

  // Nothing when already disposed or when the pool is gone.
  void Dispose() {
    // Both members are emptied before anything is released, so a second Dispose, even one made
    // from a release callback, finds nothing to do.
    IPool* pool = std::exchange(pool_, PoolLink()).Get();
    Engine::Ref<T> element = std::exchange(element_, {});
    // IsSet tells a handle that never had an element from one whose element has died: the latter
    // is still set although Get returns null, and it must leave the count.
    if (!pool || !element.IsSet()) return;
    auto* typed = static_cast<EngineObjectPool<T>*>(pool);
    if (T* e = element.Get()) typed->Release(e);
    else typed->underlyingPool.ForgetActive(1);  // destroyed while it was out
  }

 private:
  PoolLink pool_;
  Engine::Ref<T> element_;
};

template <typename T>
class EngineObjectPool : public IPool {
  static_assert(std::is_base_of_v<Engine::Object, T>, "pooled elements are engine objects");

 public:
  // The callbacks capture this and reach the virtual hooks only when the pool is used. The store's
  // constructor calls none of them, so a derived class is complete by the time its overrides run.
  // The last callback lets the store skip references whose object has died.
  EngineObjectPool(T* source, const PoolConfig& config)
      : objectSource(source),
        underlyingPool([this] { return CreateElement(); }, [this](const Engine::Ref<T>& e) { GetElement(e); },
                       [this](const Engine::Ref<T>& e) { ReleaseElement(e); },
                       [this](const Engine::Ref<T>& e) { DestroyElement(e); }, config.collectionCheck,
                       config.defaultCapacity, config.maxSize,
                       [](const Engine::Ref<T>& e) { return static_cast<bool>(e); }),
        _abstractionSupport(config.abstractionSupport) {}
  explicit EngineObjectPool(T* source) : EngineObjectPool(source, PoolConfig::Default()) {}
  ~EngineObjectPool() override = default;

  // An element that is not a T raises InvalidCastError.
  void Release(IPoolElement& element) override {
    // The interface need not be a base of T, so the cast goes through the element's dynamic type.
    T* typed = dynamic_cast<T*>(&element);
    if (!typed) {
      const auto* object = dynamic_cast<const Engine::Object*>(&element);
      const std::string from = object ? object->GetType().fullName : Engine::DotName(Engine::DemangledName(typeid(element)));
      throw Engine::InvalidCastError(
          fmt::format("Unable to cast object of type '{0}' to type '{1}'.", from, Engine::TypeOf<T>().fullName));
    }
    Release(typed);
  }

  // A destroyed element is not taken back; it only leaves the count.
  virtual void Release(T* element) {
    if (!element) throw Engine::ArgumentNullError("element");
    if (!Engine::IsAlive(element)) {
      // With 3 created and 1 inactive, 2 are active; forgetting one leaves 2 in all and 1 active,
      // without running a release callback or hook.
      underlyingPool.ForgetActive(1);
      return;
    }
    underlyingPool.Release(Engine::Ref<T>(element));
  }

 protected:
  // A copy of objectSource.
  virtual T* CreateObject() { return detail::CopyOf<T>(objectSource.Get()); }
  virtual void OnGetObject(T* /*element*/) {}
  virtual void OnReleaseObject(T* /*element*/) {}
  virtual void DestroyObject(T* element) { Engine::Destroy(element); }

 public:
  virtual std::int32_t CountInactive() const { return underlyingPool.CountInactive(); }
  virtual T* Get() { return underlyingPool.Get().Get(); }
  virtual PooledObject<T> Get(T*& element) {
    // Goes through the virtual Get, so an override also serves this form.
    element = Get();
    return PooledObject<T>(this, element);
  }
  virtual void Clear() { underlyingPool.Clear(); }

  std::int32_t CountAll() const { return underlyingPool.CountAll(); }
  std::int32_t CountActive() const { return underlyingPool.CountActive(); }

  // Releases each element in sequence order.
  template <std::ranges::input_range R>
    requires std::convertible_to<std::ranges::range_reference_t<const R&>, T*>
  void Release(const R& elements) {
    // Calls the virtual Release for each element, so overrides apply. An exception stops the loop,
    // and the elements before it stay released.
    for (T* element : elements) Release(element);
  }

  virtual std::string ToString() const {
    return "Tarnwick.Pooling.Runtime.EngineObjectPool`1[" + Engine::TypeOf<T>().fullName + "]";
  }

  Engine::Ref<T> objectSource;

 protected:
  friend class PooledObject<T>;

  IPoolElement* AsPoolElement(T* element) const {
    return _abstractionSupport ? dynamic_cast<IPoolElement*>(element) : nullptr;
  }

  ObjectPool<Engine::Ref<T>> underlyingPool;
  bool _abstractionSupport;

 private:
  Engine::Ref<T> CreateElement() {
    T* element = CreateObject();
    // Thrown before the store counts the element, so a failed creation leaves CountAll unchanged.
    if (!element) throw Engine::NullReferenceError("The pool created no element.");
    if (IPoolElement* e = AsPoolElement(element)) {
      // The pool is set first so that OnCreateInPool can already use it.
      e->SetPool(this);
      e->OnCreateInPool();
    }
    return Engine::Ref<T>(element);
  }
  void GetElement(const Engine::Ref<T>& ref) {
    T* element = ref.Get();
    if (!element) return;
    if (IPoolElement* e = AsPoolElement(element)) e->OnGetInPool();
    OnGetObject(element);
  }
  void ReleaseElement(const Engine::Ref<T>& ref) {
    T* element = ref.Get();
    if (!element) return;
    if (IPoolElement* e = AsPoolElement(element)) {
      // Set again on release, so the element points to the pool that is taking it in, whichever
      // pool it was given before.
      e->SetPool(this);
      e->OnReleaseInPool();
    }
    OnReleaseObject(element);
  }
  void DestroyElement(const Engine::Ref<T>& ref) {
    T* element = ref.Get();
    if (!element) return;
    // Notified while the object still exists; DestroyObject may end it.
    if (IPoolElement* e = AsPoolElement(element)) e->OnDestroyInPool();
    DestroyObject(element);
  }
};

}  // namespace Tarnwick::Pooling::Runtime

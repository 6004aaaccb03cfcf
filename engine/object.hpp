#pragma once
// The base of every engine object, and weak handles to objects.
//
// Objects live in a slot table. A Ref<T> holds (slot, generation) and reads
// as none as soon as the object is destroyed: Destroy bumps the slot's
// generation at once, while the teardown itself waits for the end of the frame.

#include <atomic>
#include <cstdint>
#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Engine {

struct TypeInfo;
class Object;

namespace detail {

struct ObjectSlot {
  std::atomic<Object*> object{nullptr};
  std::atomic<std::uint32_t> generation{1};
};

// Slots live in fixed chunks that never move, so handles can be resolved
// while other slots are being added.
inline constexpr std::uint32_t kSlotChunkBits = 12;
inline constexpr std::uint32_t kSlotChunkSize = 1u << kSlotChunkBits;
inline constexpr std::uint32_t kSlotChunkCount = 4096;

extern std::atomic<ObjectSlot*> g_slotChunks[kSlotChunkCount];

inline Object* ResolveSlot(std::uint32_t index, std::uint32_t generation) {
  if (index == 0) return nullptr;
  ObjectSlot* chunk = g_slotChunks[index >> kSlotChunkBits].load(std::memory_order_acquire);
  if (!chunk) return nullptr;
  ObjectSlot& slot = chunk[index & (kSlotChunkSize - 1)];
  if (slot.generation.load(std::memory_order_acquire) != generation) return nullptr;
  return slot.object.load(std::memory_order_acquire);
}

// Dereferencing a handle that reads none: a clear error instead of a null access.
[[noreturn]] void ThrowDeadReference(const std::type_info& type, bool wasSet);

}  // namespace detail

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Unique for the life of the process, never reused.
  int GetInstanceID() const { return instanceId_; }

  // True from the moment Destroy was called.
  bool destroyed() const { return destroyed_; }
  // How many objects were destroyed so far: lets a cache know when to look for them.
  static std::uint64_t destroyedCount() { return destroyedCount_; }

  virtual const TypeInfo& GetType() const;
  static const TypeInfo& StaticType();

  std::uint32_t slotIndex() const { return slot_; }
  std::uint32_t slotGeneration() const { return generation_; }

  // What only the engine calls (marking an object destroyed): engine/internal/object.hpp.
  struct Internal;

 protected:
  Object();

 private:
  void MarkDestroyed();

  std::string name_;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  int instanceId_ = 0;
  bool destroyed_ = false;
  static inline std::uint64_t destroyedCount_ = 0;
};

// "Present and not destroyed".
inline bool IsAlive(const Object* object) { return object && !object->destroyed(); }

// A weak, generation-checked handle to an engine object.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: implicit like the engine's references
    if (object && !object->destroyed()) {
      index_ = object->slotIndex();
      generation_ = object->slotGeneration();
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {
    if (!other.Get()) { index_ = other.rawIndex(); generation_ = other.rawGeneration(); }
  }

  T* Get() const { return static_cast<T*>(detail::ResolveSlot(index_, generation_)); }
  // Throw NullReferenceError when the handle reads none (never set, or the
  // object was destroyed); test with Get() or bool first where none is expected.
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  explicit operator bool() const { return Get() != nullptr; }

  // Whether the handle was ever given an object (it may be destroyed by now).
  bool IsSet() const { return index_ != 0; }
  void Reset() { index_ = 0; generation_ = 0; }

  std::uint32_t rawIndex() const { return index_; }
  std::uint32_t rawGeneration() const { return generation_; }

  template <typename U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.Get() == b.Get();
  }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T& Checked() const {
    T* object = Get();
    if (!object) detail::ThrowDeadReference(typeid(T), IsSet());
    return *object;
  }

  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// Orders handles by what they were given, so that a set of them stays
// ordered after its objects are destroyed.
struct RefOrder {
  template <typename T>
  bool operator()(const Ref<T>& a, const Ref<T>& b) const {
    return a.rawIndex() != b.rawIndex() ? a.rawIndex() < b.rawIndex() : a.rawGeneration() < b.rawGeneration();
  }
};

// A Ref<Base> to a Ref<Derived>, none when the object is not a Derived.
template <typename To, typename From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace Engine

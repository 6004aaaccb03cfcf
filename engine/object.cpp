/*
 * Hands every engine object a slot and an instance id, and retires the slot in two stages. The
 * constructor publishes the object's address together with the slot's current generation.
 * MarkDestroyed raises that generation, so older handles stop resolving while the memory still
 * exists. The destructor then returns the slot for reuse. One mutex guards the allocator, while
 * handle lookups go through the atomics alone.
 */
#include "engine/object.hpp"

#include <mutex>
#include <vector>

#include "engine/errors.hpp"
#include "engine/type_builder.hpp"

namespace Engine {

namespace detail {
std::atomic<ObjectSlot*> g_slotChunks[kSlotChunkCount];

void ThrowDeadReference(const std::type_info& type, bool wasSet) {
  const std::string name = DotName(DemangledName(type));
  if (wasSet)
    throw NullReferenceError("The object of type '" + name +
                             "' has been destroyed but you are still trying to access it.");
  throw NullReferenceError("The reference to a " + name + " is not set to an object.");
}
}  // namespace detail

namespace {
struct SlotAllocator {
  std::mutex mutex;
  std::vector<std::uint32_t> free;
  std::uint32_t next = 1;  // slot 0 means "none"
  int nextInstanceId = 1;
};
SlotAllocator& Slots() {
  static SlotAllocator s;
  return s;
}

// Index 5000 falls in chunk 1, element 904. Chunks are created only under the allocator's mutex;
// MarkDestroyed calls in without it, but the constructor has already created that chunk.
detail::ObjectSlot& SlotAt(std::uint32_t index) {
  auto& chunkPtr = detail::g_slotChunks[index >> detail::kSlotChunkBits];
  detail::ObjectSlot* chunk = chunkPtr.load(std::memory_order_acquire);
  if (!chunk) {
    chunk = new detail::ObjectSlot[detail::kSlotChunkSize];  // lives for the process
    chunkPtr.store(chunk, std::memory_order_release);
  }
  return chunk[index & (detail::kSlotChunkSize - 1)];
}
}  // namespace

Object::Object() {
  auto& s = Slots();
  std::lock_guard lock(s.mutex);
  if (!s.free.empty()) {
    slot_ = s.free.back();
    s.free.pop_back();
  } else {
    // Tested before an index is taken: 4096 chunks of 4096 slots end at index 16,777,215.
    if ((s.next >> detail::kSlotChunkBits) >= detail::kSlotChunkCount) throw std::runtime_error("too many objects");
    slot_ = s.next++;
  }
  instanceId_ = s.nextInstanceId++;
  auto& slot = SlotAt(slot_);
  generation_ = slot.generation.load(std::memory_order_relaxed);
  slot.object.store(this, std::memory_order_release);
}

Object::~Object() {
  MarkDestroyed();
  auto& s = Slots();
  std::lock_guard lock(s.mutex);
  auto& slot = SlotAt(slot_);
  slot.object.store(nullptr, std::memory_order_release);
  s.free.push_back(slot_);
}

void Object::MarkDestroyed() {
  // The destructor calls this even for an object already marked, so the guard keeps the generation
  // and the count to one step per object.
  if (destroyed_) return;
  destroyed_ = true;
  ++destroyedCount_;
  SlotAt(slot_).generation.fetch_add(1, std::memory_order_acq_rel);
}

const TypeInfo& Object::GetType() const { return StaticType(); }

const TypeInfo& Object::StaticType() {
  static const TypeInfo& info = TypeBuilder<Object>("Engine.Object", "Engine").Build();
  return info;
}

}  // namespace Engine

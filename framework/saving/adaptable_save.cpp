/*
 * Holds save data as ordered key/value pairs with a hash index beside them, and keeps the defaults
 * declared for AdaptableClass records. pairs_ owns the data and its order; slots_ only maps hashes
 * to positions in it, so a change of keys or positions must be matched in the index. Load hands
 * the file's entries to Deserialize, which a derived save implements, or falls back to
 * LoadDefault. Defaults are registered from static initialisers and written into a record by
 * SetDefaultValue.
 */
#include "framework/saving/adaptable_save.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "engine/errors.hpp"
#include "framework/saving/save_serializer.hpp"
#include "framework/saving/save_system.hpp"

namespace Tarnwick::Saving::Runtime {

ENGINE_REGISTER(AdaptableSaveEntry, "Tarnwick.Saving.Runtime.AdaptableSave+Entry", "Tarnwick.Saving.Runtime",
                .Field("key", &AdaptableSaveEntry::key)
                .Field("value", &AdaptableSaveEntry::value))
ENGINE_REGISTER(AdaptableSave, "Tarnwick.Saving.Runtime.AdaptableSave", "Tarnwick.Saving.Runtime")
ENGINE_REGISTER(AdaptableClass, "Tarnwick.Saving.Runtime.AdaptableClass", "Tarnwick.Saving.Runtime")

// ---------------------------------------------------------------- RuntimeData

// Keys are short: eight bytes at a time, then every bit mixed into the low
// ones the index uses (keys alike but for their last characters, "entry_1" and
// "entry_2", differ only in a word's high bytes).
std::size_t AdaptableSave::RuntimeData::Hash(std::string_view key) {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
  // Seeding with the length tells apart keys whose padded tails match, such as a one-byte key and
  // the same byte followed by a zero byte.
  std::uint64_t hash = key.size() * kMul;
  std::size_t at = 0;
  for (; key.size() - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, key.data() + at, 8);
    hash = (hash ^ word) * kMul;
    // Multiplication carries differences only upwards, so the high half is folded back down before
    // the next word.
    hash ^= hash >> 32;
  }
  std::uint64_t tail = 0;
  // Up to seven bytes are left, and the rest of the word stays zero. "entry_1" has 7 bytes, so it
  // skips the loop and is hashed here alone.
  if (key.size() > at) std::memcpy(&tail, key.data() + at, key.size() - at);
  hash = (hash ^ tail) * kMul;
  hash ^= hash >> 32;
  hash *= 0xD6E8FEB86659FD93ull;
  hash ^= hash >> 32;
  return static_cast<std::size_t>(hash);
}

std::size_t AdaptableSave::RuntimeData::IndexOf(std::string_view key, std::size_t hash) const {
  if (slots_.empty()) return kNone;
  const std::size_t mask = slots_.size() - 1;
  // The size is a power of two, so the mask acts as a modulo: with 64 slots, hash 70 starts at
  // slot 6, and slot 63 is followed by slot 0. At most half the slots are taken, so a free one
  // ends the search for an absent key.
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const std::uint32_t slot = slots_[at];
    if (slot == 0) return kNone;
    if (pairs_[slot - 1].key == key) return slot - 1;
  }
}

void AdaptableSave::RuntimeData::Reserve(std::size_t count) {
  if (!MakeRoom(count)) return;
  for (std::size_t i = 0; i < pairs_.size(); ++i) Index(i, Hash(pairs_[i].key));
}

bool AdaptableSave::RuntimeData::MakeRoom(std::size_t count) {
  // Keeps the index at most half full: 32 pairs fit in 64 slots, while 33 need 66 and get 128. A
  // count of 0 needs no slots at all.
  if (2 * count <= slots_.size()) return false;
  std::size_t size = 64;
  while (size < 2 * count) size *= 2;
  // Every slot is wiped, so on true the caller must index its pairs again.
  slots_.assign(size, 0);
  return true;
}

void AdaptableSave::RuntimeData::RequireRoomFor(std::size_t count) {
  // A slot holds a pair's position plus one, and 0 marks it free.
  if (count > std::numeric_limits<std::uint32_t>::max() - 1) {
    throw Engine::InvalidOperationError("The save holds too many keys.");
  }
}

// Compares no keys: the caller must have ruled out a repeat and made room, as the loop stops only
// at a free slot.
void AdaptableSave::RuntimeData::Index(std::size_t pair, std::size_t hash) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  while (slots_[at] != 0) at = (at + 1) & mask;
  slots_[at] = static_cast<std::uint32_t>(pair + 1);
}

void AdaptableSave::RuntimeData::Reindex() {
  std::fill(slots_.begin(), slots_.end(), 0u);
  for (std::size_t i = 0; i < pairs_.size(); ++i) Index(i, Hash(pairs_[i].key));
}

const Engine::Value* AdaptableSave::RuntimeData::Find(std::string_view key) const {
  const std::size_t at = IndexOf(key, Hash(key));
  return at == kNone ? nullptr : &pairs_[at].value;
}

Engine::Value* AdaptableSave::RuntimeData::Find(std::string_view key) {
  const std::size_t at = IndexOf(key, Hash(key));
  return at == kNone ? nullptr : &pairs_[at].value;
}

void AdaptableSave::RuntimeData::Add(std::string key, Engine::Value value) {
  const std::size_t hash = Hash(key);
  if (IndexOf(key, hash) != kNone) throw Engine::ArgumentError("An item with the same key has already been added. Key: " + key);
  RequireRoomFor(pairs_.size() + 1);
  // Room is made before the pair is appended: growing indexes everything in pairs_, so a pair
  // already there would be entered twice.
  Reserve(pairs_.size() + 1);
  pairs_.emplace_back(std::move(key), std::move(value));
  Index(pairs_.size() - 1, hash);
}

void AdaptableSave::RuntimeData::Set(std::string key, Engine::Value value) {
  if (Engine::Value* existing = Find(key)) {
    *existing = std::move(value);
    return;
  }
  Add(std::move(key), std::move(value));
}

bool AdaptableSave::RuntimeData::Remove(std::string_view key) {
  const std::size_t at = IndexOf(key, Hash(key));
  if (at == kNone) return false;
  pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(at));
  // Erasing moves the later pairs down by one, so their stored positions are stale: with pair 0
  // gone, pair 2 becomes 1. Freeing a single slot would also cut short the searches that pass
  // through it. The cost grows with the number of pairs.
  Reindex();
  return true;
}

void AdaptableSave::RuntimeData::Clear() {
  pairs_.clear();
  std::fill(slots_.begin(), slots_.end(), 0u);
}

std::vector<AdaptableSave::Entry> AdaptableSave::RuntimeData::ToSave() const {
  return pairs_;
}

void AdaptableSave::RuntimeData::FromSave(const std::vector<Entry>& entries) {
  Clear();
  pairs_.reserve(entries.size());
  Reserve(entries.size());
  for (const Entry& entry : entries) Add(entry.key, entry.value);
}

void AdaptableSave::RuntimeData::FromSave(std::vector<Entry>&& entries) {
  // Checked before the move, so a refusal leaves the dictionary as it was.
  RequireRoomFor(entries.size());
  pairs_ = std::move(entries);
  const std::size_t count = pairs_.size();
  if (!MakeRoom(count)) std::fill(slots_.begin(), slots_.end(), 0u);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t hash = Hash(pairs_[i].key);
    // Only the pairs before i are indexed yet, so a hit is an earlier pair. For the keys a, b, a,
    // the third step finds pair 0, and a and b remain.
    if (IndexOf(pairs_[i].key, hash) != kNone) {
      // As adding them one by one would leave it: the entries before the repeat.
      std::string key = std::move(pairs_[i].key);
      pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i), pairs_.end());
      throw Engine::ArgumentError("An item with the same key has already been added. Key: " + key);
    }
    Index(i, hash);
  }
}

// ---------------------------------------------------------------- AdaptableSave

void AdaptableSave::Save() { RequireSaveSystem().SaveEntries(Serialize(), ID()); }

bool AdaptableSave::Load() {
  Runtime::SaveSystem& system = RequireSaveSystem();
  std::vector<Entry> entries;
  if (system.LoadEntriesIfPresent(ID(), entries)) {
    // An exception from Deserialize leaves before the load state is set.
    Deserialize(std::move(entries));
    SetLoadState(true);
  } else {
    LoadDefault();
    SetLoadState(false);
  }
  return SuccessfulyLoaded();
}

// ---------------------------------------------------------------- AdaptableClass

namespace {

struct Declared {
  std::vector<std::pair<std::string, Engine::Value>> values;
  std::vector<std::pair<AdaptedValueProvider, std::string>> providers;
};

struct Registry {
  std::mutex mutex;
  std::unordered_map<const Engine::TypeInfo*, Declared> byType;
};

Registry& Declarations() {
  // Created on first use, so static initialisers in other translation units can declare into it
  // whatever order they run in.
  static Registry registry;
  return registry;
}

void SetField(Engine::RecordValue& record, const std::string& name, Engine::Value value) {
  if (Engine::Value* field = record.Find(name)) {
    *field = std::move(value);
  } else {
    record.fields.emplace_back(name, std::move(value));
  }
}

}  // namespace

namespace AdaptedValues {

bool Add(const Engine::TypeInfo& type, std::string fieldName, AdaptedValueAttribute attribute) {
  auto& registry = Declarations();
  std::lock_guard lock(registry.mutex);
  registry.byType[&type].values.emplace_back(std::move(fieldName), std::move(attribute.value));
  return true;
}

bool AddProvider(const Engine::TypeInfo& type, AdaptedValueProvider member, AdaptedValueProviderAttribute attribute) {
  auto& registry = Declarations();
  std::lock_guard lock(registry.mutex);
  registry.byType[&type].providers.emplace_back(std::move(member), std::move(attribute.targetFieldName));
  return true;
}

}  // namespace AdaptedValues

bool AdaptableClass::IsAdaptable(const Engine::TypeInfo& type) { return StaticType().IsAssignableFrom(type); }

void AdaptableClass::SetDefaultValue(const Engine::TypeInfo& type, Engine::RecordValue& record) {
  // Copied out, so that providers may run without the lock.
  std::vector<const Declared*> chain;
  {
    auto& registry = Declarations();
    std::lock_guard lock(registry.mutex);
    for (const Engine::TypeInfo* t = &type; t; t = t->base) {
      auto found = registry.byType.find(t);
      if (found != registry.byType.end()) chain.push_back(&found->second);
    }
  }
  if (chain.empty()) return;
  for (const Declared* declared : chain) {
    for (const auto& [name, value] : declared->values) {
      if (!type.FindField(name)) {
        throw SerializationError("The adapted value of " + type.fullName + " names " + name + ", which is not one of its fields.");
      }
      // A deep copy, so that editing an array or nested record in one record cannot alter the
      // declared default.
      SetField(record, name, value.DeepCopy());
    }
  }
  // A provider reads the record as it stands, so these run once the fixed values are in, and a
  // later provider sees what earlier ones stored.
  for (const Declared* declared : chain) {
    for (const auto& [member, target] : declared->providers) {
      if (!type.FindField(target)) {
        throw SerializationError("The adapted value provider of " + type.fullName + " targets " + target +
                                 ", which is not one of its fields.");
      }
      SetField(record, target, member(record));
    }
  }
}

}  // namespace Tarnwick::Saving::Runtime

namespace Engine {

using Tarnwick::Saving::Runtime::AdaptableSaveEntry;

Value ValueTraits<AdaptableSaveEntry>::ToValue(const AdaptableSaveEntry& entry) {
  Value out = Value::Record(&AdaptableSaveEntry::StaticType());
  auto& fields = out.record().fields;
  fields.reserve(2);
  fields.emplace_back("key", entry.key);
  fields.emplace_back("value", entry.value);
  return out;
}

AdaptableSaveEntry ValueTraits<AdaptableSaveEntry>::FromValue(const Value& value) {
  AdaptableSaveEntry entry;
  if (value.IsNull()) return entry;
  const RecordValue& record = value.record();
  // Types are compared by address, so a record of a derived type is refused as well.
  if (record.type != &AdaptableSaveEntry::StaticType()) throw InvalidCastError("Specified cast is not valid.");
  // A missing or null key leaves the text empty, and a missing value leaves a default Value.
  if (const Value* key = record.Find("key"); key && !key->IsNull()) entry.key = key->As<std::string>();
  if (const Value* v = record.Find("value")) entry.value = *v;
  return entry;
}

}  // namespace Engine

#include "framework/saving/adaptable_save.hpp"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/errors.hpp"
#include "framework/saving/save_serializer.hpp"

namespace Tarnwick::Saving::Runtime {

ENGINE_REGISTER(AdaptableSaveEntry, "Tarnwick.Saving.Runtime.AdaptableSave+Entry", "Tarnwick.Saving.Runtime",
                .Field("key", &AdaptableSaveEntry::key)
                .Field("value", &AdaptableSaveEntry::value))
ENGINE_REGISTER(AdaptableSave, "Tarnwick.Saving.Runtime.AdaptableSave", "Tarnwick.Saving.Runtime")
ENGINE_REGISTER(AdaptableClass, "Tarnwick.Saving.Runtime.AdaptableClass", "Tarnwick.Saving.Runtime")

// ---------------------------------------------------------------- RuntimeData

const Engine::Value* AdaptableSave::RuntimeData::Find(std::string_view key) const {
  auto found = index_.find(key);
  return found == index_.end() ? nullptr : &pairs_[found->second].second;
}

Engine::Value* AdaptableSave::RuntimeData::Find(std::string_view key) {
  auto found = index_.find(key);
  return found == index_.end() ? nullptr : &pairs_[found->second].second;
}

void AdaptableSave::RuntimeData::Add(std::string key, Engine::Value value) {
  if (ContainsKey(key)) throw Engine::ArgumentError("An item with the same key has already been added. Key: " + key);
  index_.emplace(key, pairs_.size());
  pairs_.emplace_back(std::move(key), std::move(value));
}

void AdaptableSave::RuntimeData::Set(std::string key, Engine::Value value) {
  if (Engine::Value* existing = Find(key)) {
    *existing = std::move(value);
    return;
  }
  Add(std::move(key), std::move(value));
}

bool AdaptableSave::RuntimeData::Remove(std::string_view key) {
  auto found = index_.find(key);
  if (found == index_.end()) return false;
  const std::size_t at = found->second;
  index_.erase(found);
  pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(at));
  for (auto& [name, position] : index_)
    if (position > at) --position;
  return true;
}

void AdaptableSave::RuntimeData::Clear() {
  pairs_.clear();
  index_.clear();
}

std::vector<AdaptableSave::Entry> AdaptableSave::RuntimeData::ToSave() const {
  std::vector<Entry> out;
  out.reserve(pairs_.size());
  for (const auto& [key, value] : pairs_) out.emplace_back(key, value);
  return out;
}

void AdaptableSave::RuntimeData::FromSave(const std::vector<Entry>& entries) {
  Clear();
  pairs_.reserve(entries.size());
  index_.reserve(entries.size());
  for (const Entry& entry : entries) Add(entry.key, entry.value);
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
      SetField(record, name, value.DeepCopy());
    }
  }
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
  if (record.type != &AdaptableSaveEntry::StaticType()) throw InvalidCastError("Specified cast is not valid.");
  if (const Value* key = record.Find("key"); key && !key->IsNull()) entry.key = key->As<std::string>();
  if (const Value* v = record.Find("value")) entry.value = *v;
  return entry;
}

}  // namespace Engine

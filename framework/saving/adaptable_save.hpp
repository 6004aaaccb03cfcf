#pragma once
// Key/value saves: a run-time dictionary from text keys to boxed values,
// written as an array of key/value entries so that keys can come and go
// between versions without breaking older files.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/saving/saveable.hpp"

namespace Tarnwick::Saving::Runtime {

// AdaptableSave.Entry; defined here so that it can be the base's payload type.
struct AdaptableSaveEntry {
  ENGINE_TYPE(AdaptableSaveEntry)
 public:
  AdaptableSaveEntry() = default;
  AdaptableSaveEntry(std::string key, Engine::Value value) : key(std::move(key)), value(std::move(value)) {}
  // Built in place from the key's text and what the value is boxed from (a
  // number, a text, an array): a boxed value passed on costs a dispatch on its
  // kind at each move.
  explicit AdaptableSaveEntry(std::in_place_t, std::string_view key) : key(key) {}
  template <typename V>
  AdaptableSaveEntry(std::in_place_t, std::string_view key, V&& value) : key(key), value(std::forward<V>(value)) {}

  std::string key;
  Engine::Value value;

  friend bool operator==(const AdaptableSaveEntry&, const AdaptableSaveEntry&) = default;
};

}  // namespace Tarnwick::Saving::Runtime

namespace Engine {
// Entries box directly, without the field table: saves hold many of them.
template <>
struct ValueTraits<Tarnwick::Saving::Runtime::AdaptableSaveEntry> {
  static Value ToValue(const Tarnwick::Saving::Runtime::AdaptableSaveEntry& entry);
  static Tarnwick::Saving::Runtime::AdaptableSaveEntry FromValue(const Value& value);
};
}  // namespace Engine

namespace Tarnwick::Saving::Runtime {

class AdaptableSave : public Saveable<std::vector<AdaptableSaveEntry>> {
  ENGINE_OBJECT(AdaptableSave, Saveable<std::vector<AdaptableSaveEntry>>)
 public:
  using Entry = AdaptableSaveEntry;

  // The dictionary, in insertion order.
  class RuntimeData {
   public:
    bool ContainsKey(std::string_view key) const { return IndexOf(key, Hash(key)) != kNone; }
    const Engine::Value* Find(std::string_view key) const;
    Engine::Value* Find(std::string_view key);
    // Throws ArgumentError when the key is present.
    void Add(std::string key, Engine::Value value);
    // Replaces the value under the key, or adds the pair.
    void Set(std::string key, Engine::Value value);
    bool Remove(std::string_view key);
    void Clear();
    std::size_t Count() const { return pairs_.size(); }

    auto begin() const { return pairs_.begin(); }
    auto end() const { return pairs_.end(); }

    // One entry per pair, in the dictionary's order.
    std::vector<Entry> ToSave() const;
    // Clears, then adds every entry in order; a repeated key throws ArgumentError
    // (the dictionary then holds the entries before it).
    void FromSave(const std::vector<Entry>& entries);
    // As above, but the entries' storage becomes the dictionary's: a file read
    // straight into the dictionary, with nothing moved or copied per entry.
    void FromSave(std::vector<Entry>&& entries);

   private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    static std::size_t Hash(std::string_view key);
    std::size_t IndexOf(std::string_view key, std::size_t hash) const;
    // Makes room for that many pairs in the index.
    void Reserve(std::size_t count);
    // Empty slots for count pairs: false (the index left as it is) when there
    // are enough already.
    bool MakeRoom(std::size_t count);
    // InvalidOperationError past the most pairs the index can tell apart.
    static void RequireRoomFor(std::size_t count);
    void Index(std::size_t pair, std::size_t hash);
    void Reindex();

    std::vector<Entry> pairs_;
    // The index: open addressing over the pairs' positions plus one (0 is a
    // free slot), so that loading a file of entries costs no allocation per key.
    std::vector<std::uint32_t> slots_;
  };

  void LoadDefault() override = 0;
  std::vector<Entry> Serialize() override = 0;
  void Deserialize(std::vector<Entry> file) override = 0;

  // As a saveable's, but the entries go to and from the file without being
  // boxed into one value first.
  void Save() override;
  bool Load() override;

  // Whether the value equals T's default value.
  template <typename T>
  static bool IsValueDefault(const T& value) {
    return value == T{};
  }

  RuntimeData& runtimeData() { return _runtimeData; }
  const RuntimeData& runtimeData() const { return _runtimeData; }

 protected:
  RuntimeData _runtimeData;
};

// The base of small serialisable records kept in key/value saves. Fields that
// an older file lacks receive the defaults declared for them below, since the
// reader fills a record from its defaults before the file's fields.
//
// A record derives from it and names it as its base in the registration:
//   ENGINE_REGISTER(Progress, "Game.Progress", "Game", .Base<AdaptableClass>().Field("level", &Progress::level))
//   TW_ADAPTED_VALUE(Progress, "level", 1)
//   TW_ADAPTED_VALUE_PROVIDER(Progress, "levels", [](const Engine::RecordValue&) { return ...; })
struct AdaptableClass {
  ENGINE_TYPE(AdaptableClass)
 public:
  // Applies the declared defaults of the record's type and its bases: every
  // AdaptedValue first, then the providers in declaration order. A provider
  // whose target field is missing throws SerializationError.
  static void SetDefaultValue(const Engine::TypeInfo& type, Engine::RecordValue& record);
  static bool IsAdaptable(const Engine::TypeInfo& type);
};

// The default a field gets when a file lacks it.
struct AdaptedValueAttribute {
  Engine::Value value;
};

// Stores the result of a member (a field, method or property of the record,
// given the record as filled so far) in a public field of the record.
struct AdaptedValueProviderAttribute {
  std::string targetFieldName;
};

using AdaptedValueProvider = std::function<Engine::Value(const Engine::RecordValue& record)>;

namespace AdaptedValues {
// Declarations; the macros below call them from static initialisers.
bool Add(const Engine::TypeInfo& type, std::string fieldName, AdaptedValueAttribute attribute);
bool AddProvider(const Engine::TypeInfo& type, AdaptedValueProvider member, AdaptedValueProviderAttribute attribute);
}  // namespace AdaptedValues

#define TW_ADAPTED_VALUE(Class, FieldName, ...)                                                     \
  [[maybe_unused]] static const bool ENGINE_CONCAT(tw_adapted_value_, __COUNTER__) =               \
      ::Tarnwick::Saving::Runtime::AdaptedValues::Add(Class::StaticType(), FieldName,              \
                                                      ::Tarnwick::Saving::Runtime::AdaptedValueAttribute{__VA_ARGS__});

#define TW_ADAPTED_VALUE_PROVIDER(Class, TargetFieldName, ...)                                      \
  [[maybe_unused]] static const bool ENGINE_CONCAT(tw_adapted_provider_, __COUNTER__) =            \
      ::Tarnwick::Saving::Runtime::AdaptedValues::AddProvider(                                      \
          Class::StaticType(), __VA_ARGS__,                                                         \
          ::Tarnwick::Saving::Runtime::AdaptedValueProviderAttribute{TargetFieldName});

}  // namespace Tarnwick::Saving::Runtime

#pragma once
// Types and helpers of the save tests: records under the library
// "Tarnwick.Saving.Tests" (the Mono program in mono/ defines the same ones),
// a plain key/value save, a boxed-int save, and the canonical text of a value
// that the Mono program prints too.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math_types.hpp"
#include "engine/type_builder.hpp"
#include "framework/saving/adaptable_save.hpp"
#include "framework/saving/save_system.hpp"

namespace SavingTest {

namespace Saving = Tarnwick::Saving::Runtime;

enum class Difficulty { Easy = 0, Hard = 2 };
ENGINE_ENUM_TYPE(Difficulty)

// A value type: written inline.
struct Cell {
  ENGINE_TYPE(Cell)
 public:
  std::int32_t x = 0;
  std::string tag;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct BaseRecord : Saving::AdaptableClass {
  ENGINE_TYPE(BaseRecord)
 public:
  std::int32_t hidden = 0;
};

// A reference type with a base: written once and referenced, base fields
// named "BaseRecord+<field>".
struct Progress : BaseRecord {
  ENGINE_TYPE(Progress)
 public:
  std::int32_t level = 0;
  std::string name;
  std::vector<float> scores;
  Engine::Vector3 position{0.f};
  Difficulty difficulty = Difficulty::Easy;
  Cell cell;
  friend bool operator==(const Progress& a, const Progress& b) {
    return a.hidden == b.hidden && a.level == b.level && a.name == b.name && a.scores == b.scores &&
           a.position == b.position && a.difficulty == b.difficulty && a.cell == b.cell;
  }
};

// Fields of every access over a base: pub 1 public, priv 2 private, prot 3 protected.
struct NamedBase : Saving::AdaptableClass {
  ENGINE_TYPE(NamedBase)
 public:
  std::int32_t pub = 1, priv = 2, prot = 3;
};
struct NamedDerived : NamedBase {
  ENGINE_TYPE(NamedDerived)
 public:
  std::string own = "own";
};

// The current name of a record older files call OldSave+OldRecord.
struct NewRecord : Saving::AdaptableClass {
  ENGINE_TYPE(NewRecord)
 public:
  std::int32_t coins = 0;
  std::string title;
};

// Declared defaults: volume 5, doubled = twice the volume.
struct Options : Saving::AdaptableClass {
  ENGINE_TYPE(Options)
 public:
  std::int32_t volume = 0;
  std::int32_t doubled = 0;
  std::string label = "cpp";
};

// A plain class shared by reference (not copyable).
struct NotCopyable {
  NotCopyable() = default;
  NotCopyable(const NotCopyable&) = delete;
  NotCopyable& operator=(const NotCopyable&) = delete;
};

class Inventory : NotCopyable {
  ENGINE_TYPE(Inventory)
 public:
  std::vector<std::string> items;
  std::int32_t capacity = 0;
};

// A plain class that can refer to itself: rings of them are cycles.
class RingNode : NotCopyable {
  ENGINE_TYPE(RingNode)
 public:
  std::string label;
  std::shared_ptr<RingNode> next;
};

// A key/value save whose state is its dictionary; defaults: {"default": true}.
class KeyValueSave final : public Saving::AdaptableSave {
  ENGINE_OBJECT(KeyValueSave, Saving::AdaptableSave)
 public:
  void LoadDefault() override {
    _runtimeData.Clear();
    _runtimeData.Set("default", true);
    ++defaults;
  }
  std::vector<Entry> Serialize() override { return _runtimeData.ToSave(); }
  void Deserialize(std::vector<Entry> file) override { _runtimeData.FromSave(file); }

  void Set(std::string key, Engine::Value value) { _runtimeData.Set(std::move(key), std::move(value)); }
  const Engine::Value* Get(std::string_view key) const { return _runtimeData.Find(key); }

  int defaults = 0;
};

// A saveable whose payload is a value type, written boxed.
class CounterSave final : public Saving::Saveable<std::int32_t> {
  ENGINE_OBJECT(CounterSave, Saving::SaveableBase)
 public:
  void LoadDefault() override { _file = -1; }
};

// A saveable that fails to save.
class BrokenSave final : public Saving::Saveable<std::int32_t> {
  ENGINE_OBJECT(BrokenSave, Saving::SaveableBase)
 public:
  void LoadDefault() override {}
  void Save() override { throw std::runtime_error("disk on fire"); }
};

// A new asset of the type with the given save id.
template <typename T>
T* MakeSave(const std::string& id) {
  T* save = Engine::Asset::CreateInstance<T>();
  save->_saveID = Saving::SaveID(id);
  save->SetName(id);
  return save;
}

// A save system with the given top-level saves, not yet started.
Saving::SaveSystem* MakeSystem(std::vector<Saving::SaveableBase*> saves = {});

// One line: see the top of this file.
std::string Canonical(const Engine::Value& value);
std::string CanonicalEntries(const std::vector<Saving::AdaptableSave::Entry>& entries);

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace SavingTest

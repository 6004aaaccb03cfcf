/*
 * Registers the test types with the engine's reflection and supplies the helpers the save tests
 * share. Canonical does most of the work: it visits whatever an Engine::Value holds, calls itself
 * for nested values, and returns a single line of text in which equal content reads equally, so
 * values can be compared as strings. The small functions before it each settle one source of
 * difference: text escapes, floating-point bits, names of base fields and the order of members.
 * The remaining helpers build an unstarted save system and move raw bytes to and from disk.
 */
#include "tests/framework/saving/saving_test_support.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/application.hpp"
#include "framework/core/guid_field.hpp"

namespace SavingTest {

// The strings given in these registrations are data: Canonical prints type and field names from
// them, so changing one changes the text that tests compare. The enum leaves a gap between 0 and
// 2, so an enumerator's number is not its position.
ENGINE_REGISTER_ENUM(Difficulty, "Tarnwick.Saving.Tests.Difficulty", "Tarnwick.Saving.Tests", {"Easy", 0}, {"Hard", 2})
ENGINE_REGISTER(Cell, "Tarnwick.Saving.Tests.Cell", "Tarnwick.Saving.Tests", .Field("x", &Cell::x).Field("tag", &Cell::tag))
ENGINE_REGISTER(BaseRecord, "Tarnwick.Saving.Tests.BaseRecord", "Tarnwick.Saving.Tests",
                .Base<Saving::AdaptableClass>().Field("hidden", &BaseRecord::hidden, Engine::FieldAccess::Private))
ENGINE_REGISTER(Progress, "Tarnwick.Saving.Tests.Progress", "Tarnwick.Saving.Tests",
                .Base<BaseRecord>()
                .Field("level", &Progress::level)
                .Field("name", &Progress::name)
                .Field("scores", &Progress::scores)
                .Field("position", &Progress::position)
                .Field("difficulty", &Progress::difficulty)
                .Field("cell", &Progress::cell))
ENGINE_REGISTER(NewRecord, "Tarnwick.Saving.Tests.NewSave+NewRecord", "Tarnwick.Saving.Tests",
                .Base<Saving::AdaptableClass>().Field("coins", &NewRecord::coins).Field("title", &NewRecord::title))
ENGINE_REGISTER(Options, "Tarnwick.Saving.Tests.Options", "Tarnwick.Saving.Tests",
                .Base<Saving::AdaptableClass>()
                .Field("volume", &Options::volume)
                .Field("doubled", &Options::doubled)
                .Field("label", &Options::label))
TW_ADAPTED_VALUE(Options, "volume", std::int32_t{5})
TW_ADAPTED_VALUE_PROVIDER(Options, "doubled", [](const Engine::RecordValue& record) {
  // The default is worked out from the record being filled, so it follows the volume found there:
  // 7 gives 14. An absent volume and one that is present but null both give 0, and the pointer has
  // to be tested before IsNull is called through it.
  const Engine::Value* volume = record.Find("volume");
  return Engine::Value(volume && !volume->IsNull() ? volume->As<std::int32_t>() * 2 : 0);
})
ENGINE_REGISTER(Inventory, "Tarnwick.Saving.Tests.Inventory", "Tarnwick.Saving.Tests",
                .Field("items", &Inventory::items).Field("capacity", &Inventory::capacity))
ENGINE_REGISTER(NamedBase, "Tarnwick.Saving.Tests.NamedBase", "Tarnwick.Saving.Tests",
                .Base<Saving::AdaptableClass>()
                .Field("pub", &NamedBase::pub)
                .Field("priv", &NamedBase::priv, Engine::FieldAccess::Private)
                .Field("prot", &NamedBase::prot, Engine::FieldAccess::Protected))
ENGINE_REGISTER(NamedDerived, "Tarnwick.Saving.Tests.NamedDerived", "Tarnwick.Saving.Tests",
                .Base<NamedBase>().Field("own", &NamedDerived::own))
ENGINE_REGISTER(RingNode, "Tarnwick.Saving.Tests.RingNode", "Tarnwick.Saving.Tests",
                .Field("label", &RingNode::label).Field("next", &RingNode::next))
ENGINE_REGISTER(KeyValueSave, "Tarnwick.Saving.Tests.KeyValueSave", "Tarnwick.Saving.Tests")
ENGINE_REGISTER(CounterSave, "Tarnwick.Saving.Tests.CounterSave", "Tarnwick.Saving.Tests")
ENGINE_REGISTER(BrokenSave, "Tarnwick.Saving.Tests.BrokenSave", "Tarnwick.Saving.Tests")

Saving::SaveSystem* MakeSystem(std::vector<Saving::SaveableBase*> saves) {
  // The saves are added in the order given, and Init is left to the caller so that a test can put
  // files in place first.
  auto* system = Engine::Asset::CreateInstance<Saving::SaveSystem>();
  system->SetName("SaveSystem");
  for (Saving::SaveableBase* save : saves) system->_saves.emplace_back(save);
  return system;
}

namespace {

std::string Text(const std::string& utf8) {
  std::string out = "\"";
  for (const char16_t unit : Tarnwick::Core::Runtime::Utf8ToUtf16(utf8)) {
    // Escaping the quote and the backslash keeps the closing quote unambiguous and tells a literal
    // backslash from the start of an escape.
    if (unit == '"' || unit == '\\') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit >= 0x20 && unit < 0x7F) {
      out += static_cast<char>(unit);
    } else {
      out += fmt::format("\\u{:04x}", static_cast<unsigned>(unit));
    }
  }
  return out + "\"";
}

// Prints the exact bit pattern, because decimal text could round two different numbers to the same
// digits. 1.0f gives #3f800000, and -0.0f gives #80000000 where 0.0f gives #00000000.
template <typename T>
std::string Bits(T value) {
  if constexpr (sizeof(T) == 4) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return fmt::format("#{:08x}", bits);
  } else {
    // Taken for any size other than four and copies eight bytes out of the value, so T has to be
    // eight bytes wide here. A double 1.0 gives #3ff0000000000000.
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return fmt::format("#{:016x}", bits);
  }
}

// The stream's member name of a field: plain for the type's own fields,
// "<Base>+<field>" for a base's.
std::string MemberName(const Engine::TypeInfo& type, const std::string& field) {
  // Searches from the type itself up through its bases and stops at the first match, so a field
  // redeclared in a derived type wins over the base's. For Progress, "level" stays "level" while
  // "hidden" gets the prefix of BaseRecord.
  for (const Engine::TypeInfo* t = &type; t; t = t->base) {
    for (const Engine::FieldInfo& f : t->fields) {
      if (f.name == field) return t == &type ? field : t->name + "+" + field;
    }
  }
  // A name that no type in the chain declares is passed through, so a record holding an extra
  // field can still be printed.
  return field;
}

std::string Members(const Engine::TypeInfo& type, std::vector<std::pair<std::string, std::string>> members) {
  // Sorting makes the text independent of declaration and storage order. The comparison is by
  // character code, so "BaseRecord+hidden" comes before "cell".
  std::sort(members.begin(), members.end());
  std::string out = type.fullName + "{";
  for (std::size_t i = 0; i < members.size(); ++i) out += (i ? "," : "") + members[i].first + "=" + members[i].second;
  return out + "}";
}

}  // namespace

// Nothing remembers what was already visited: an object reached by two paths is printed in full
// twice, and the value passed in must not contain a cycle.
std::string Canonical(const Engine::Value& value) {
  return std::visit(
      [&](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          // bool, the floating types and char16_t are all arithmetic to the compiler, so their
          // branches have to stand before the general is_arithmetic_v one.
          return std::string("System.Boolean:") + (v ? "True" : "False");
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
          return value.TypeName() + ":" + Bits(v);
        } else if constexpr (std::is_same_v<T, char16_t>) {
          // Prints the code unit as a number, so 'A' reads System.Char:65 and unprintable
          // characters need no escaping.
          return "System.Char:" + std::to_string(static_cast<unsigned>(v));
        } else if constexpr (std::is_arithmetic_v<T>) {
          return value.TypeName() + ":" + std::to_string(v);
        } else if constexpr (std::is_same_v<T, Engine::SharedString>) {
          return Text(v);
        } else if constexpr (std::is_same_v<T, Engine::EnumValue>) {
          // Uses the number and not the enumerator's name, so a value without a registered name
          // prints as well; Hard ends in ::2.
          return v.type->fullName + "::" + std::to_string(v.value);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<Engine::ArrayValue>>) {
          const Engine::TypeInfo* element = v->elementType;
          // An array with no element type and one declared to hold Engine::Value are the same
          // thing here, an array of objects.
          std::string out = (!element || element == &Engine::TypeOf<Engine::Value>()) ? "System.Object" : element->fullName;
          if (v->list) out = "List<" + out + ">";
          out += "[";
          // Items keep their order, unlike members, because position is part of an array's
          // content.
          for (std::size_t i = 0; i < v->items.size(); ++i) out += (i ? "," : "") + Canonical(v->items[i]);
          return out + "]";
        } else if constexpr (std::is_same_v<T, std::shared_ptr<Engine::RecordValue>>) {
          std::vector<std::pair<std::string, std::string>> members;
          // A record lists just the fields it holds, while the instance branch below reads every
          // field of the live object through its getter. Both name and sort members the same way,
          // so a record and an object with equal content give equal text.
          for (const auto& [name, field] : v->fields) members.emplace_back(MemberName(*v->type, name), Canonical(field));
          return Members(*v->type, std::move(members));
        } else if constexpr (std::is_same_v<T, Engine::InstanceValue>) {
          std::vector<std::pair<std::string, std::string>> members;
          for (const Engine::FieldInfo* f : v.type->AllFields()) {
            members.emplace_back(MemberName(*v.type, f->name), Canonical(f->get(v.pointer.get())));
          }
          return Members(*v.type, std::move(members));
        } else {
          // Every other kind of value shares this text, so two of them cannot be told apart by it.
          return "<object>";
        }
      },
      value.storage());
}

// The entries are printed as an array, so their order counts in a comparison.
std::string CanonicalEntries(const std::vector<Saving::AdaptableSave::Entry>& entries) {
  return Canonical(Engine::ToValue(entries));
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  Engine::ReadFileInto(path, bytes);
  return bytes;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // Lets a test write into a save folder that no save has created yet.
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps newline bytes from being translated on platforms that do so, and trunc drops
  // the old content even when the new file is shorter.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace SavingTest

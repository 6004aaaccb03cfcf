/*
 * Turns values into binary record streams and back by way of a node graph. GraphBuilder maps
 * values to nodes, with ShapeOf giving the member layouts, and the record writer emits them; on
 * reading, GraphReader walks the parsed document and builds values depth first. What has no
 * in-memory form, or sits in a cycle, is kept as a copy of its records and written back from
 * there. Lists of entries try EntriesCodec first and take the graph path when it declines.
 * IsLoadableType decides for both the parser and the reader which recorded types may become
 * values.
 */
#include "framework/saving/save_serializer.hpp"

#include <bitset>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/nrbf/reader.hpp"
#include "engine/nrbf/writer.hpp"
#include "engine/object.hpp"
#include "framework/saving/adaptable_save.hpp"
#include "framework/saving/entries_codec.hpp"
#include "framework/saving/save_serializer_detail.hpp"

namespace Tarnwick::Saving::Runtime {
namespace SerializerDetail {

namespace N = Engine::Nrbf;
using Engine::TypeInfo;
using Engine::TypeKind;

// Maps a kind to the stream primitive of the same width and sign. String and Enum give nothing, as
// they are written as records of their own, and callers such as SpecFor then choose the record
// form.
std::optional<N::PrimitiveType> PrimitiveOf(TypeKind kind) {
  switch (kind) {
    case TypeKind::Bool: return N::PrimitiveType::Boolean;
    case TypeKind::Char: return N::PrimitiveType::Char;
    case TypeKind::SByte: return N::PrimitiveType::SByte;
    case TypeKind::Byte: return N::PrimitiveType::Byte;
    case TypeKind::Int16: return N::PrimitiveType::Int16;
    case TypeKind::UInt16: return N::PrimitiveType::UInt16;
    case TypeKind::Int32: return N::PrimitiveType::Int32;
    case TypeKind::UInt32: return N::PrimitiveType::UInt32;
    case TypeKind::Int64: return N::PrimitiveType::Int64;
    case TypeKind::UInt64: return N::PrimitiveType::UInt64;
    case TypeKind::Float: return N::PrimitiveType::Single;
    case TypeKind::Double: return N::PrimitiveType::Double;
    default: return std::nullopt;
  }
}

// The in-memory type of a primitive; none for the ones values cannot hold.
const TypeInfo* TypeOfPrimitive(N::PrimitiveType type) {
  // Decimal, DateTime and TimeSpan give null here. HasNoForm names the same three, and GraphReader
  // keeps such values as records before it would need a type for them.
  switch (type) {
    case N::PrimitiveType::Boolean: return &Engine::TypeOf<bool>();
    case N::PrimitiveType::Byte: return &Engine::TypeOf<std::uint8_t>();
    case N::PrimitiveType::Char: return &Engine::TypeOf<char16_t>();
    case N::PrimitiveType::Double: return &Engine::TypeOf<double>();
    case N::PrimitiveType::Int16: return &Engine::TypeOf<std::int16_t>();
    case N::PrimitiveType::Int32: return &Engine::TypeOf<std::int32_t>();
    case N::PrimitiveType::Int64: return &Engine::TypeOf<std::int64_t>();
    case N::PrimitiveType::SByte: return &Engine::TypeOf<std::int8_t>();
    case N::PrimitiveType::Single: return &Engine::TypeOf<float>();
    case N::PrimitiveType::UInt16: return &Engine::TypeOf<std::uint16_t>();
    case N::PrimitiveType::UInt32: return &Engine::TypeOf<std::uint32_t>();
    case N::PrimitiveType::UInt64: return &Engine::TypeOf<std::uint64_t>();
    default: return nullptr;
  }
}

// Only the two ends of the name are compared. The element name between them is not examined,
// because GraphReader::List takes the element type from the _items array instead.
bool IsListName(std::string_view name) { return name.starts_with(kListPrefix) && name.ends_with("]]"); }

}  // namespace SerializerDetail

namespace {

using namespace SerializerDetail;
using SerializerDetail::PrimitiveOf;

namespace N = Engine::Nrbf;
using Engine::FieldInfo;
using Engine::TypeInfo;
using Engine::TypeKind;
using Engine::Value;

// Values nest through records, arrays and entries; deeper graphs are refused
// rather than risking the stack.
constexpr int kMaxDepth = 256;

// Marked noreturn so that functions with a result, such as QualifiedName, can end in a call to it
// without a return statement.
[[noreturn]] void Fail(const std::string& message) { throw SerializationError(message); }

// A null type means untyped items and counts as object, so this test has to come before any code
// that follows the pointer, as in ArraySpec, SpecFor and Items.
bool IsObjectType(const TypeInfo* type) { return type == nullptr || type == &Engine::TypeOf<Value>(); }

bool IsEngineObject(const TypeInfo& type) { return Engine::TypeOf<Engine::Object>().IsAssignableFrom(type); }

// Structs cannot derive, so a record type with a base is a class.
bool IsValueType(const TypeInfo& type) {
  // The answer decides how a record is stored: value types are written inline, a new record for
  // each slot, while classes are shared by address. A type of kind Struct that has a base is
  // therefore shared.
  return type.kind == TypeKind::Enum || (type.kind == TypeKind::Struct && type.base == nullptr);
}

// The library must not be empty because IsLoadableType takes an empty library to mean a core type;
// a record written without one would not be found in the registry on loading.
bool IsRecordType(const TypeInfo& type) {
  return (type.kind == TypeKind::Struct || type.kind == TypeKind::Class) && type.registered && !type.library.empty() &&
         !IsEngineObject(type);
}

// The primitive a value holds, if it holds one.
std::optional<N::PrimitiveValue> PrimitiveOf(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::optional<N::PrimitiveValue> {
        using T = std::decay_t<decltype(v)>;
        // Enums are held as EnumValue, which is not arithmetic, so an enum does not pass for a
        // plain number and Member refuses one in a primitive slot.
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, char16_t>) return N::PrimitiveValue(v);
        else return std::nullopt;
      },
      value.storage());
}

// The reverse of PrimitiveOf for values. Alternatives that are not arithmetic, such as
// N::DateTime, give nothing, which GraphReader::Primitive turns into a failure.
std::optional<Value> ValueOf(const N::PrimitiveValue& primitive) {
  return std::visit(
      [](const auto& v) -> std::optional<Value> {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, char16_t>) return Value(v);
        else return std::nullopt;
      },
      primitive);
}

std::string Describe(const Value& value) { return value.TypeName(); }

bool IsEnumType(const TypeInfo& type) { return type.kind == TypeKind::Enum && type.registered && !type.library.empty(); }

// The declared type of an array of the element type.
N::TypeSpec ArraySpec(const TypeInfo* element) {
  if (IsObjectType(element)) return N::TypeSpec::ObjectArray();
  if (auto primitive = PrimitiveOf(element->kind)) return N::TypeSpec::PrimitiveArray(*primitive);
  if (element->kind == TypeKind::String) return N::TypeSpec::StringArray();
  if (IsRecordType(*element) || IsEnumType(*element)) {
    return N::TypeSpec::Class(element->fullName + "[]", FullLibraryName(element->library));
  }
  // Arrays of arrays end here, so a field of that type is declared as a plain object slot; the
  // inner structure is described by the array record that Items makes for the value.
  return N::TypeSpec::Object();
}

// The element type's name as a generic argument names it.
std::string QualifiedName(const TypeInfo* type) {
  if (IsObjectType(type)) return "System.Object" + std::string(kCoreLibrary);
  if (auto primitive = PrimitiveOf(type->kind)) return std::string(N::SystemTypeName(*primitive)) + std::string(kCoreLibrary);
  if (type->kind == TypeKind::String) return "System.String" + std::string(kCoreLibrary);
  // An Instance type stands for a pointer to a class. The list has to be named after the class
  // itself, so the wrapper is taken off before the record test.
  if (type->kind == TypeKind::Instance && type->element) type = type->element.get();
  if (IsRecordType(*type) || IsEnumType(*type)) return type->fullName + ", " + FullLibraryName(type->library);
  // A list of arrays fails here, since an Array element passes none of the tests above, although
  // Items can write an array of arrays.
  Fail("Lists of " + type->fullName + " cannot be saved.");
}

// The declared type of a field in the stream.
N::TypeSpec SpecFor(const TypeInfo* type) {
  if (IsObjectType(type)) return N::TypeSpec::Object();
  if (auto primitive = PrimitiveOf(type->kind)) return N::TypeSpec::Primitive(*primitive);
  switch (type->kind) {
    case TypeKind::String: return N::TypeSpec::String();
    case TypeKind::Enum: return N::TypeSpec::Class(type->fullName, FullLibraryName(type->library));
    case TypeKind::Struct:
    case TypeKind::Class:
      if (IsRecordType(*type)) return N::TypeSpec::Class(type->fullName, FullLibraryName(type->library));
      // An unregistered struct or class is declared as an object slot. A record of that type is
      // refused only when it is written, by ShapeOf, unless a surrogate takes it first.
      break;
    case TypeKind::Instance:
      if (const TypeInfo* element = type->element.get(); element && IsRecordType(*element)) {
        return N::TypeSpec::Class(element->fullName, FullLibraryName(element->library));
      }
      break;
    case TypeKind::Array: return ArraySpec(type->element.get());
    case TypeKind::ObjectRef:
      // This is raised while the layout of the owning type is worked out, so a type with such a
      // field cannot be saved even when the reference is null.
      Fail("Type '" + type->fullName + "' refers to an engine object, which is not serializable.");
    default: break;
  }
  return N::TypeSpec::Object();
}

// A record type as the stream lays it out: own fields first, then those of
// each base from the nearest, named "<Base>+<field>".
struct Shape {
  // For records, fields[i] and memberNames[i] belong to classType->members[i]; Record and Instance
  // index them by the same i, so the lists must grow in step. An enum has one member, one name and
  // no field.
  N::ClassTypePtr classType;
  std::vector<const FieldInfo*> fields;  // in member order; empty for enums
  std::vector<std::string> memberNames;
  bool valueType = false;
};

const Shape& ShapeOf(const TypeInfo& type) {
  static std::mutex mutex;
  // Shapes sit behind pointers and are not erased, so the returned reference stays valid after the
  // lock is released and while other types are added. A type that fails leaves no entry and fails
  // again on the next try.
  static std::unordered_map<const TypeInfo*, std::unique_ptr<Shape>> shapes;
  std::lock_guard lock(mutex);
  auto found = shapes.find(&type);
  if (found != shapes.end()) return *found->second;

  auto shape = std::make_unique<Shape>();
  std::vector<N::MemberInfo> members;
  if (type.kind == TypeKind::Enum) {
    if (!type.registered || type.library.empty()) Fail("Type '" + type.fullName + "' is not registered for saving.");
    // Enums are declared as Int32 whatever their width in memory, which is why GraphBuilder::Enum
    // checks the range before it narrows the value.
    members.push_back({"value__", N::TypeSpec::Primitive(N::PrimitiveType::Int32)});
    shape->valueType = true;
  } else {
    if (!IsRecordType(type)) Fail("Type '" + type.fullName + "' is not marked as serializable.");
    shape->valueType = IsValueType(type);
    const auto add = [&](const FieldInfo& field, std::string name) {
      members.push_back({std::move(name), SpecFor(field.type)});
      shape->fields.push_back(&field);
    };
    // As BinaryFormatter names them: the type's own fields and the inherited
    // public and protected ones plain; then, per base from the nearest, the
    // base's private and protected fields (its inherited protected ones too)
    // as "<Base>+<field>". A protected field thus appears more than once.
    for (const FieldInfo& field : type.fields) add(field, field.name);
    for (const TypeInfo* base = type.base; base; base = base->base) {
      for (const FieldInfo& field : base->fields) {
        // A private field of a base gets only the prefixed name below, so equal private names in
        // two bases stay apart in the stream.
        if (field.access != Engine::FieldAccess::Private) add(field, field.name);
      }
    }
    for (const TypeInfo* base = type.base; base; base = base->base) {
      for (const FieldInfo& field : base->fields) {
        if (field.access != Engine::FieldAccess::Public) add(field, base->name + "+" + field.name);
      }
      // With C deriving from B, B from A, and a protected x in A, x is listed as "x" by the loop
      // above, as "B+x" here, and as "A+x" once base reaches A: three members for one field.
      for (const TypeInfo* above = base->base; above; above = above->base) {
        for (const FieldInfo& field : above->fields) {
          if (field.access == Engine::FieldAccess::Protected) add(field, base->name + "+" + field.name);
        }
      }
    }
  }
  for (const auto& member : members) shape->memberNames.push_back(member.name);
  shape->classType = N::MakeClassType(type.fullName, FullLibraryName(type.library), std::move(members));
  return *shapes.emplace(&type, std::move(shape)).first->second;
}

// The core types whose boxed form (one member "m_value") saves may hold.
bool IsBoxedPrimitiveName(std::string_view name) {
  // Walks the primitive codes and accepts a name only if its type has an in-memory form. Decimal,
  // DateTime and TimeSpan therefore do not match here; IsKeptSystemName lists them.
  for (int code = 1; code <= 16; ++code) {
    const auto type = static_cast<N::PrimitiveType>(code);
    if (code != 4 && TypeOfPrimitive(type) && N::SystemTypeName(type) == name) return true;
  }
  return false;
}

// The core types a save may hold that have no in-memory form here: kept as
// the file's records and written back as they were.
bool IsKeptSystemName(std::string_view name) {
  static constexpr std::string_view kPrefixes[] = {
      "System.Collections.Generic.Dictionary`2[[",
      "System.Collections.Generic.KeyValuePair`2[[",
      "System.Collections.Generic.GenericEqualityComparer`1[[",
      "System.Collections.Generic.EnumEqualityComparer`1[[",
      "System.Collections.Generic.ObjectEqualityComparer`1[["};
  // Generic names carry their type arguments after "[[", so only the part up to there is compared.
  // The arguments are not judged here; Keep checks the types of the records it actually copies.
  for (std::string_view prefix : kPrefixes) {
    if (name.starts_with(prefix)) return true;
  }
  return name == "System.OrdinalComparer" || name == "System.DateTime" || name == "System.TimeSpan" ||
         name == "System.Decimal";
}

// Read and Kept ask this before anything is built, so that such a value survives as its record
// instead of failing the load.
bool HasNoForm(N::PrimitiveType type) {
  return type == N::PrimitiveType::Decimal || type == N::PrimitiveType::DateTime || type == N::PrimitiveType::TimeSpan;
}

// A part of a file kept as its records: its own copy of the nodes, which the
// document unlinks when the last value holding it goes.
struct KeptRecords {
  // Nodes of a cycle hold each other through shared pointers, so letting go of root alone would
  // not free them.
  N::Document document;
  // The node that GraphBuilder::Instance hands back to the writer when the value is saved again.
  N::NodePtr root;
};

const TypeInfo& KeptRecordsType() {
  // Callers recognise kept records by the address of this one object, not by its name, so the
  // description must not be copied for that test.
  static const TypeInfo type = [] {
    TypeInfo t;
    t.fullName = "Tarnwick.Saving.Runtime.KeptRecords";
    t.name = "KeptRecords";
    t.kind = TypeKind::Instance;
    return t;
  }();
  return type;
}

}  // namespace

Engine::Value DateTimeValue(Engine::Nrbf::DateTime date) {
  // A date becomes a kept record with a single primitive node, the same form Read gives a date
  // found in an object slot, so both are written back the same way.
  auto kept = std::make_shared<KeptRecords>();
  kept->root = kept->document.Own(N::MakePrimitive(N::PrimitiveValue(date)));
  // The aliasing shared_ptr shares ownership with kept, so the records are still destroyed as
  // KeptRecords although the value sees only void.
  return Value(Engine::InstanceValue{&KeptRecordsType(), std::shared_ptr<void>(kept, kept.get())});
}

bool TryGetDateTime(const Engine::Value& value, Engine::Nrbf::DateTime& date) {
  if (!value.IsInstance()) return false;
  const auto& instance = value.As<Engine::InstanceValue>();
  // The address of the type must match before the pointer is cast, since other instances point to
  // objects of entirely different types.
  if (instance.type != &KeptRecordsType() || !instance.pointer) return false;
  const N::NodePtr& root = static_cast<const KeptRecords*>(instance.pointer.get())->root;
  // Kept records may also be a dictionary or a cyclic object, so the root's kind is tested before
  // it is read as a primitive. On every false return, date is left as it was.
  if (N::IsNull(root) || root->Kind() != N::NodeKind::Primitive) return false;
  const auto* found = std::get_if<N::DateTime>(&root->AsPrimitive());
  if (!found) return false;
  date = *found;
  return true;
}

namespace {

// ---------------------------------------------------------------- writing

// The string nodes of a graph by their text: open addressing in one array,
// so that a save of many texts costs no allocation per text for the lookup.
class TextTable {
 public:
  const N::NodePtr* Find(std::string_view text) const {
    // On an empty table size() - 1 would wrap round to a huge mask, and the probe would read a
    // slot that does not exist.
    if (slots_.empty()) return nullptr;
    // The size is a power of two, so the mask takes the place of a modulo. Insert keeps at least
    // half of the slots free, so the walk reaches either the text or an empty slot and ends.
    for (std::size_t at = Hash(text) & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
      const N::NodePtr& node = slots_[at];
      if (!node) return nullptr;
      if (node->AsString() == text) return &node;
    }
  }

  // The text must not be in the table yet.
  const N::NodePtr& Insert(N::NodePtr node) {
    // The first text makes the table 64 slots large. The 33rd doubles it to 128, because 2 * 33 is
    // more than 64.
    if (2 * (count_ + 1) > slots_.size()) Grow();
    ++count_;
    // The reference points into slots_ and holds only until the next Grow; String copies the
    // pointer out at once.
    return Place(std::move(node));
  }

 private:
  static std::size_t Hash(std::string_view text) { return std::hash<std::string_view>{}(text); }

  const N::NodePtr& Place(N::NodePtr node) {
    // Takes the first free slot from the hash on, without comparing texts and without counting, so
    // Grow can use it to move nodes that are already counted.
    std::size_t at = Hash(node->AsString()) & (slots_.size() - 1);
    while (slots_[at]) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = std::move(node);
    return slots_[at];
  }

  void Grow() {
    std::vector<N::NodePtr> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, nullptr);
    // A slot depends on the table size through the mask, so each node has to be placed anew rather
    // than copied to its old index.
    for (N::NodePtr& node : old) {
      if (node) Place(std::move(node));
    }
  }

  // A null pointer marks a free slot. Nothing is ever removed, so a probe may stop at the first
  // free slot it meets.
  std::vector<N::NodePtr> slots_;
  std::size_t count_ = 0;
};

// One builder serves one graph. Its document cuts the links between the nodes when it goes, so the
// result of Root must be written while the builder is still alive, as Serialize does.
class GraphBuilder {
 public:
  explicit GraphBuilder(const SurrogateSelector* selector) : selector_(selector) {}

  N::NodePtr Root(const Value& value) {
    // Null is allowed inside a graph, where Boxed gives an empty slot for it, but not as the root.
    if (value.IsNull()) Fail("A missing object cannot be saved.");
    if (auto primitive = PrimitiveOf(value)) {
      // A boxed primitive root is its core type's record with one member.
      const N::PrimitiveType type = N::TypeOf(*primitive);
      auto classType = N::MakeClassType(std::string(N::SystemTypeName(type)), "",
                                        {{"m_value", N::TypeSpec::Primitive(type)}});
      return Own(N::MakeClass(std::move(classType), {N::MakePrimitive(*primitive)}));
    }
    return Boxed(value, 0);
  }

 private:
  const N::NodePtr& Own(const N::NodePtr& node) { return document_.Own(node); }

  static void CheckDepth(int depth) {
    if (depth > kMaxDepth) Fail("The save is nested deeper than " + std::to_string(kMaxDepth) + " levels.");
  }

  // A value in an object slot.
  N::NodePtr Boxed(const Value& value, int depth) {
    // Array items and non-primitive members come through here on their way down, so this one test
    // bounds the recursion of Array, Items, Record and Instance. Depth 256 still passes and 257
    // fails.
    CheckDepth(depth);
    return std::visit(
        [&](const auto& v) -> N::NodePtr {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            return nullptr;
          } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, char16_t>) {
            // Primitive and string nodes refer to no other node, so they need no place in
            // document_, which exists to cut links.
            return N::MakePrimitive(N::PrimitiveValue(v));
          } else if constexpr (std::is_same_v<T, Engine::SharedString>) {
            return String(v);
          } else if constexpr (std::is_same_v<T, Engine::EnumValue>) {
            return Enum(v);
          } else if constexpr (std::is_same_v<T, std::shared_ptr<Engine::ArrayValue>>) {
            return Array(v, depth);
          } else if constexpr (std::is_same_v<T, std::shared_ptr<Engine::RecordValue>>) {
            return Record(value, *v, depth);
          } else if constexpr (std::is_same_v<T, Engine::InstanceValue>) {
            return Instance(v, depth);
          } else {
            Fail("Type '" + Describe(value) + "' is an engine object and is not serializable.");
          }
        },
        value.storage());
  }

  // A value in a slot of the declared type.
  N::NodePtr Member(const Value& value, const N::TypeSpec& slot, const std::string& owner, const std::string& name,
                    int depth) {
    if (slot.binaryType == N::BinaryType::Primitive) {
      auto primitive = PrimitiveOf(value);
      // The type must match exactly, without widening: an Int64 value in an Int32 slot fails even
      // if the number would fit, because the slot's bytes are read back by the declared type.
      if (!primitive || N::TypeOf(*primitive) != slot.primitiveType) {
        Fail("Field " + owner + "." + name + " is " + std::string(N::SystemTypeName(slot.primitiveType)) +
             " but holds " + Describe(value) + ".");
      }
      return N::MakePrimitive(std::move(*primitive));
    }
    return Boxed(value, depth);
  }

  // Equal texts become one string record, referenced after its first use: a
  // text repeated many times costs five bytes per use, as in the file it came from.
  N::NodePtr String(const Engine::SharedString& text) {
    if (const N::NodePtr* found = strings_.Find(text.str())) return *found;
    return strings_.Insert(N::MakeString(text));
  }

  N::NodePtr Enum(const Engine::EnumValue& value) {
    if (!value.type) Fail("An enum value without its type cannot be saved.");
    // The stream holds enums as Int32: 2147483647 passes, while 2147483648 is refused instead of
    // turning negative in the cast below.
    if (value.value < std::numeric_limits<std::int32_t>::min() || value.value > std::numeric_limits<std::int32_t>::max()) {
      Fail("The value " + std::to_string(value.value) + " of " + value.type->fullName + " does not fit 32 bits.");
    }
    const Shape& shape = ShapeOf(*value.type);
    return Own(N::MakeStruct(shape.classType, {N::MakePrimitive(static_cast<std::int32_t>(value.value))}));
  }

  N::NodePtr Array(const std::shared_ptr<Engine::ArrayValue>& array, int depth) {
    // An array met again, from another slot or from within itself, gives the node already made, so
    // sharing and cycles end up in the stream as references.
    if (auto found = shared_.find(array.get()); found != shared_.end()) return found->second;
    if (array->list) return List(*array, depth);
    return Items(*array, array.get(), depth);
  }

  // A List<T> as BinaryFormatter records it: its items array (as long as the
  // list, so no tail), the count and a modification count.
  N::NodePtr List(const Engine::ArrayValue& list, int depth) {
    // Lists with the same element type share one class type. The key may be null, which stands for
    // a list of objects.
    N::ClassTypePtr& type = listTypes_[list.elementType];
    if (!type) {
      const N::TypeSpec int32 = N::TypeSpec::Primitive(N::PrimitiveType::Int32);
      type = N::MakeClassType(std::string(kListPrefix) + QualifiedName(list.elementType) + "]]", "",
                              {{"_items", ArraySpec(list.elementType)}, {"_size", int32}, {"_version", int32}});
    }
    // _size is an Int32 member, so a longer list could not state its own length.
    if (list.items.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) Fail("The list is too long.");
    const auto size = static_cast<std::int32_t>(list.items.size());
    // Registered before its items, so that an item referring back to the list finds it.
    const N::NodePtr& node = Remember(&list, N::MakeClass(type, {}));
    // The array gets no identity: under the list's address Remember would find the list already
    // there and return the list's node in place of the array's. The depth is not raised here;
    // Items raises it for each item.
    N::NodePtr items = Items(list, nullptr, depth);
    // The values follow the member order of the class type made above. A list of 3 items writes 3
    // both as _size and as _version.
    node->AsClass().values = {std::move(items), N::MakePrimitive(size), N::MakePrimitive(size)};
    return node;
  }

  // The array of the items; an identity to share it by, or none.
  N::NodePtr Items(const Engine::ArrayValue& array, const void* identity, int depth) {
    const auto remember = [&](N::NodePtr node) { return identity ? Remember(identity, std::move(node)) : Own(node); };
    N::ArrayData data;
    const TypeInfo* element = array.elementType;
    const auto& items = array.items;
    const auto primitive = IsObjectType(element) ? std::nullopt : PrimitiveOf(element->kind);
    // Primitive items go into data.primitives as raw values, without a node each. That form has no
    // room for null or for another type, so a single such item fails the whole array.
    if (primitive) {
      data.element = N::TypeSpec::Primitive(*primitive);
      data.primitives.reserve(items.size());
      for (const Value& item : items) {
        auto raw = PrimitiveOf(item);
        if (!raw || N::TypeOf(*raw) != *primitive) {
          Fail("An array of " + element->fullName + " holds " + Describe(item) + ".");
        }
        data.primitives.push_back(std::move(*raw));
      }
      return remember(N::MakeArray(std::move(data)));
    }

    bool valueItems = false;
    if (IsObjectType(element)) {
      data.element = N::TypeSpec::Object();
    } else if (element->kind == TypeKind::String) {
      data.element = N::TypeSpec::String();
      for (const Value& item : items) {
        // Null texts are accepted, because each item is a slot of its own. The check runs over the
        // whole array before its node is made.
        if (!item.IsNull() && !item.Is<std::string>()) Fail("An array of System.String holds " + Describe(item) + ".");
      }
    } else if (element->kind == TypeKind::Array) {
      data.arrayType = N::BinaryArrayType::Jagged;
      // The element is declared by its own array type, so an array of Int32 arrays says that each
      // item is an Int32 array rather than an object.
      data.element = SpecFor(element);
      for (const Value& item : items) {
        if (!item.IsNull() && !item.IsArray()) Fail("An array of arrays holds " + Describe(item) + ".");
      }
    } else if (element->kind == TypeKind::Instance && element->element && IsRecordType(*element->element)) {
      // The items are references to class instances, so valueItems stays false and null items are
      // allowed.
      data.element = N::TypeSpec::Class(element->element->fullName, FullLibraryName(element->element->library));
    } else if (IsRecordType(*element) || IsEnumType(*element)) {
      // Structs and enums are inline records, one per item.
      data.element = N::TypeSpec::Class(element->fullName, FullLibraryName(element->library));
      valueItems = IsValueType(*element);
    } else {
      Fail("Arrays of " + element->fullName + " cannot be saved.");
    }
    // Registered before its items, so that an item referring back to the
    // array finds it.
    const N::NodePtr node = remember(N::MakeArray(std::move(data)));
    auto& out = node->AsArray().items;
    out.reserve(items.size());
    for (const Value& item : items) {
      // An inline item cannot say null, and GraphReader::Array refuses a file with such a gap, so
      // the failure comes at saving, while the value is still in memory.
      if (valueItems && item.IsNull()) Fail("An array of " + element->fullName + " holds a missing value.");
      out.push_back(Boxed(item, depth + 1));
    }
    return node;
  }

  N::NodePtr Record(const Value& boxed, const Engine::RecordValue& record, int depth) {
    if (!record.type) Fail("A record without its type cannot be saved.");
    const TypeInfo& type = *record.type;
    if (selector_) {
      // Asked before ShapeOf, so a type with a surrogate needs no registered layout. Resolve asks
      // in the same order when reading, which keeps both directions on the same form.
      if (const SurrogateBase* surrogate = selector_->GetSurrogate(type)) return Surrogate(*surrogate, type, boxed);
    }
    const Shape& shape = ShapeOf(type);
    if (!shape.valueType) {
      if (auto found = shared_.find(&record); found != shared_.end()) return found->second;
    }
    // A class is remembered while still empty, so a member that leads back to the record finds
    // this node instead of recursing without end. An inline struct belongs to one slot and is not
    // remembered.
    N::NodePtr node = shape.valueType ? N::MakeStruct(shape.classType, {})
                                      : Remember(&record, N::MakeClass(shape.classType, {}));
    auto& values = node->AsClass().values;
    values.reserve(shape.fields.size());
    for (std::size_t i = 0; i < shape.fields.size(); ++i) {
      const FieldInfo& field = *shape.fields[i];
      // The lookup uses the plain field name, not the member name. A protected field listed as
      // "x", "B+x" and "A+x" thus gives the same value to all three members.
      const Value* value = record.Find(field.name);
      if (!value) Fail("The record " + type.fullName + " has no value for its field " + field.name + ".");
      values.push_back(Member(*value, shape.classType->members[i].type, type.fullName, field.name, depth + 1));
    }
    return node;
  }

  N::NodePtr Instance(const Engine::InstanceValue& instance, int depth) {
    if (!instance.pointer) return nullptr;
    if (!instance.type) Fail("An instance without its type cannot be saved.");
    // The records are handed over without Own, because they belong to the document inside the
    // value; if this builder's document took them, it would cut links the value still needs when
    // the builder goes.
    if (instance.type == &KeptRecordsType()) return static_cast<const KeptRecords*>(instance.pointer.get())->root;
    if (auto found = shared_.find(instance.pointer.get()); found != shared_.end()) return found->second;
    const TypeInfo& type = *instance.type;
    const Shape& shape = ShapeOf(type);
    // Registered before the fields are read, so an instance that refers to itself ends in a
    // reference to this node.
    const N::NodePtr& node = Remember(instance.pointer.get(), N::MakeClass(shape.classType, {}));
    auto& values = node->AsClass().values;
    values.reserve(shape.fields.size());
    for (std::size_t i = 0; i < shape.fields.size(); ++i) {
      const FieldInfo& field = *shape.fields[i];
      const Value value = field.get(instance.pointer.get());
      values.push_back(Member(value, shape.classType->members[i].type, type.fullName, field.name, depth + 1));
    }
    return node;
  }

  N::NodePtr Surrogate(const SurrogateBase& surrogate, const TypeInfo& type, const Value& value) {
    // info_ is reused from one value to the next, so the members of the previous value must be
    // cleared first.
    info_.Clear();
    surrogate.GetObjectData(value, info_);
    std::vector<N::MemberInfo> members;
    std::vector<N::NodePtr> values;
    members.reserve(info_.members().size());
    values.reserve(info_.members().size());
    for (const auto& [name, primitive] : info_.members()) {
      members.push_back({name, N::TypeSpec::Primitive(N::TypeOf(primitive))});
      values.push_back(N::MakePrimitive(primitive));
    }
    // One record type per surrogate while its members stay the same.
    N::ClassTypePtr& cached = surrogateTypes_[&type];
    // The surrogate decides the members anew for each value. If one of them changes its name or
    // type, the cached class type would describe the wrong layout, so it is replaced.
    if (!cached || cached->members != members) {
      cached = N::MakeClassType(type.fullName, FullLibraryName(type.library), std::move(members));
    }
    return N::MakeStruct(cached, std::move(values));
  }

  const N::NodePtr& Remember(const void* identity, N::NodePtr node) {
    // emplace keeps an existing entry, so each identity must be looked up before it is remembered;
    // a second node for it would be dropped and the first one returned.
    return shared_.emplace(identity, Own(node)).first->second;
  }

  // May be null; then each record is written by its registered fields.
  const SurrogateSelector* selector_;
  SerializationInfo info_;
  std::unordered_map<const void*, N::NodePtr> shared_;  // reference types by identity
  TextTable strings_;
  std::unordered_map<const TypeInfo*, N::ClassTypePtr> surrogateTypes_;
  std::unordered_map<const TypeInfo*, N::ClassTypePtr> listTypes_;  // by element type
  N::Document document_;  // cuts the links of a cyclic graph when done
};

// ---------------------------------------------------------------- reading

// Fields of these types cannot hold null.
bool HoldsValueType(const TypeInfo& type) {
  // Text is included although it is no value type: Record turns a null text into an empty one.
  // Fields that hold class instances or arrays are not included and stay null.
  return type.IsPrimitive() || type.kind == TypeKind::String || type.kind == TypeKind::Enum ||
         (type.kind == TypeKind::Struct && IsValueType(type));
}

// The zero of a type, for a record with no default instance to copy from.
Value ZeroOf(const TypeInfo& type) {
  // The exact C++ type of each zero matters, since the Value takes its type from it. A plain 0 for
  // an Int16 field would be held as Int32, and Member would refuse the record at the next save.
  switch (type.kind) {
    case TypeKind::Bool: return false;
    case TypeKind::Char: return char16_t{0};
    case TypeKind::SByte: return std::int8_t{0};
    case TypeKind::Byte: return std::uint8_t{0};
    case TypeKind::Int16: return std::int16_t{0};
    case TypeKind::UInt16: return std::uint16_t{0};
    case TypeKind::Int32: return std::int32_t{0};
    case TypeKind::UInt32: return std::uint32_t{0};
    case TypeKind::Int64: return std::int64_t{0};
    case TypeKind::UInt64: return std::uint64_t{0};
    case TypeKind::Float: return 0.f;
    case TypeKind::Double: return 0.0;
    case TypeKind::String: return std::string();
    case TypeKind::Enum: return Engine::EnumValue{&type, 0};
    default: return Value();
  }
}

// One reader serves one document. Its maps are keyed by the addresses of nodes and class types, so
// the document must outlive it, which the order of declaration in both callers ensures.
class GraphReader {
 public:
  GraphReader(const SurrogateSelector* selector, std::size_t maxBytes) : selector_(selector), maxBytes_(maxBytes) {}

  // The root of a file of entries, each entry built on its own.
  Value ReadEntries(const N::NodePtr& root, std::vector<std::string>& dropped) {
    const TypeInfo& entryType = Engine::TypeOf<AdaptableSave::Entry>();
    // Only an array declared with the entry type is read entry by entry. Any other root goes
    // through Read as a whole, where the first failure ends the load.
    if (N::IsNull(root) || root->Kind() != N::NodeKind::Array ||
        root->AsArray().element.binaryType != N::BinaryType::Class ||
        root->AsArray().element.className != entryType.fullName) {
      return Read(root, 0);
    }
    std::vector<Value> entries;
    for (const N::NodePtr& item : root->AsArray().items) {
      try {
        entries.push_back(Read(item, 1));
      } catch (const SerializationError& error) {
        // The entry could not be built, so its key is taken from the raw record. A failed entry
        // with the key "hp" is reported as "hp: " followed by the error text; one without a
        // readable key as "(no key)".
        const N::NodePtr* key = N::IsNull(item) || item->Kind() != N::NodeKind::Class ? nullptr : item->AsClass().Find("key");
        const bool named = key && !N::IsNull(*key) && (*key)->Kind() == N::NodeKind::String;
        dropped.push_back((named ? (*key)->AsString() : std::string("(no key)")) + ": " + error.what());
      }
    }
    // This path goes round Array, which would have charged the slots itself. Only the entries that
    // were built are counted.
    Charge(entries.size() * sizeof(Value));
    return Value::Array(&entryType, std::move(entries));
  }


  Value Read(const N::NodePtr& node, int depth) {
    if (N::IsNull(node)) return Value();
    if (depth > kMaxDepth) Fail("The save is nested deeper than " + std::to_string(kMaxDepth) + " levels.");
    switch (node->Kind()) {
      case N::NodeKind::Primitive:
        if (HasNoForm(N::TypeOf(node->AsPrimitive()))) return Keep(node);
        return Primitive(node->AsPrimitive());
      case N::NodeKind::String:
        // Values share the node's buffer: a text used many times is kept once.
        return Value(node->AsSharedString());
      case N::NodeKind::Array:
      case N::NodeKind::Class: break;
      case N::NodeKind::Null: return Value();
    }
    // A struct written inline is a value of its one slot: no other slot
    // refers to it, so it is neither shared nor part of a cycle of its own.
    if (node->Kind() == N::NodeKind::Class && node->AsClass().valueType && !Kept(*node)) {
      // Only NeedsKeeping is caught here. A Cycle passes through to the enclosing object that
      // started it, since an inline struct is never the start of one.
      try {
        return Class(node->AsClass(), depth);
      } catch (const NeedsKeeping&) {
        return Keep(node);
      }
    }
    // An object referred to from several places is built once, and each place gets a value that
    // refers to the same result.
    if (auto found = done_.find(node.get()); found != done_.end()) return found->second;
    // Values own what they hold, so a cycle could never be freed: the objects
    // of a cycle are kept as their records instead, from the first one met.
    if (!active_.insert(node.get()).second) throw Cycle{node.get()};
    Value value;
    try {
      value = Kept(*node)                             ? Keep(node)
              : node->Kind() == N::NodeKind::Array ? Array(node->AsArray(), depth)
                                                   : Class(node->AsClass(), depth);
    } catch (const Cycle& cycle) {
      active_.erase(node.get());
      // Take A holding B and B holding A. The second visit of A throws with A as the start; the
      // frame of B clears its mark and passes the exception on, and the frame of A keeps A
      // together with B as records. B gets no entry of its own in done_.
      if (cycle.start != node.get()) throw;
      value = Keep(node);
    } catch (const NeedsKeeping&) {
      active_.erase(node.get());
      value = Keep(node);
    } catch (...) {
      // The mark must go even on a failure: ReadEntries drops the entry and reads on with this
      // same reader, and a mark left behind would make a later reference to the node look like a
      // cycle.
      active_.erase(node.get());
      throw;
    }
    active_.erase(node.get());
    // Entered only when finished, kept or built, so done_ never gives out a half-built object.
    done_.emplace(node.get(), value);
    return value;
  }

 private:
  // Whether the node is kept as records rather than built.
  static bool Kept(const N::Node& node) {
    // Rectangular arrays and arrays of dates, time spans or decimals are kept whole, because no
    // in-memory array can hold their shape or their items.
    if (node.Kind() == N::NodeKind::Array) {
      const N::ArrayData& array = node.AsArray();
      return array.arrayType == N::BinaryArrayType::Rectangular ||
             (array.element.binaryType == N::BinaryType::Primitive && HasNoForm(array.element.primitiveType));
    }
    const N::ClassData& data = node.AsClass();
    return data.type && data.type->IsSystem() && IsKeptSystemName(data.type->name);
  }

  // A copy of the records reachable from the node, checked to hold only types
  // saves may hold; strings and primitives are shared, being immutable.
  Value Keep(const N::NodePtr& start) {
    auto kept = std::make_shared<KeptRecords>();
    // Each source node has one copy, entered before its links are followed. Nodes shared in the
    // source are thus shared in the copy, and a cycle closes on the copy itself.
    std::unordered_map<const N::Node*, N::NodePtr> copies;
    // Copies whose links are still to be filled. With this list in place of recursion, a long
    // chain of records uses no call depth.
    std::vector<std::pair<const N::Node*, N::Node*>> pending;
    const auto check = [](const std::string& name, const std::string& library) {
      const bool ok = library.empty() ? IsKeptSystemName(name) || IsLoadableType({library, name})
                                      : IsLoadableType({library, name});
      // Files of entries are parsed without a type filter, so unknown types can reach this point.
      // One of them among the reachable records fails the whole kept part.
      if (!ok) Fail("Type '" + name + "' is not a type saves may hold.");
    };
    const auto copyOf = [&](const N::NodePtr& node) -> N::NodePtr {
      if (N::IsNull(node) || node->Kind() == N::NodeKind::Primitive || node->Kind() == N::NodeKind::String) return node;
      auto [at, fresh] = copies.try_emplace(node.get());
      if (fresh) {
        N::Node::Data data;
        if (node->Kind() == N::NodeKind::Class) {
          const N::ClassData& source = node->AsClass();
          if (!source.type) Fail("A class record without its type.");
          check(source.type->name, source.type->library);
          // Charged before the copy is allocated, so the limit is met before the memory is taken.
          Charge(sizeof(N::Node) + source.values.size() * sizeof(N::NodePtr));
          data = N::ClassData{source.type, {}, source.valueType};
        } else {
          N::ArrayData array = node->AsArray();
          if (array.element.binaryType == N::BinaryType::Class || array.element.binaryType == N::BinaryType::SystemClass) {
            check(array.element.className, array.element.library);
          }
          Charge(sizeof(N::Node) + array.items.size() * sizeof(N::NodePtr) + array.primitives.size() * sizeof(N::PrimitiveValue));
          // The copied items still point to nodes of the source document. They are cleared here
          // and filled with links to the copies in the loop below.
          array.items.clear();
          data = std::move(array);
        }
        at->second = kept->document.Own(std::make_shared<N::Node>(std::move(data)));
        pending.emplace_back(node.get(), at->second.get());
      }
      return at->second;
    };
    kept->root = copyOf(start);
    while (!pending.empty()) {
      const auto [source, copy] = pending.back();
      pending.pop_back();
      const auto& links = source->Kind() == N::NodeKind::Class ? source->AsClass().values : source->AsArray().items;
      auto& out = copy->Kind() == N::NodeKind::Class ? copy->AsClass().values : copy->AsArray().items;
      out.reserve(links.size());
      // Links are added in source order, because the position of a value is what ties it to its
      // member in the class type. An array of primitives has no links and adds nothing.
      for (const N::NodePtr& link : links) out.push_back(copyOf(link));
    }
    return Value(Engine::InstanceValue{&KeptRecordsType(), std::shared_ptr<void>(kept, kept.get())});
  }

  void Charge(std::size_t bytes) {
    // built_ never exceeds maxBytes_, so the subtraction cannot wrap, while built_ + bytes could.
    // With a limit of 100 and 90 already built, 10 more pass and 11 fail.
    if (bytes > maxBytes_ - built_) {
      Fail("The save would build more than " + std::to_string(maxBytes_) +
           " bytes of values.");
    }
    built_ += bytes;
  }

  static Value Primitive(const N::PrimitiveValue& primitive) {
    auto value = ValueOf(primitive);
    if (!value) Fail("Values of type " + std::string(N::SystemTypeName(N::TypeOf(primitive))) + " cannot be loaded.");
    return std::move(*value);
  }

  Value Array(const N::ArrayData& array, int depth) {
    if (array.arrayType == N::BinaryArrayType::Rectangular) Fail("Multi-dimensional arrays cannot be loaded.");
    const TypeInfo* element = &Engine::TypeOf<Value>();
    // Charged from the recorded count before the items are reserved or read, so an oversized array
    // fails early.
    Charge(array.Count() * sizeof(Value));
    switch (array.element.binaryType) {
      case N::BinaryType::Primitive: {
        element = TypeOfPrimitive(array.element.primitiveType);
        if (!element) {
          Fail("Arrays of " + std::string(N::SystemTypeName(array.element.primitiveType)) + " cannot be loaded.");
        }
        std::vector<Value> items;
        items.reserve(array.primitives.size());
        for (const N::PrimitiveValue& primitive : array.primitives) items.push_back(Primitive(primitive));
        return Value::Array(element, std::move(items));
      }
      case N::BinaryType::String: element = &Engine::TypeOf<std::string>(); break;
      case N::BinaryType::Class: {
        // Being in the registry is not enough: engine objects may be found there too, and
        // IsLoadableType refuses them.
        element = Engine::TypeRegistry::Find(array.element.className, array.element.library);
        if (!element || !IsLoadableType({array.element.library, array.element.className})) {
          Fail("Type '" + array.element.className + "' is not a type saves may hold.");
        }
        break;
      }
      case N::BinaryType::PrimitiveArray:
      case N::BinaryType::StringArray:
      case N::BinaryType::ObjectArray: element = JaggedElement(array.element); break;
      default: break;  // other arrays of arrays read as object arrays
    }
    // An array of structs or enums holds its items inline: a null among them
    // is a damaged file, and a value that could never be saved again.
    const bool valueItems = array.element.binaryType == N::BinaryType::Class && IsValueType(*element);
    std::vector<Value> items;
    items.reserve(array.items.size());
    for (const N::NodePtr& item : array.items) {
      items.push_back(Read(item, depth + 1));
      if (valueItems && items.back().IsNull()) Fail("An array of " + element->fullName + " holds a missing value.");
    }
    return Value::Array(element, std::move(items));
  }

  // The in-memory type of the inner arrays of an array of arrays.
  static const TypeInfo* JaggedElement(const N::TypeSpec& inner) {
    switch (inner.binaryType) {
      case N::BinaryType::StringArray: return &Engine::TypeOf<std::vector<std::string>>();
      case N::BinaryType::PrimitiveArray:
        switch (inner.primitiveType) {
          case N::PrimitiveType::Boolean: return &Engine::TypeOf<std::vector<bool>>();
          case N::PrimitiveType::Byte: return &Engine::TypeOf<std::vector<std::uint8_t>>();
          case N::PrimitiveType::Char: return &Engine::TypeOf<std::vector<char16_t>>();
          case N::PrimitiveType::Double: return &Engine::TypeOf<std::vector<double>>();
          case N::PrimitiveType::Int16: return &Engine::TypeOf<std::vector<std::int16_t>>();
          case N::PrimitiveType::Int32: return &Engine::TypeOf<std::vector<std::int32_t>>();
          case N::PrimitiveType::Int64: return &Engine::TypeOf<std::vector<std::int64_t>>();
          case N::PrimitiveType::SByte: return &Engine::TypeOf<std::vector<std::int8_t>>();
          case N::PrimitiveType::Single: return &Engine::TypeOf<std::vector<float>>();
          case N::PrimitiveType::UInt16: return &Engine::TypeOf<std::vector<std::uint16_t>>();
          case N::PrimitiveType::UInt32: return &Engine::TypeOf<std::vector<std::uint32_t>>();
          case N::PrimitiveType::UInt64: return &Engine::TypeOf<std::vector<std::uint64_t>>();
          default: break;
        }
        break;
      default: break;
    }
    // Inner object arrays end here, as do inner arrays of primitives without an in-memory type,
    // such as TimeSpan; the outer array then counts as an array of object arrays.
    return &Engine::TypeOf<std::vector<Value>>();
  }

  // What a recorded class type is here, worked out once per stream type.
  struct Resolved {
    // The kind tells which fields below are filled: none for BoxedPrimitive and List, type for
    // Enum, type and surrogate for Surrogate, and type with the two field lists for Record.
    enum class Kind { BoxedPrimitive, List, Surrogate, Enum, Record } kind = Kind::Record;
    const TypeInfo* type = nullptr;
    const SurrogateBase* surrogate = nullptr;
    std::vector<const FieldInfo*> all;          // the type's fields, base first
    std::vector<std::ptrdiff_t> memberToField;  // stream member -> index in `all`, or -1
  };

  const Resolved& Resolve(const N::ClassType& classType) {
    // Results are kept by the address of the class type, so the work on names is done once however
    // many records share it. A refused type is not stored and fails again at each record.
    if (auto found = resolved_.find(&classType); found != resolved_.end()) return found->second;
    Resolved out;
    if (classType.IsSystem() && IsListName(classType.name)) {
      out.kind = Resolved::Kind::List;
      return resolved_.emplace(&classType, std::move(out)).first->second;
    }
    if (classType.IsSystem()) {
      // Exactly one member named m_value is required, which is what lets Class read values[0]
      // without a search. Core types kept as records do not come this far, as Read sorts them out
      // first.
      if (!IsBoxedPrimitiveName(classType.name) || classType.members.size() != 1 ||
          classType.members[0].name != "m_value") {
        Fail("Type '" + classType.name + "' is not a type saves may hold.");
      }
      out.kind = Resolved::Kind::BoxedPrimitive;
      return resolved_.emplace(&classType, std::move(out)).first->second;
    }
    out.type = Engine::TypeRegistry::Find(classType.name, classType.library);
    if (!out.type || !IsLoadableType({classType.library, classType.name})) {
      Fail("Type '" + classType.name + "' of library '" + classType.library + "' is not a type saves may hold.");
    }
    const TypeInfo& type = *out.type;
    if (selector_) out.surrogate = selector_->GetSurrogate(type);
    if (out.surrogate) {
      out.kind = Resolved::Kind::Surrogate;
    } else if (type.kind == TypeKind::Enum) {
      out.kind = Resolved::Kind::Enum;
    } else {
      out.all = type.AllFields();
      const Shape& shape = ShapeOf(type);
      // Members are matched by name, so a file whose fields stand in another order still loads. A
      // member without a matching field gets -1, and Record skips it.
      for (const N::MemberInfo& member : classType.members) out.memberToField.push_back(FieldIndex(type, shape, out.all, member.name));
    }
    return resolved_.emplace(&classType, std::move(out)).first->second;
  }

  // Our own names first; then a plain name of any inherited field, and
  // "<Type>+<field>" of a field of that type or one it inherits, as other
  // writers (and older files) name them.
  static std::ptrdiff_t FieldIndex(const TypeInfo& type, const Shape& shape, const std::vector<const FieldInfo*>& all,
                                   const std::string& member) {
    const FieldInfo* field = nullptr;
    for (std::size_t i = 0; i < shape.memberNames.size() && !field; ++i) {
      if (shape.memberNames[i] == member) field = shape.fields[i];
    }
    if (!field) {
      // The split is at the last plus, so "Base+hp" gives the owner "Base" and the name "hp", and
      // "Outer+Inner+hp" gives the owner "Outer+Inner".
      const auto plus = member.rfind('+');
      const std::string_view owner = plus == std::string::npos ? std::string_view() : std::string_view(member).substr(0, plus);
      const std::string_view name = plus == std::string::npos ? std::string_view(member) : std::string_view(member).substr(plus + 1);
      // The loop climbs to the class named before the plus. If no class in the chain has that
      // name, from becomes null, the search is skipped and the result is -1. A name without an
      // owner starts at the type itself.
      const TypeInfo* from = &type;
      while (from && !owner.empty() && from->name != owner) from = from->base;
      // The search runs from the nearest class towards the root, so where two classes have a field
      // of the same name, the more derived one wins.
      for (const TypeInfo* t = from; t && !field; t = t->base) {
        for (const FieldInfo& candidate : t->fields) {
          if (candidate.name == name) {
            field = &candidate;
            break;
          }
        }
      }
    }
    // Fields are compared by address, so the list must point to the same FieldInfo objects that
    // the types hold; equal names alone would not match.
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i] == field) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
  }

  Value Class(const N::ClassData& data, int depth) {
    if (!data.type) Fail("A class record without its type.");
    const Resolved& resolved = Resolve(*data.type);
    switch (resolved.kind) {
      case Resolved::Kind::BoxedPrimitive:
        if (N::IsNull(data.values[0]) || data.values[0]->Kind() != N::NodeKind::Primitive) {
          Fail("A boxed " + data.type->name + " without its value.");
        }
        return Primitive(data.values[0]->AsPrimitive());
      case Resolved::Kind::List: return List(data, depth);
      case Resolved::Kind::Surrogate: {
        SerializationInfo info;
        for (std::size_t i = 0; i < data.values.size(); ++i) {
          const N::NodePtr& member = data.values[i];
          // A surrogate's record may hold only primitives, as GraphBuilder::Surrogate writes it; a
          // null, a text or a nested record in it is refused.
          if (N::IsNull(member) || member->Kind() != N::NodeKind::Primitive) {
            Fail("Member " + data.type->members[i].name + " of " + data.type->name + " is not a number.");
          }
          info.AddValue(data.type->members[i].name, member->AsPrimitive());
        }
        return resolved.surrogate->SetObjectData(Value(), info, selector_);
      }
      case Resolved::Kind::Enum: {
        const N::NodePtr* value = data.Find("value__");
        if (!value || N::IsNull(*value) || (*value)->Kind() != N::NodeKind::Primitive) {
          Fail("The enum " + data.type->name + " has no value.");
        }
        // The recorded number is not required to be an Int32: it is widened to 64 bits, so an enum
        // stored as a Byte loads too and is written as Int32 at the next save.
        return Value(Engine::EnumValue{resolved.type, Primitive((*value)->AsPrimitive()).ToInt64()});
      }
      case Resolved::Kind::Record: break;
    }
    return Record(resolved, data, depth);
  }
  // A List<T>: the first _size items of its array, which may be longer (its
  // capacity) and shared with other lists.
  Value List(const N::ClassData& data, int depth) {
    const N::NodePtr* items = data.Find("_items");
    const N::NodePtr* size = data.Find("_size");
    if (!items || N::IsNull(*items) || (*items)->Kind() != N::NodeKind::Array) Fail("A list without its items.");
    const N::ArrayData& array = (*items)->AsArray();
    // A size that is missing or null leaves the count at 0, which gives an empty list whatever the
    // array holds.
    std::int64_t count = 0;
    if (size && !N::IsNull(*size)) {
      const auto* value = (*size)->Kind() == N::NodeKind::Primitive ? std::get_if<std::int32_t>(&(*size)->AsPrimitive()) : nullptr;
      if (!value) Fail("A list whose size is not a number.");
      count = *value;
    }
    // A size of 3 in an array of 4 is normal, the fourth slot being spare capacity; 5 in an array
    // of 4 is refused, as the copy below would run past the end. The cast is reached only for
    // counts that are not negative.
    if (array.arrayType != N::BinaryArrayType::Single || count < 0 || static_cast<std::uint64_t>(count) > array.Count()) {
      Fail("A list of " + std::to_string(count) + " items in an array of " + std::to_string(array.Count()) + ".");
    }
    const Value all = Read(*items, depth + 1);
    // The list takes copies of the items, so its slots are charged on top of those of the array: 3
    // items in an array of 4 cost 7 slots.
    Charge(static_cast<std::size_t>(count) * sizeof(Value));
    const auto& source = all.array().items;
    return Value::List(all.array().elementType, std::vector<Value>(source.begin(), source.begin() + count));
  }

  Value Record(const Resolved& resolved, const N::ClassData& data, int depth) {
    const TypeInfo& type = *resolved.type;
    auto record = std::make_shared<Engine::RecordValue>();
    record->type = &type;
    record->fields.reserve(resolved.all.size());
    // Each field starts as null, and null is what the later pass takes as having no value. The
    // order is that of resolved.all, so one index serves both lists.
    for (const FieldInfo* field : resolved.all) record->fields.emplace_back(field->name, Value());
    // The defaults go first, so that the file's fields overwrite them.
    if (AdaptableClass::IsAdaptable(type)) AdaptableClass::SetDefaultValue(type, *record);
    // Most records have few fields: their marks need no allocation.
    std::bitset<64> fewInFile;
    // Up to 64 fields are marked in the bitset and the vector stays empty, which is also how the
    // two lambdas tell the cases apart; a type with 65 fields uses the vector.
    std::vector<bool> manyInFile(resolved.all.size() > fewInFile.size() ? resolved.all.size() : 0, false);
    const auto markInFile = [&](std::size_t field) {
      if (manyInFile.empty()) fewInFile.set(field);
      else manyInFile[field] = true;
    };
    const auto isInFile = [&](std::size_t field) { return manyInFile.empty() ? fewInFile.test(field) : manyInFile[field]; };
    for (std::size_t i = 0; i < data.values.size() && i < resolved.memberToField.size(); ++i) {
      const std::ptrdiff_t field = resolved.memberToField[i];
      if (field < 0) continue;  // a field this build no longer has
      // Several members may lead to one slot, such as "x", "B+x" and "A+x" for a protected field;
      // the last one in the file stays.
      Value& slot = record->fields[static_cast<std::size_t>(field)].second;
      slot = Read(data.values[i], depth + 1);
      // A field of a primitive type takes only that type: a file that names
      // another (damaged metadata) is refused, as the record could not be
      // saved again.
      if (const FieldInfo* info = resolved.all[static_cast<std::size_t>(field)]; info && info->type) {
        if (const auto declared = PrimitiveOf(info->type->kind)) {
          const auto held = PrimitiveOf(slot);
          // A null is not refused here, since it holds no primitive; the pass below gives the
          // field its default.
          if (held && N::TypeOf(*held) != *declared)
            Fail("Field " + type.fullName + "." + info->name + " is " + std::string(N::SystemTypeName(*declared)) +
                 " but the file holds " + std::string(N::SystemTypeName(N::TypeOf(*held))) + ".");
        }
      }
      markInFile(static_cast<std::size_t>(field));
    }
    // A value-type field left without a value (missing from an older file, or
    // null) takes the type's declared default, so that the record is whole and
    // saves again; a null text reads as empty.
    std::shared_ptr<void> defaults;
    for (std::size_t i = 0; i < record->fields.size(); ++i) {
      Value& value = record->fields[i].second;
      const FieldInfo& field = *resolved.all[i];
      if (!value.IsNull() || !field.type || !HoldsValueType(*field.type)) continue;
      // A text that the file gives as null becomes empty, while a text the file does not mention
      // goes on to the declared default.
      if (isInFile(i) && field.type->kind == TypeKind::String) {
        value = std::string();
        continue;
      }
      // The instance is made only when the first field needs a default, and then reused for the
      // rest; a complete record costs none.
      if (!defaults && type.createInstance) defaults = type.createInstance();
      value = defaults && field.get ? field.get(defaults.get()) : ZeroOf(*field.type);
    }
    // Structs stay records with named fields. Classes go on to become a real object, filled
    // through the setters.
    if (type.kind == TypeKind::Struct) return Value(std::move(record));
    // A shared instance of a plain class.
    if (!type.createInstance) Fail("Type '" + type.fullName + "' cannot be created.");
    std::shared_ptr<void> instance = type.createInstance();
    for (const auto& [name, value] : record->fields) {
      const FieldInfo* field = type.FindField(name);
      // A field without a setter is passed over, so its value in the object remains what
      // createInstance gave it.
      if (!field || !field->set) continue;
      // A typed field cannot hold records kept as they were (a cycle): the
      // instance is kept with them.
      if (value.IsInstance() && value.As<Engine::InstanceValue>().type == &KeptRecordsType() &&
          !IsObjectType(field->type)) {
        // Read catches this and keeps the object as records. If that object in turn sits in a
        // typed field of another class instance, the same test throws there, so the keeping moves
        // outwards until an object slot can take it.
        throw NeedsKeeping{};
      }
      try {
        field->set(instance.get(), value);
      } catch (const Engine::InvalidCastError&) {
        // The engine's cast and null errors become SerializationError, the one type ReadEntries
        // catches, so a misfit value costs one entry and not the whole file.
        Fail("Field " + type.fullName + "." + name + " cannot hold " + Describe(value) + ".");
      } catch (const Engine::NullReferenceError&) {
        Fail("Field " + type.fullName + "." + name + " cannot hold " + Describe(value) + ".");
      }
    }
    return Value(Engine::InstanceValue{&type, std::move(instance)});
  }

  // Thrown from the second visit of an object that is still being built.
  struct Cycle {
    // Used only for its address, which each frame compares with the node it is building to find
    // out whether the cycle began there.
    const N::Node* start;
  };
  // Thrown while building an object that must be kept as its records.
  struct NeedsKeeping {};

  const SurrogateSelector* selector_;
  const std::size_t maxBytes_;
  // Counts for the whole read and is never lowered, so entries that were dropped still use up part
  // of the limit.
  std::size_t built_ = 0;
  // Finished arrays and class objects by node. Texts, primitives and inline structs are not
  // entered.
  std::unordered_map<const N::Node*, Value> done_;
  // The arrays and class objects being built on the current path down from the root; meeting one
  // of them again means a cycle.
  std::unordered_set<const N::Node*> active_;
  // Record holds a reference to an entry while nested reads add more, which an unordered_map
  // allows because its elements stay in place.
  std::unordered_map<const N::ClassType*, Resolved> resolved_;
};

}  // namespace

bool IsLoadableType(const N::TypeName& type) {
  // An empty library marks a core type, judged by name alone; the registry is not asked about it.
  if (type.library.empty()) return IsBoxedPrimitiveName(type.name) || IsListName(type.name) || IsKeptSystemName(type.name);
  const TypeInfo* info = Engine::TypeRegistry::Find(type.name, type.library);
  if (!info || !info->registered || info->library.empty() || IsEngineObject(*info)) return false;
  // A class must be creatable, because Record ends by making an instance of it. A struct stays a
  // record and needs no such function.
  return info->kind == TypeKind::Enum || info->kind == TypeKind::Struct ||
         (info->kind == TypeKind::Class && info->createInstance);
}

BinarySerializer::BinarySerializer() = default;

void BinarySerializer::Serialize(const Value& graph, std::vector<std::uint8_t>& out) const {
  GraphBuilder builder(selector_.get());
  // A value that cannot be saved throws here, before anything is written to out.
  const N::NodePtr root = builder.Root(graph);
  try {
    N::Write(root, out);
  } catch (const std::invalid_argument& error) {
    // The writer may have put part of the stream into out before it failed, so the buffer is
    // emptied rather than left with half a file.
    out.clear();
    throw SerializationError(error.what());
  }
}

std::vector<std::uint8_t> BinarySerializer::Serialize(const Value& graph) const {
  std::vector<std::uint8_t> out;
  Serialize(graph, out);
  return out;
}

namespace {

N::ReadOptions Options(const DefaultSerializationBinder* binder) {
  N::ReadOptions options;
  if (binder) {
    // The binder is captured as a plain pointer and called during N::Read, so it must live at
    // least that long. It takes the library first and the name second.
    options.binder = [binder](const N::TypeName& recorded) { return binder->BindToType(recorded.library, recorded.name); };
  }
  return options;
}

}  // namespace

Value BinarySerializer::Deserialize(std::span<const std::uint8_t> bytes) const {
  N::ReadOptions options = Options(binder_);
  // With this filter, a single type that saves may not hold makes the parser refuse the whole
  // file; DeserializeEntries leaves it out to lose only single entries.
  options.acceptType = IsLoadableType;
  const N::Document document = N::Read(bytes, options);
  // The parser's byte limit is used again as the limit for the values built from its nodes.
  GraphReader reader(selector_.get(), options.limits.maxBytes);
  return reader.Read(document.Root(), 0);
}

Value BinarySerializer::DeserializeEntries(std::span<const std::uint8_t> bytes, std::vector<std::string>& dropped) const {
  // Unknown types are parsed as inert records, so that only the entries
  // holding them fail; nothing is built from a type that is not loadable.
  const N::ReadOptions options = Options(binder_);
  const N::Document document = N::Read(bytes, options);
  GraphReader reader(selector_.get(), options.limits.maxBytes);
  return reader.ReadEntries(document.Root(), dropped);
}

void BinarySerializer::SerializeEntries(const std::vector<AdaptableSaveEntry>& entries,
                                        std::vector<std::uint8_t>& out) const {
  if (EntriesCodec::TryWrite(entries, out)) return;
  // The codec declines without saying why, so a value that cannot be saved at all raises its error
  // on this path.
  Serialize(Engine::ToValue(entries), out);
}

void BinarySerializer::DeserializeEntriesInto(std::span<const std::uint8_t> bytes, std::vector<AdaptableSaveEntry>& out,
                                              std::vector<std::string>* dropped) const {
  if (EntriesCodec::TryRead(bytes, binder_, N::ReadLimits{}, out)) return;
  // With a list for dropped entries, those that fail are named there and the others load; without
  // one, the first failure throws. Names are added to the list, which is not cleared here.
  const Value value = dropped ? DeserializeEntries(bytes, *dropped) : Deserialize(bytes);
  // Assigned only once the whole value has been built. If the line above throws, out still holds
  // whatever TryRead left in it and must not be used.
  out = detail::Unbox<std::vector<AdaptableSaveEntry>>(value);
}

}  // namespace Tarnwick::Saving::Runtime

/*
 * Turns parsed JSON into boxed values by recursive descent: ReadJsonValue picks a reader from the
 * declared type's kind, and the readers for records and class instances call it back for each
 * field. Where the declared type is Value itself, ReadUntypedJson takes over and the JSON alone
 * decides the type. Each step inward makes a child JsonPath, which carries both the location for
 * messages and the depth that bounds the recursion. The first fault throws, so a caller gets a
 * complete value or none.
 */
#include "engine/content_values.hpp"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/errors.hpp"

namespace Engine {

using nlohmann::json;

namespace {

// JSON pointer escapes: "~" as "~0", "/" as "~1".
void AppendEscaped(std::string& out, std::string_view key) {
  // One pass over the key, so a "~" written as part of an escape is not escaped again: "a/b~c"
  // becomes "a~1b~0c".
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
}

// Before reading inside a container.
void CheckDepth(const JsonPath& at) {
  // A container at depth 511 passes and its scalars may sit at 512; another container at 512 is
  // refused. Every branch that recurses has to call this first.
  if (at.depth >= kMaxJsonDepth) at.Fail("nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
}

// The JSON library keeps non-negative literals as unsigned and negative ones as signed, so each
// storage form gets its own range check before the narrowing cast. A literal such as 1.0 is stored
// as floating point and refused, though it is whole.
template <typename I>
Value IntegerFrom(const json& j, const JsonPath& at, const char* typeName) {
  if (!j.is_number_integer()) at.Fail(std::string("expected an integer (") + typeName + "), found " + JsonKindName(j));
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    // Compared as unsigned, because a number above the Int64 maximum would turn negative if
    // fetched as signed. For a Byte, 300 > 255 fails here.
    if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) at.Fail(std::string("out of range for ") + typeName);
    return Value(static_cast<I>(u));
  }
  const auto v = j.get<std::int64_t>();
  // For unsigned targets the minimum is 0, so -1 stops at the first test. The upper bound is
  // compared as unsigned because the UInt64 maximum does not fit an Int64; the v > 0 guard keeps a
  // negative number from looking huge after that cast.
  if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
      (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<I>::max())))
    at.Fail(std::string("out of range for ") + typeName);
  return Value(static_cast<I>(v));
}

// The texts that stand for the values JSON numbers cannot hold.
bool NonFiniteFrom(const json& j, double& out) {
  // False leaves `out` untouched and lets the caller go on to its number check, which then reports
  // any other text as a string found in place of a number.
  if (!j.is_string()) return false;
  const auto& text = j.get_ref<const std::string&>();
  if (text == "NaN") out = std::numeric_limits<double>::quiet_NaN();
  else if (text == "Infinity") out = std::numeric_limits<double>::infinity();
  else if (text == "-Infinity") out = -std::numeric_limits<double>::infinity();
  else return false;
  return true;
}

double DoubleFrom(const json& j, const JsonPath& at) {
  double d = 0.0;
  if (NonFiniteFrom(j, d)) return d;
  if (!j.is_number()) at.Fail("expected a number, found " + JsonKindName(j));
  return j.get<double>();
}

// The three texts have to be caught before ReadJsonSingle, which accepts JSON numbers only.
float SingleFrom(const json& j, const JsonPath& at) {
  double d = 0.0;
  if (NonFiniteFrom(j, d)) return static_cast<float>(d);
  return ReadJsonSingle(j, at);
}

// The caller has already checked the depth and handled null. In object form, fields the JSON
// leaves out are simply absent from the record; no default is filled in.
Value RecordFrom(const json& j, const TypeInfo& type, const JsonPath& at, const JsonReadRules& rules) {
  Value out = Value::Record(&type);
  const auto fields = type.AllFields();
  if (j.is_array()) {
    // Without names a value can only be matched by position, so the count must be exact, even when
    // unknown fields are skipped. The order of AllFields is thus part of the file format.
    if (j.size() != fields.size())
      at.Fail("expected " + std::to_string(fields.size()) + " values for " + type.fullName);
    for (std::size_t i = 0; i < fields.size(); ++i)
      out.record().fields.emplace_back(fields[i]->name, ReadJsonValue(j[i], *fields[i]->type, at.Child(i), rules));
    return out;
  }
  if (!j.is_object()) at.Fail("expected an object for " + type.fullName + ", found " + JsonKindName(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = type.FindField(it.key());
    if (!f) {
      if (rules.skipUnknownFields) continue;
      at.Child(it.key()).Fail("unknown field of " + type.fullName);
    }
    out.record().fields.emplace_back(f->name, ReadJsonValue(it.value(), *f->type, at.Child(it.key()), rules));
  }
  return out;
}

// {"type": "Full.Name", "fields": {...}}: a record of a registered class
// assignable to the declared one.
Value InstanceFrom(const json& j, const TypeInfo& declared, const JsonPath& at, const JsonReadRules& rules) {
  // The tests run in this order because looking up a missing key on a const json is undefined;
  // contains() must come before the subscript.
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    at.Fail("expected {\"type\": ..., \"fields\": {...}} for " + declared.fullName);
  const std::string typeName = j["type"].get<std::string>();
  const TypeInfo* actual = TypeRegistry::Find(typeName);
  // The null test guards the other two. A class that is registered but has no createInstance is
  // refused with the same message.
  if (!actual || !actual->createInstance || !declared.IsAssignableFrom(*actual))
    at.Child("type").Fail("unknown type \"" + typeName + "\" for " + declared.fullName);
  // The record carries the named class, not the declared one, so fields added by a derived class
  // are found below.
  Value out = Value::Record(actual);
  if (j.contains("fields")) {
    const json& fj = j["fields"];
    // "fields" is a path step of its own, so each nested instance uses up two levels of depth, not
    // one.
    const JsonPath fieldsAt = at.Child("fields");
    if (!fj.is_object()) fieldsAt.Fail("expected an object");
    for (auto f = fj.begin(); f != fj.end(); ++f) {
      const FieldInfo* field = actual->FindField(f.key());
      if (!field) {
        if (rules.skipUnknownFields) continue;
        fieldsAt.Child(f.key()).Fail("unknown field of " + actual->fullName);
      }
      out.record().fields.emplace_back(field->name, ReadJsonValue(f.value(), *field->type, fieldsAt.Child(f.key()), rules));
    }
  }
  // Comes last, so a fault inside the fields is reported before a stray key beside them.
  // skipUnknownFields lets such stray keys pass too.
  if (!rules.skipUnknownFields) RefuseUnknownKeys(j, at, {"type", "fields"});
  return out;
}

}  // namespace

JsonPath JsonPath::Child(std::string_view key) const {
  JsonPath out{file, pointer, depth + 1};
  out.pointer += '/';
  AppendEscaped(out.pointer, key);
  return out;
}

JsonPath JsonPath::Child(std::size_t index) const {
  return {file, pointer + "/" + std::to_string(index), depth + 1};
}

void JsonPath::Fail(const std::string& what) const {
  throw ContentError(file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + what);
}

std::string JsonKindName(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "a value";
  }
}

// The value must be a JSON object, since asking an array's iterator for its key throws. An empty
// object passes.
void RefuseUnknownKeys(const json& object, const JsonPath& at, std::initializer_list<std::string_view> known) {
  for (auto k = object.begin(); k != object.end(); ++k) {
    bool listed = false;
    for (std::string_view name : known) listed = listed || k.key() == name;
    if (!listed) at.Child(k.key()).Fail("unknown key");
  }
}

std::int64_t ReadJsonInt64(const json& j, const JsonPath& at, std::string_view what) {
  if (!j.is_number_integer()) at.Fail("expected " + std::string(what) + ", found " + JsonKindName(j));
  // 9223372036854775808 is stored as unsigned and would wrap to a negative number in the get
  // below.
  if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    at.Fail("out of range for System.Int64");
  return j.get<std::int64_t>();
}

float ReadJsonSingle(const json& j, const JsonPath& at) {
  if (!j.is_number()) at.Fail("expected a number, found " + JsonKindName(j));
  const double d = j.get<double>();
  // Up to half a step past the largest Single, a number still rounds to it
  // (the shortest text of the largest Single reads back as slightly more).
  constexpr double kRoundsToMax = 0x1.ffffffp+127;
  // Strictly less, because the exact halfway point would round to infinity. The negated form also
  // refuses NaN, for which every comparison is false.
  if (!(std::fabs(d) < kRoundsToMax)) at.Fail("out of range for System.Single");
  constexpr auto kMax = static_cast<double>(std::numeric_limits<float>::max());
  // Clamped before the cast, so the result does not depend on how a value past the range converts:
  // 3.4028235e38 lies just above the largest Single and becomes it.
  if (d > kMax) return std::numeric_limits<float>::max();
  if (d < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(d);
}

Value ReadUntypedJson(const json& j, const JsonPath& at) {
  switch (j.type()) {
    case json::value_t::null: return Value();
    case json::value_t::boolean: return Value(j.get<bool>());
    case json::value_t::number_integer: {
      const auto v = j.get<std::int64_t>();
      if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        return Value(static_cast<std::int32_t>(v));
      return Value(v);
    }
    // 7 gives an Int32, 3000000000 an Int64, and 9223372036854775808 a UInt64, so the boxed type
    // depends on the number's size.
    case json::value_t::number_unsigned: {
      const auto u = j.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return Value(static_cast<std::int32_t>(u));
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return Value(static_cast<std::int64_t>(u));
      return Value(u);
    }
    case json::value_t::number_float: return Value(j.get<double>());
    case json::value_t::string: return Value(j.get<std::string>());
    case json::value_t::array: {
      CheckDepth(at);
      std::vector<Value> items;
      items.reserve(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) items.push_back(ReadUntypedJson(j[i], at.Child(i)));
      return Value::Array(nullptr, std::move(items));
    }
    case json::value_t::object: {
      CheckDepth(at);
      Value record = Value::Record(nullptr);
      for (auto it = j.begin(); it != j.end(); ++it)
        record.record().fields.emplace_back(it.key(), ReadUntypedJson(it.value(), at.Child(it.key())));
      return record;
    }
    default: at.Fail("expected a JSON value");
  }
}

// Untyped values are recognised by the address of their TypeInfo, before the kind is looked at.
// The rules are not passed on to them, so {"ref": 3} in such a field reads as a plain record and
// not as a reference.
Value ReadJsonValue(const json& j, const TypeInfo& type, const JsonPath& at, const JsonReadRules& rules) {
  if (&type == &TypeOf<Value>()) return ReadUntypedJson(j, at);
  switch (type.kind) {
    case TypeKind::Bool:
      if (!j.is_boolean()) at.Fail("expected a boolean, found " + JsonKindName(j));
      return Value(j.get<bool>());
    case TypeKind::Char:
      // A character is given as its code unit, 0 to 65535: 65 reads as 'A', while the text "A" is
      // refused.
      return Value(static_cast<char16_t>(IntegerFrom<std::uint16_t>(j, at, "System.Char").As<std::uint16_t>()));
    case TypeKind::SByte: return IntegerFrom<std::int8_t>(j, at, "System.SByte");
    case TypeKind::Byte: return IntegerFrom<std::uint8_t>(j, at, "System.Byte");
    case TypeKind::Int16: return IntegerFrom<std::int16_t>(j, at, "System.Int16");
    case TypeKind::UInt16: return IntegerFrom<std::uint16_t>(j, at, "System.UInt16");
    case TypeKind::Int32: return IntegerFrom<std::int32_t>(j, at, "System.Int32");
    case TypeKind::UInt32: return IntegerFrom<std::uint32_t>(j, at, "System.UInt32");
    case TypeKind::Int64: return IntegerFrom<std::int64_t>(j, at, "System.Int64");
    case TypeKind::UInt64: return IntegerFrom<std::uint64_t>(j, at, "System.UInt64");
    case TypeKind::Float: return Value(SingleFrom(j, at));
    case TypeKind::Double: return Value(DoubleFrom(j, at));
    case TypeKind::String:
      if (j.is_null()) return Value(std::string());
      if (!j.is_string()) at.Fail("expected a string, found " + JsonKindName(j));
      return Value(j.get<std::string>());
    case TypeKind::Enum: {
      std::int64_t v = 0;
      if (j.is_string()) {
        if (!type.EnumValue(j.get<std::string>(), v))
          at.Fail("\"" + j.get<std::string>() + "\" is not a value of " + type.fullName);
      } else if (j.is_number_integer()) {
        // A number is kept as given, without a check that the enum has a name for it; only names
        // are looked up.
        v = ReadJsonInt64(j, at, "an integer");
      } else {
        at.Fail("expected an enum name or integer for " + type.fullName + ", found " + JsonKindName(j));
      }
      return Value(EnumValue{&type, v});
    }
    case TypeKind::Array: {
      // The empty array still carries its element type.
      if (j.is_null()) return Value::Array(type.element);
      if (!j.is_array()) at.Fail("expected an array, found " + JsonKindName(j));
      CheckDepth(at);
      std::vector<Value> items;
      items.reserve(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) items.push_back(ReadJsonValue(j[i], *type.element, at.Child(i), rules));
      return Value::Array(type.element, std::move(items));
    }
    case TypeKind::ObjectRef:
      // Tested before the reader, so a null reference is accepted even where the rules refuse all
      // others.
      if (j.is_null()) return Value(ObjectRefValue{});
      if (!rules.reference) at.Fail("a reference to " + type.element->fullName + " cannot be read here");
      return rules.reference(j, *type.element, at);
    case TypeKind::Struct:
      if (j.is_null()) return Value();
      CheckDepth(at);
      return RecordFrom(j, type, at, rules);
    case TypeKind::Instance:
      if (j.is_null()) return Value();
      CheckDepth(at);
      return InstanceFrom(j, *type.element, at, rules);
    // With no default label, compilers that check switches over enums can point out a kind added
    // later. Both kinds here end in the failure below, which does not return.
    case TypeKind::Void:
    case TypeKind::Class:
      break;
  }
  at.Fail("values of type " + type.fullName + " cannot be read");
}

}  // namespace Engine

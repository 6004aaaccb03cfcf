// Getting and setting a model's state, and its JSON form.
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "binding/models/data_model.hpp"
#include "binding/models/interfaces.hpp"
#include "engine/log.hpp"

namespace Tarnwick::MVVM::Runtime {

namespace {

void LogMissingMember(std::size_t index, const DataModel& model) {
  Engine::Debug::LogError(fmt::format("Member on index {0} is missing in model {1}", index, model.ToString()));
}

// --- writing -------------------------------------------------------------------

void Indent(std::string& out, bool pretty, int depth) {
  if (!pretty) return;
  out += '\n';
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void WriteString(std::string& out, const std::string& text) {
  out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The shortest text that reads back to the same value, always with a decimal
// point or an exponent; NaN and the infinities as strings.
template <typename F>
void WriteFloat(std::string& out, F value) {
  if (std::isnan(value)) {
    out += "\"NaN\"";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return;
  }
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  out += text;
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void WriteValue(std::string& out, const Engine::Value& value, bool pretty, int depth) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_floating_point_v<T>) {
          WriteFloat(out, v);
        } else if constexpr (std::is_integral_v<T> || std::is_same_v<T, char16_t>) {
          out += std::to_string(static_cast<std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>>(v));
        } else if constexpr (std::is_same_v<T, Engine::SharedString>) {
          WriteString(out, v);
        } else if constexpr (std::is_same_v<T, Engine::EnumValue>) {
          out += std::to_string(v.value);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<Engine::ArrayValue>>) {
          out += '[';
          if (v->items.empty()) {
            out += ']';
            return;
          }
          for (std::size_t i = 0; i < v->items.size(); ++i) {
            if (i) out += ',';
            Indent(out, pretty, depth + 1);
            WriteValue(out, v->items[i], pretty, depth + 1);
          }
          Indent(out, pretty, depth);
          out += ']';
        } else if constexpr (std::is_same_v<T, std::shared_ptr<Engine::RecordValue>>) {
          out += '{';
          if (v->fields.empty()) {
            out += '}';
            return;
          }
          for (std::size_t i = 0; i < v->fields.size(); ++i) {
            if (i) out += ',';
            Indent(out, pretty, depth + 1);
            WriteString(out, v->fields[i].first);
            out += pretty ? ": " : ":";
            WriteValue(out, v->fields[i].second, pretty, depth + 1);
          }
          Indent(out, pretty, depth);
          out += '}';
        } else {
          throw Engine::NotSupportedError("A state of type " + value.TypeName() + " has no JSON form");
        }
      },
      value.storage());
}

// --- reading -------------------------------------------------------------------

using Json = nlohmann::json;

// As the JSON reader gives values of no declared type: whole numbers as
// 64-bit integers, decimals as doubles, arrays and objects as generic ones.
Engine::Value Inferred(const Json& j) {
  switch (j.type()) {
    case Json::value_t::boolean: return Engine::Value(j.get<bool>());
    case Json::value_t::number_integer: return Engine::Value(j.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
      const auto u = j.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Engine::Value(static_cast<std::int64_t>(u));
      return Engine::Value(u);
    }
    case Json::value_t::number_float: return Engine::Value(j.get<double>());
    case Json::value_t::string: return Engine::Value(j.get<std::string>());
    case Json::value_t::array: {
      std::vector<Engine::Value> items;
      for (const Json& item : j) items.push_back(Inferred(item));
      return Engine::Value::Array(nullptr, std::move(items));
    }
    case Json::value_t::object: {
      Engine::Value record = Engine::Value::Record(nullptr);
      for (auto it = j.begin(); it != j.end(); ++it) record.record().fields.emplace_back(it.key(), Inferred(it.value()));
      return record;
    }
    default: return Engine::Value();
  }
}

template <typename I>
bool IntegerFrom(const Json& j, Engine::Value& out) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return false;
    out = Engine::Value(static_cast<I>(u));
    return true;
  }
  if (!j.is_number_integer()) return false;
  const auto v = j.get<std::int64_t>();
  if constexpr (std::is_signed_v<I>) {
    if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
      return false;
  } else {
    if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return false;
  }
  out = Engine::Value(static_cast<I>(v));
  return true;
}

template <typename F>
bool FloatFrom(const Json& j, Engine::Value& out) {
  if (j.is_number()) {
    out = Engine::Value(static_cast<F>(j.get<double>()));
    return true;
  }
  if (!j.is_string()) return false;
  const auto& text = j.get_ref<const std::string&>();
  if (text == "NaN") out = Engine::Value(std::numeric_limits<F>::quiet_NaN());
  else if (text == "Infinity") out = Engine::Value(std::numeric_limits<F>::infinity());
  else if (text == "-Infinity") out = Engine::Value(-std::numeric_limits<F>::infinity());
  else return false;
  return true;
}

// A value of the given type, or false when the JSON value does not have its form.
bool Convert(const Json& j, const Engine::TypeInfo& type, Engine::Value& out) {
  using Engine::TypeKind;
  switch (type.kind) {
    case TypeKind::Bool:
      if (!j.is_boolean()) return false;
      out = Engine::Value(j.get<bool>());
      return true;
    case TypeKind::Char: {
      Engine::Value units;
      if (!IntegerFrom<std::uint16_t>(j, units)) return false;
      out = Engine::Value(static_cast<char16_t>(units.As<std::uint16_t>()));
      return true;
    }
    case TypeKind::SByte: return IntegerFrom<std::int8_t>(j, out);
    case TypeKind::Byte: return IntegerFrom<std::uint8_t>(j, out);
    case TypeKind::Int16: return IntegerFrom<std::int16_t>(j, out);
    case TypeKind::UInt16: return IntegerFrom<std::uint16_t>(j, out);
    case TypeKind::Int32: return IntegerFrom<std::int32_t>(j, out);
    case TypeKind::UInt32: return IntegerFrom<std::uint32_t>(j, out);
    case TypeKind::Int64: return IntegerFrom<std::int64_t>(j, out);
    case TypeKind::UInt64: return IntegerFrom<std::uint64_t>(j, out);
    case TypeKind::Float: return FloatFrom<float>(j, out);
    case TypeKind::Double: return FloatFrom<double>(j, out);
    case TypeKind::String:
      if (j.is_null()) out = Engine::Value(std::string());
      else if (j.is_string()) out = Engine::Value(j.get<std::string>());
      else return false;
      return true;
    case TypeKind::Enum: {
      std::int64_t v = 0;
      if (j.is_number_integer()) v = j.get<std::int64_t>();
      else if (!j.is_string() || !type.EnumValue(j.get<std::string>(), v)) return false;
      out = Engine::Value(Engine::EnumValue{&type, v});
      return true;
    }
    case TypeKind::Struct: {
      if (!j.is_object()) return false;
      Engine::Value record = Engine::Value::Record(&type);
      for (const Engine::FieldInfo* field : type.AllFields()) {
        auto it = j.find(field->name);
        if (it == j.end()) continue;
        Engine::Value fieldValue;
        if (!Convert(*it, *field->type, fieldValue)) return false;
        record.record().fields.emplace_back(field->name, std::move(fieldValue));
      }
      out = std::move(record);
      return true;
    }
    default: return false;
  }
}

// The state as the member's type reads it; the inferred value when it does
// not fit, so that restoring reports it for that member alone.
Engine::Value ConvertFor(const Json& j, const DataModelMember* member) {
  if (!member) return Inferred(j);
  const Engine::TypeInfo& type = member->GetGenericType();
  Engine::Value out;
  if (dynamic_cast<const IDataModelCollectionProperty<>*>(member)) {
    if (!j.is_array()) return Inferred(j);
    std::vector<Engine::Value> items;
    items.reserve(j.size());
    for (const Json& item : j) {
      Engine::Value converted;
      if (!Convert(item, type, converted)) return Inferred(j);
      items.push_back(std::move(converted));
    }
    return Engine::Value::Array(&type, std::move(items));
  }
  if (Convert(j, type, out)) return out;
  return Inferred(j);
}

}  // namespace

std::vector<DataModel::MemberSave> DataModel::GetState() {
  SerializedData& map = _dataPackedForSerialization;
  map.Clear();
  for (std::size_t i = 0; i < _members.size(); ++i) {
    const auto& member = _members[i];
    // A missing member would stop every save of the model; skip it instead.
    if (!member) {
      LogMissingMember(i, *this);
      continue;
    }
    if (!member->SaveState()) continue;
    const std::string& key = member->GUID();
    if (map.Contains(key)) {
      Engine::Debug::LogError(
          fmt::format("Duplicate guid for member {0} with guid {1}. Its state won't be serialized", member->ToString(), key));
      continue;
    }
    map.TryAdd(key, member->State());
  }
  return map.ToSave();
}

void DataModel::SetState(std::span<const MemberSave> records) {
  SerializedData& map = _dataPackedForSerialization;
  map.FromSave(records);
  for (std::size_t i = 0; i < _members.size(); ++i) {
    const auto& member = _members[i];
    if (!member) {
      LogMissingMember(i, *this);
      continue;
    }
    if (!member->SaveState()) continue;
    const Engine::Value* recorded = map.Find(member->GUID());
    // One record of the wrong type must not cost the other members their state.
    if (recorded && !member->AcceptsState(*recorded)) {
      Engine::Debug::LogError(fmt::format(
          "Saved state of member {0} with guid {1} in model {2} is a {3}, which does not fit {4}; the member takes its "
          "default state",
          member->ToString(), member->GUID(), ToString(), recorded->TypeName(), member->GetGenericType().fullName));
      recorded = nullptr;
    }
    member->SetState(recorded ? *recorded : member->DefaultState());
  }
}

std::string DataModel::SerializeAsJSON(bool prettyPrint) {
  const std::vector<MemberSave> records = GetState();
  std::string out = "[";
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i) out += ',';
    Indent(out, prettyPrint, 1);
    out += '{';
    Indent(out, prettyPrint, 2);
    out += prettyPrint ? "\"guid\": " : "\"guid\":";
    WriteString(out, records[i].guid);
    out += ',';
    Indent(out, prettyPrint, 2);
    out += prettyPrint ? "\"data\": " : "\"data\":";
    WriteValue(out, records[i].data, prettyPrint, 2);
    Indent(out, prettyPrint, 1);
    out += '}';
  }
  if (!records.empty()) Indent(out, prettyPrint, 0);
  out += ']';
  return out;
}

void DataModel::DeserializedAsJSON(std::string_view json) {
  Json doc;
  try {
    doc = Json::parse(json);
  } catch (const Json::parse_error& e) {
    throw Engine::FormatError(e.what());
  }
  if (!doc.is_array()) throw Engine::FormatError("The JSON state of a model must be an array of records");
  std::vector<MemberSave> records;
  records.reserve(doc.size());
  for (const Json& item : doc) {
    if (!item.is_object()) throw Engine::FormatError("A JSON state record must be an object");
    auto guid = item.find("guid");
    if (guid == item.end() || guid->is_null()) throw Engine::ArgumentNullError("key");
    if (!guid->is_string()) throw Engine::FormatError("The \"guid\" of a JSON state record must be a string");
    MemberSave record;
    record.guid = guid->get<std::string>();
    // The first saved member of this GUID decides how the data reads.
    const DataModelMember* target = nullptr;
    for (const auto& member : _members)
      if (member && member->SaveState() && member->GUID() == record.guid) {
        target = member.get();
        break;
      }
    if (auto data = item.find("data"); data != item.end()) record.data = ConvertFor(*data, target);
    records.push_back(std::move(record));
  }
  SetState(records);
}

}  // namespace Tarnwick::MVVM::Runtime

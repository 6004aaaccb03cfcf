// Getting and setting a model's state, and its JSON form.
#include <charconv>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "binding/models/data_model.hpp"
#include "binding/models/interfaces.hpp"
#include "engine/content_values.hpp"
#include "engine/log.hpp"

namespace Tarnwick::MVVM::Runtime {

namespace {

void LogMissingMember(std::size_t index, const DataModel& model) {
  Engine::Debug::LogError(fmt::format("Member on index {0} is missing in model {1}", index, model.ToString()));
}

// --- writing -------------------------------------------------------------------

void Indent(std::string& out, bool pretty, int depth) {
  // Compact output gets neither line breaks nor spaces. In pretty output, depth 2 gives a new line
  // and four spaces.
  if (!pretty) return;
  out += '\n';
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void WriteString(std::string& out, const std::string& text) {
  // The library does the quoting and escaping. With the replace handler, invalid UTF-8 becomes a
  // replacement character; the default handler would throw and lose the whole document.
  out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The shortest text that reads back to the same value, always with a decimal
// point or an exponent; NaN and the infinities as strings.
template <typename F>
void WriteFloat(std::string& out, F value) {
  // JSON has no literal for NaN or the infinities, so writing them bare would make the document
  // unparseable.
  if (std::isnan(value)) {
    out += "\"NaN\"";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return;
  }
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and ec
  // needs no check.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  out += text;
  // A value of 3 comes out as "3" and becomes "3.0", so it still reads as a float; "1e+30" already
  // has its exponent and stays as it is.
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

// Appends one value to out and calls itself for array items and record fields. The depth is that
// of the line the value starts on, so closing brackets line up with it and children sit one level
// deeper.
void WriteValue(std::string& out, const Engine::Value& value, bool pretty, int depth) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          // This test has to precede the integral one: bool is an integral type too and would
          // otherwise be written as 1 or 0.
          out += v ? "true" : "false";
        } else if constexpr (std::is_floating_point_v<T>) {
          WriteFloat(out, v);
        } else if constexpr (std::is_integral_v<T> || std::is_same_v<T, char16_t>) {
          // Widening by signedness keeps large unsigned 64-bit values positive. A char16_t is
          // written as its code, so 'A' becomes 65.
          out += std::to_string(static_cast<std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>>(v));
        } else if constexpr (std::is_same_v<T, Engine::SharedString>) {
          WriteString(out, v);
        } else if constexpr (std::is_same_v<T, Engine::EnumValue>) {
          // Enumerations are written by number, not by name, so renumbering the enumerators
          // changes what kept JSON means.
          out += std::to_string(v.value);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<Engine::ArrayValue>>) {
          out += '[';
          // Returning early keeps an empty array as "[]" in pretty output too, with no line break
          // between the brackets.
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
          // The exception leaves SerializeAsJSON as well, so one state without a JSON form means
          // no text for the whole model.
          throw Engine::NotSupportedError("A state of type " + value.TypeName() + " has no JSON form");
        }
      },
      value.storage());
}

// --- reading -------------------------------------------------------------------

using Json = nlohmann::json;

// Kept records may come from another version of the game: a record field the
// type has lost is skipped. References are not state.
const Engine::JsonReadRules& StateRules() {
  static const Engine::JsonReadRules rules{nullptr, true};
  return rules;
}

// The state as the member's type reads it; as a value of no declared type
// when it does not fit, so that restoring reports it for that member alone.
Engine::Value ConvertFor(const Json& j, const DataModelMember* member, const Engine::JsonPath& at) {
  // Without a saving member of that GUID there is no type to read against, but the record is still
  // kept.
  if (!member) return Engine::ReadUntypedJson(j, at);
  const Engine::TypeInfo& type = member->GetGenericType();
  try {
    // A collection reports its item type, so the array is taken apart here and each item read
    // against that type. The resulting array carries the same element type, which
    // MemberListTraits::Fits compares.
    if (dynamic_cast<const IDataModelCollectionProperty<>*>(member)) {
      if (!j.is_array()) return Engine::ReadUntypedJson(j, at);
      std::vector<Engine::Value> items;
      items.reserve(j.size());
      for (std::size_t i = 0; i < j.size(); ++i) items.push_back(Engine::ReadJsonValue(j[i], type, at.Child(i), StateRules()));
      return Engine::Value::Array(&type, std::move(items));
    }
    return Engine::ReadJsonValue(j, type, at, StateRules());
  } catch (const Engine::ContentError&) {
    // One unreadable item abandons the typed array, and the whole state is read again untyped.
    // That second read may throw as well; DeserializedAsJSON turns it into a FormatError.
    return Engine::ReadUntypedJson(j, at);
  }
}

}  // namespace

std::vector<DataModel::MemberSave> DataModel::GetState() {
  SerializedData& map = _dataPackedForSerialization;
  // The map is a field that outlives the call; entries left from an earlier save would make every
  // member look like a duplicate.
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
    // The first saving member in list order keeps the GUID. If two members share "g", the second
    // one's state is logged and left out.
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
    // Members that are not saved keep their current state; they are not reset to the default.
    if (!member->SaveState()) continue;
    // The pointer leads into the map, so the map must not change until the member has taken its
    // state. Members sharing a GUID all find the same record here, although only the first one was
    // saved.
    const Engine::Value* recorded = map.Find(member->GUID());
    // One record of the wrong type must not cost the other members their state.
    if (recorded && !member->AcceptsState(*recorded)) {
      Engine::Debug::LogError(fmt::format(
          "Saved state of member {0} with guid {1} in model {2} is a {3}, which does not fit {4}; the member takes its "
          "default state",
          member->ToString(), member->GUID(), ToString(), recorded->TypeName(), member->GetGenericType().fullName));
      recorded = nullptr;
    }
    // A member with no record, such as one added since the save, is reset to its default instead
    // of keeping what it held before the restore.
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
    // The value starts on a line of depth 2, so its own children are indented at depth 3. A
    // compact record looks like {"guid":"a","data":1}.
    WriteValue(out, records[i].data, prettyPrint, 2);
    Indent(out, prettyPrint, 1);
    out += '}';
  }
  if (!records.empty()) Indent(out, prettyPrint, 0);
  out += ']';
  return out;
}

// All records are parsed and converted before SetState runs, so a malformed document throws
// without having changed any member.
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
    // GetState also lets the first saving member win a GUID, so the type chosen here is that of
    // the member whose state was written.
    for (const auto& member : _members)
      if (member && member->SaveState() && member->GUID() == record.guid) {
        target = member.get();
        break;
      }
    // A record without "data" is not an error; its value stays default-constructed.
    if (auto data = item.find("data"); data != item.end()) {
      try {
        // The current record is not yet in the list, so the list's size is its index: the third
        // record is reported at "/2/data".
        record.data = ConvertFor(*data, target, Engine::JsonPath{"model state", "/" + std::to_string(records.size()) + "/data"});
      } catch (const Engine::ContentError& e) {  // nested too deeply to read at all
        throw Engine::FormatError(e.what());
      }
    }
    records.push_back(std::move(record));
  }
  SetState(records);
}

}  // namespace Tarnwick::MVVM::Runtime

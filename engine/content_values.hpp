#pragma once
// The one reader of JSON values into boxed values of a declared type, shared
// by authored content and the data models' JSON state.
//
// By declared type:
//   Boolean                 true / false
//   integers of each width  whole numbers, refused outside the type's range
//   Single, Double          numbers, or "NaN", "Infinity", "-Infinity"; a
//                           Single refuses numbers beyond its range
//   String                  text; null reads as empty
//   enums                   a value's name or its number
//   arrays                  JSON arrays; null reads as empty
//   structs                 {"field": value, ...}, or every field in order as
//                           an array ([x, y, z]); null reads as null
//   instances of a class    {"type": "Full.Name", "fields": {...}}, read as a
//                           record of the named class (which must derive from
//                           the declared one); content makes each build its
//                           own instance from it
//   references              through the rules' reference reader, else refused
//   no type ("object")      null, a boolean, an Int32 (Int64, then UInt64 when
//                           it does not fit), a Double, text, or arrays and
//                           records of such values
//
// A fault throws ContentError naming the file and the JSON path
// ("scenes/first.json: /objects/1/position/0: expected a number, found a string").
// Nesting deeper than kMaxJsonDepth is refused, so hostile input cannot
// exhaust the stack.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/type_info.hpp"
#include "engine/value.hpp"

namespace Engine {

inline constexpr std::size_t kMaxJsonDepth = 512;  // steps of the JSON path

// Where a JSON value sits: a file and a JSON pointer inside it.
struct JsonPath {
  std::string file;
  std::string pointer;
  std::size_t depth = 0;

  JsonPath Child(std::string_view key) const;
  JsonPath Child(std::size_t index) const;
  // Throws ContentError "<file>: <pointer>: <what>".
  [[noreturn]] void Fail(const std::string& what) const;
};

struct JsonReadRules {
  // Reads {"ref": ...} / {"asset": ...} for a reference field whose declared
  // object type is given; none refuses references.
  std::function<Value(const nlohmann::json& j, const TypeInfo& objectType, const JsonPath& at)> reference;
  // Keys a record's type lacks: refused, or skipped (state written by
  // another version of the game).
  bool skipUnknownFields = false;
};

Value ReadJsonValue(const nlohmann::json& j, const TypeInfo& type, const JsonPath& at, const JsonReadRules& rules = {});
Value ReadUntypedJson(const nlohmann::json& j, const JsonPath& at);

// The reader's own checks, for readers of fixed formats built on it.
// A whole number that fits an Int64; `what` names it in the message.
std::int64_t ReadJsonInt64(const nlohmann::json& j, const JsonPath& at, std::string_view what);
float ReadJsonSingle(const nlohmann::json& j, const JsonPath& at);
// "an integer", "a string", ...; for messages.
std::string JsonKindName(const nlohmann::json& j);
// Fails at the first key of the object that is not one of `known`.
void RefuseUnknownKeys(const nlohmann::json& object, const JsonPath& at, std::initializer_list<std::string_view> known);

}  // namespace Engine

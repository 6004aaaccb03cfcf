#pragma once
// The value of an analytics event property, and the property map.
//
// Services tell the kinds apart (a 32-bit from a 64-bit integer, a float from
// a double, a character from a text), so a value keeps the kind it was made
// with. Maps keep their keys in insertion order, which is the order the
// events are written in.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace VelmoraSDK::Module::Analytics {

class EventValue;
using EventList = std::vector<EventValue>;

// Keys in insertion order; a key appears once.
class EventProperties {
 public:
  using Pair = std::pair<std::string, EventValue>;

  EventProperties() = default;
  EventProperties(std::initializer_list<Pair> pairs);

  // Adds the pair at the end, or replaces the value where the key already is.
  void Set(std::string key, EventValue value);
  // Adds the pair unless the key is present; false when it was.
  bool TryAdd(std::string key, EventValue value);
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  const EventValue* Find(std::string_view key) const;
  bool Remove(std::string_view key);

  std::size_t size() const { return _pairs.size(); }
  bool empty() const { return _pairs.empty(); }
  auto begin() const { return _pairs.begin(); }
  auto end() const { return _pairs.end(); }
  void clear() { _pairs.clear(); }

  friend bool operator==(const EventProperties& a, const EventProperties& b);

 private:
  std::vector<Pair> _pairs;
};

class EventValue {
 public:
  enum class Kind { Null, Bool, Int32, Int64, Float, Double, Char, String, List, Map };

  EventValue() = default;
  EventValue(std::nullptr_t) {}
  EventValue(bool v) : _v(v) {}
  EventValue(char v) : _v(v) {}
  EventValue(float v) : _v(v) {}
  EventValue(double v) : _v(v) {}
  template <typename I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>,
                                         int> = 0>
  EventValue(I v) {  // NOLINT: implicit like the number it holds
    if constexpr (std::is_signed_v<I> && sizeof(I) <= sizeof(std::int32_t))
      _v = static_cast<std::int32_t>(v);
    else if constexpr (!std::is_signed_v<I> && sizeof(I) < sizeof(std::int32_t))
      _v = static_cast<std::int32_t>(v);
    else
      _v = static_cast<std::int64_t>(v);
  }
  EventValue(std::string v) : _v(std::move(v)) {}
  EventValue(std::string_view v) : _v(std::string(v)) {}
  EventValue(const char* v) : _v(std::string(v ? v : "")) {}
  EventValue(EventList v) : _v(std::move(v)) {}
  EventValue(EventProperties v) : _v(std::move(v)) {}

  Kind kind() const { return static_cast<Kind>(_v.index()); }
  bool IsNull() const { return kind() == Kind::Null; }

  template <typename T>
  const T* As() const {
    return std::get_if<T>(&_v);
  }

  friend bool operator==(const EventValue& a, const EventValue& b) { return a._v == b._v; }

 private:
  std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, char, std::string, EventList,
               EventProperties>
      _v;
};

// Compact JSON without spaces: pairs in map order; integers in decimal; float
// and double values shortest and invariant (NaN and infinities as null);
// characters as one-character strings; texts with \" \\ \b \f \n \r \t
// escaped and every other UTF-16 unit outside 32..126 as \u and four
// lower-case hex digits (pairs above U+FFFF, U+FFFD for bytes that are not
// UTF-8).
std::string ToJson(const EventProperties& properties);
std::string ToJson(const EventValue& value);
void AppendJson(std::string& out, const EventValue& value);
void AppendJsonString(std::string& out, std::string_view text);
void AppendMap(std::string& out, const EventProperties& properties);

// The value as one text, as the attribution and Firebase clients take it:
// texts as they are, "True"/"False", numbers as in JSON (NaN and infinities
// by name), lists and maps as JSON, an absent value as the empty text.
std::string ToText(const EventValue& value);

// Keys whose values identify the player or the device (the attribution
// device id, the app instance id, consent strings).
bool IsIdentifierKey(std::string_view key);
// A copy for log lines: identifier values masked, nested maps too. The
// events themselves keep the values.
EventProperties MaskedForLog(const EventProperties& properties);

}  // namespace VelmoraSDK::Module::Analytics

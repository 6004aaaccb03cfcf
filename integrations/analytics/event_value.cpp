/*
 * Stores event properties as an ordered list of pairs and writes them as JSON or plain text.
 * AppendJson picks a writer by the value's kind and calls itself, or AppendMap, for nested lists
 * and maps, all adding to one output string. Text passes through a UTF-8 decoder and then an
 * escaper, so the output is pure ASCII. MaskedForLog builds a separate copy and leaves its input
 * unchanged.
 */
#include "integrations/analytics/event_value.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/services/call_record.hpp"

namespace VelmoraSDK::Module::Analytics {

EventProperties::EventProperties(std::initializer_list<Pair> pairs) {
  // Going through Set keeps keys unique: {a:1, b:2, a:3} becomes a=3, b=2, with a still first.
  for (const auto& [key, value] : pairs) Set(key, value);
}

void EventProperties::Set(std::string key, EventValue value) {
  for (auto& pair : _pairs)
    if (pair.first == key) {
      pair.second = std::move(value);
      return;
    }
  _pairs.emplace_back(std::move(key), std::move(value));
}

bool EventProperties::TryAdd(std::string key, EventValue value) {
  if (Contains(key)) return false;
  _pairs.emplace_back(std::move(key), std::move(value));
  return true;
}

// The pointer leads into the vector, so adding or removing a pair can invalidate it.
const EventValue* EventProperties::Find(std::string_view key) const {
  for (const auto& pair : _pairs)
    if (pair.first == key) return &pair.second;
  return nullptr;
}

bool EventProperties::Remove(std::string_view key) {
  auto it = std::find_if(_pairs.begin(), _pairs.end(), [&](const Pair& p) { return p.first == key; });
  if (it == _pairs.end()) return false;
  // Later pairs move up one place, so the insertion order holds.
  _pairs.erase(it);
  return true;
}

// Order counts: the same pairs in another order are not equal.
bool operator==(const EventProperties& a, const EventProperties& b) { return a._pairs == b._pairs; }

namespace {

void AppendUnit(std::string& out, std::uint32_t unit) {
  static constexpr char hex[] = "0123456789abcdef";
  out += "\\u";
  // Takes four bits at a time from the top: 0x00E9 gives 0, 0, e, 9.
  for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 0xF];
}

void AppendCodePoint(std::string& out, std::uint32_t cp) {
  switch (cp) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  if (cp >= 32 && cp <= 126) {
    out += static_cast<char>(cp);
  } else if (cp > 0xFFFF) {
    cp -= 0x10000;
    AppendUnit(out, 0xD800 + (cp >> 10));
    AppendUnit(out, 0xDC00 + (cp & 0x3FF));
  } else {
    AppendUnit(out, cp);
  }
}

// One code point from UTF-8 at `i`; an ill-formed sequence gives U+FFFD and
// skips one byte.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int length = 0;
  std::uint32_t cp = 0, min = 0;
  // The lead byte's top bits give the length, its low bits start the code point, and min is the
  // smallest value that needs this length. For C3 A9, 3 shifted left by 6 joined with 0x29 gives
  // 0xE9.
  if ((b0 & 0xE0) == 0xC0) length = 2, cp = b0 & 0x1F, min = 0x80;
  else if ((b0 & 0xF0) == 0xE0) length = 3, cp = b0 & 0x0F, min = 0x800;
  else if ((b0 & 0xF8) == 0xF0) length = 4, cp = b0 & 0x07, min = 0x10000;
  // Catches stray continuation bytes, and sequences cut off by the end of the text before they are
  // read past it.
  if (length == 0 || i + length > s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms, values beyond Unicode and lone surrogates. C0 80 decodes to 0, below
  // 0x80, so it yields two U+FFFD, one per byte.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += length;
  return cp;
}

template <typename F>
void AppendFloating(std::string& out, F value) {
  // JSON has no form for NaN or infinity.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[64];
  // Works on the value's own type, so 0.1f is written as 0.1; widened to double first, it would
  // show extra digits.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

template <typename I>
void AppendInteger(std::string& out, I value) {
  // Large enough for the longest 64-bit value, 20 characters with the sign.
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  // DecodeUtf8 moves i forward by at least one byte each time, so the loop ends.
  for (std::size_t i = 0; i < text.size();) AppendCodePoint(out, DecodeUtf8(text, i));
  out += '"';
}

void AppendMap(std::string& out, const EventProperties& properties) {
  out += '{';
  bool first = true;
  for (const auto& [key, item] : properties) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, key);
    out += ':';
    AppendJson(out, item);
  }
  out += '}';
}

void AppendJson(std::string& out, const EventValue& value) {
  using Kind = EventValue::Kind;
  // kind() is the variant's index, so each case may dereference As without a null check. Kind and
  // the variant's types must stay in the same order.
  switch (value.kind()) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += *value.As<bool>() ? "true" : "false"; break;
    case Kind::Int32: AppendInteger(out, *value.As<std::int32_t>()); break;
    case Kind::Int64: AppendInteger(out, *value.As<std::int64_t>()); break;
    case Kind::Float: AppendFloating(out, *value.As<float>()); break;
    case Kind::Double: AppendFloating(out, *value.As<double>()); break;
    case Kind::Char:
      // A character is one code unit; bytes above 127 read as Latin-1.
      out += '"';
      // Without the unsigned cast, a byte such as 0xE9 could be negative and turn into a huge code
      // point.
      AppendCodePoint(out, static_cast<unsigned char>(*value.As<char>()));
      out += '"';
      break;
    case Kind::String: AppendJsonString(out, *value.As<std::string>()); break;
    case Kind::List: {
      out += '[';
      bool first = true;
      for (const auto& item : *value.As<EventList>()) {
        if (!first) out += ',';
        first = false;
        AppendJson(out, item);
      }
      out += ']';
      break;
    }
    case Kind::Map: AppendMap(out, *value.As<EventProperties>()); break;
  }
}

std::string ToJson(const EventValue& value) {
  std::string out;
  AppendJson(out, value);
  return out;
}

std::string ToJson(const EventProperties& properties) {
  std::string out;
  AppendMap(out, properties);
  return out;
}

bool IsIdentifierKey(std::string_view key) {
  static constexpr std::string_view keys[] = {"appsflyer_device_id", "app_instance_id", "tcf_string",
                                              "addtl_consents"};
  return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

EventProperties MaskedForLog(const EventProperties& properties) {
  EventProperties out;
  for (const auto& [key, value] : properties) {
    // Tested before the nested case, so an identifier key holding a map is masked whole, as its
    // JSON text. A null stays null, which shows that no value was there.
    if (IsIdentifierKey(key) && !value.IsNull())
      out.Set(key, Platform::Services::Mask(value.As<std::string>() ? *value.As<std::string>() : ToJson(value)));
    else if (const auto* nested = value.As<EventProperties>())
      out.Set(key, MaskedForLog(*nested));
    else
      out.Set(key, value);
  }
  return out;
}

std::string ToText(const EventValue& value) {
  switch (value.kind()) {
    case EventValue::Kind::Null: return {};
    case EventValue::Kind::Bool: return *value.As<bool>() ? "True" : "False";
    case EventValue::Kind::Char: return std::string(1, *value.As<char>());
    case EventValue::Kind::String: return *value.As<std::string>();
    case EventValue::Kind::Float:
    case EventValue::Kind::Double: {
      // Widened only to test for NaN and infinity, which ToJson would write as null; finite values
      // are written from the original, keeping a float's short form.
      const double d = value.kind() == EventValue::Kind::Float ? *value.As<float>() : *value.As<double>();
      if (std::isnan(d)) return "NaN";
      if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
      return ToJson(value);
    }
    default: return ToJson(value);
  }
}

}  // namespace VelmoraSDK::Module::Analytics

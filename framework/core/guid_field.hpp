#pragma once
// The identity of data models and their members, save entries and level-graph
// nodes: a generated GUID or a user-defined id, with a fixed 32-bit hash that
// game code compiles in as constants.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/type_builder.hpp"

namespace Tarnwick::Core::Runtime {

class GUIDField {
  ENGINE_TYPE(GUIDField)
 public:
  GUIDField() = default;
  GUIDField(const GUIDField&) = default;
  GUIDField& operator=(const GUIDField&) = default;

  // The user-defined id when in use, else the GUID; none when neither is set.
  const std::optional<std::string>& ValueOrNone() const { return _usingUserDefinedId ? _userDefinedId : _guid; }
  // The current value; throws NullReferenceError when it is missing.
  const std::string& Value() const;
  // Content that must name an identity: InvalidOperationError
  // "<where>: expected a GUID, found none" when it is missing.
  void RequireValue(std::string_view where) const;
  std::string ToString() const { return Value(); }
  operator std::string() const { return Value(); }  // NOLINT: the field reads as its text

  void SetUserDefinedID(std::string value);
  // Fills a missing or empty user id with "NO_ID" and a missing or empty GUID
  // with a new one.
  void Validate();

  static std::string NewGUID();
  static GUIDField Default();

  // The hash of the current value; throws NullReferenceError when missing.
  std::int32_t GetHashCode() const;
  static std::int32_t StringToHash(std::string_view text);
  // The same hash at compile time, for typed interfaces (ASCII texts).
  static constexpr std::int32_t StringToHashConstexpr(std::string_view ascii);

  bool usingUserDefinedId() const { return _usingUserDefinedId; }
  const std::optional<std::string>& guid() const { return _guid; }
  const std::optional<std::string>& userDefinedId() const { return _userDefinedId; }
  void SetGuid(std::optional<std::string> guid) { _guid = std::move(guid); }

  friend bool operator==(const GUIDField&, const GUIDField&) = default;

  std::optional<std::string> _guid;
  std::optional<std::string> _userDefinedId;
  bool _usingUserDefinedId = false;
};

constexpr std::int32_t GUIDField::StringToHashConstexpr(std::string_view ascii) {
  std::uint32_t hash1 = 5381, hash2 = 5381;
  std::size_t p = 0;
  for (;;) {
    if (p >= ascii.size() || ascii[p] == 0) break;
    hash1 = (hash1 * 33u) ^ static_cast<unsigned char>(ascii[p]);
    if (p + 1 >= ascii.size() || ascii[p + 1] == 0) break;
    hash2 = (hash2 * 33u) ^ static_cast<unsigned char>(ascii[p + 1]);
    p += 2;
  }
  return static_cast<std::int32_t>(hash1 + hash2 * 1566083941u);
}

// UTF-8 to UTF-16 code units; ill-formed bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace Tarnwick::Core::Runtime

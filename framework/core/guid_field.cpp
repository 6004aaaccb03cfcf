/*
 * Keeps an identity as two optional strings plus a flag that picks between them, and turns the
 * chosen text into a 32-bit hash. Both strings are registered as nullable values, so a missing one
 * passes through its property as null rather than as empty text. Reads go through ValueOrNone:
 * Value and GetHashCode throw when nothing is there, while Validate and Default fill the gaps.
 * Hashing runs over UTF-16 units, so StringToHash converts its UTF-8 input first.
 */
#include "framework/core/guid_field.hpp"

#include <random>

#include "engine/errors.hpp"

namespace Tarnwick::Core::Runtime {

// Optional strings box as the string or null.
namespace {
Engine::Value OptionalToValue(const std::optional<std::string>& s) { return s ? Engine::Value(*s) : Engine::Value(); }
std::optional<std::string> OptionalFromValue(const Engine::Value& v) {
  if (v.IsNull()) return std::nullopt;
  return v.As<std::string>();
}
}  // namespace

ENGINE_REGISTER(GUIDField, "Tarnwick.Core.Runtime.GUIDField", "Tarnwick.Core.Runtime",
                .Property<Engine::Value>(
                    "_guid", [](const GUIDField& g) { return OptionalToValue(g._guid); },
                    [](GUIDField& g, Engine::Value v) { g._guid = OptionalFromValue(v); })
                .Property<Engine::Value>(
                    "_userDefinedId", [](const GUIDField& g) { return OptionalToValue(g._userDefinedId); },
                    [](GUIDField& g, Engine::Value v) { g._userDefinedId = OptionalFromValue(v); })
                .Field("_usingUserDefinedId", &GUIDField::_usingUserDefinedId))

const std::string& GUIDField::Value() const {
  // Binds to the member itself, so the returned reference holds only while this field lives and
  // the chosen string stays set.
  const auto& v = ValueOrNone();
  if (!v) throw Engine::NullReferenceError("Object reference not set to an instance of an object.");
  return *v;
}

void GUIDField::RequireValue(std::string_view where) const {
  if (!ValueOrNone()) throw Engine::InvalidOperationError(std::string(where) + ": expected a GUID, found none");
}

void GUIDField::SetUserDefinedID(std::string value) {
  // The GUID is kept; only the flag decides which of the two is read.
  _userDefinedId = std::move(value);
  _usingUserDefinedId = true;
}

void GUIDField::Validate() {
  // The flag stays as it is: a field set to use a missing user id reads as "NO_ID" afterwards,
  // even when it has a GUID.
  if (!_userDefinedId || _userDefinedId->empty()) _userDefinedId = "NO_ID";
  if (!_guid || _guid->empty()) _guid = NewGUID();
}

std::string GUIDField::NewGUID() {
  // One generator per thread, seeded on that thread's first call, so concurrent callers share no
  // state and need no lock.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  std::uint64_t hi = rng(), lo = rng();
  // Version 4, variant 10.
  hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
  // Forces the top two bits to 10, so the fourth group starts with 8, 9, a or b.
  lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  // Writes the lowest digits of v from high to low and keeps leading zeros: put(0x4A, 4) appends
  // "004a". The fixed widths make the text 36 characters long.
  auto put = [&](std::uint64_t v, int nibbles) {
    for (int i = nibbles - 1; i >= 0; --i) out += hex[(v >> (i * 4)) & 0xF];
  };
  put(hi >> 32, 8);
  out += '-';
  put((hi >> 16) & 0xFFFF, 4);
  out += '-';
  put(hi & 0xFFFF, 4);
  out += '-';
  put(lo >> 48, 4);
  out += '-';
  put(lo & 0xFFFFFFFFFFFFull, 12);
  return out;
}

GUIDField GUIDField::Default() {
  GUIDField f;
  f._guid = NewGUID();
  f._userDefinedId = "NO_ID";
  f._usingUserDefinedId = false;
  return f;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const auto n = text.size();
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < n) {
    const unsigned char c = byte(i);
    // These defaults handle ill-formed input: a stray or cut-off byte yields U+FFFD and the scan
    // moves on by one byte, so the loop ends on any input.
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 && i + 1 < n && (byte(i + 1) >> 6) == 0x2) {
      cp = ((c & 0x1F) << 6) | (byte(i + 1) & 0x3F);
      len = 2;
      // Rejects overlong forms: C0 80 decodes to 0, which needs one byte, so the pair becomes a
      // single U+FFFD.
      if (cp < 0x80) cp = 0xFFFD;
    } else if ((c >> 4) == 0xE && i + 2 < n && (byte(i + 1) >> 6) == 0x2 && (byte(i + 2) >> 6) == 0x2) {
      cp = ((c & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
      len = 3;
      // Surrogate values are refused too; ED A0 80 would otherwise emit a lone 0xD800.
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else if ((c >> 3) == 0x1E && i + 3 < n && (byte(i + 1) >> 6) == 0x2 && (byte(i + 2) >> 6) == 0x2 &&
               (byte(i + 3) >> 6) == 0x2) {
      cp = ((c & 0x07) << 18) | ((byte(i + 1) & 0x3F) << 12) | ((byte(i + 2) & 0x3F) << 6) | (byte(i + 3) & 0x3F);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += len;
  }
  return out;
}

std::int32_t GUIDField::StringToHash(std::string_view text) {
  const std::u16string units = Utf8ToUtf16(text);
  // hash1 takes the units at even positions and hash2 those at odd ones, with unsigned
  // wrap-around. "a" makes hash1 177604, leaves hash2 at 5381 and returns 372029373. Must stay in
  // step with StringToHashConstexpr, or compiled constants stop matching.
  std::uint32_t hash1 = 5381, hash2 = 5381;
  std::size_t p = 0;
  // Reading stops at the first zero unit, as with a terminated string.
  for (;;) {
    const std::uint32_t c = p < units.size() ? units[p] : 0;
    if (c == 0) break;
    hash1 = (hash1 * 33u) ^ c;
    const std::uint32_t d = p + 1 < units.size() ? units[p + 1] : 0;
    if (d == 0) break;
    hash2 = (hash2 * 33u) ^ d;
    p += 2;
  }
  return static_cast<std::int32_t>(hash1 + hash2 * 1566083941u);
}


std::int32_t GUIDField::GetHashCode() const { return StringToHash(Value()); }

}  // namespace Tarnwick::Core::Runtime

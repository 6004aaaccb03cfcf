#pragma once
// The stream's byte-level pieces, shared by the node reader and writer and by
// code that streams records straight to and from its own values: little-endian
// numbers, length-prefixed strings and raw primitive values. Nothing here
// checks what a value means; callers check UTF-8, ranges and lengths.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine::Nrbf::Bytes {

// The record types.
enum Record : std::uint8_t {
  kSerializedStreamHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembers = 2,
  kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleObject = 16,
  kArraySingleString = 17,
  kMethodCall = 21,
  kMethodReturn = 22,
};

// Well-formed UTF-8: no overlong forms, surrogates or code points beyond U+10FFFF.
bool IsValidUtf8(std::string_view text);

template <class T>
inline void PutLe(std::vector<std::uint8_t>& out, T value) {
  static_assert(std::is_integral_v<T> || std::is_floating_point_v<T> || std::is_same_v<T, char16_t>);
  if constexpr (std::is_floating_point_v<T>) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutLe(out, bits);
  } else {
    using U = std::make_unsigned_t<T>;
    const auto bits = static_cast<U>(value);
    std::uint8_t raw[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) raw[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    out.insert(out.end(), raw, raw + sizeof(T));
  }
}

// The caller has checked that sizeof(T) bytes are there.
template <class T>
inline T GetLe(const std::uint8_t* in) {
  if constexpr (std::is_floating_point_v<T>) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    const Bits bits = GetLe<Bits>(in);
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  } else {
    using U = std::make_unsigned_t<T>;
    U bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<U>(static_cast<U>(in[i]) << (8 * i));
    return static_cast<T>(bits);
  }
}

// A run of nulls among an array's items, in its shortest record.
inline void PutNullRun(std::vector<std::uint8_t>& out, std::size_t run) {
  if (run == 1) {
    out.push_back(kObjectNull);
  } else if (run <= 255) {
    out.push_back(kObjectNullMultiple256);
    out.push_back(static_cast<std::uint8_t>(run));
  } else {
    out.push_back(kObjectNullMultiple);
    PutLe(out, static_cast<std::int32_t>(run));
  }
}

// The 7-bit groups of a length prefix, shortest form. The caller keeps the
// length within 2^31-1.
inline void PutLength(std::vector<std::uint8_t>& out, std::uint32_t length) {
  do {
    std::uint8_t group = length & 0x7F;
    length >>= 7;
    if (length != 0) group |= 0x80;
    out.push_back(group);
  } while (length != 0);
}

inline void PutLps(std::vector<std::uint8_t>& out, std::string_view text) {
  PutLength(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

enum class LengthStatus : std::uint8_t { Ok, Truncated, TooLarge, NotShortest };

// Reads a length prefix at in[at] (at most end - at bytes); moves at past it.
// Only the shortest form of a count up to 2^31-1 is Ok.
inline LengthStatus GetLength(const std::uint8_t* in, std::size_t end, std::size_t& at, std::uint32_t& length) {
  length = 0;
  for (int i = 0;; ++i) {
    if (at >= end) return LengthStatus::Truncated;
    const std::uint8_t group = in[at++];
    if (i == 4) {
      // The fifth group holds bits 28-30 only.
      if (group > 0x07) return LengthStatus::TooLarge;
      if (group == 0) return LengthStatus::NotShortest;
      length |= static_cast<std::uint32_t>(group) << 28;
      return LengthStatus::Ok;
    }
    length |= static_cast<std::uint32_t>(group & 0x7F) << (7 * i);
    if ((group & 0x80) == 0) return i > 0 && group == 0 ? LengthStatus::NotShortest : LengthStatus::Ok;
  }
}

// One UTF-16 code unit as UTF-8, as BinaryWriter.Write(char) does.
inline void PutChar(std::vector<std::uint8_t>& out, char16_t value) {
  const auto c = static_cast<std::uint32_t>(value);
  if (c < 0x80) {
    out.push_back(static_cast<std::uint8_t>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
    out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
    out.push_back(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
  }
}

// One UTF-16 unit in UTF-8 at in[at]: one to three bytes, no surrogates, no
// overlong forms. Moves at past it; false when the bytes are not one.
inline bool GetChar(const std::uint8_t* in, std::size_t end, std::size_t& at, char16_t& value) {
  if (at >= end) return false;
  const std::uint8_t lead = in[at++];
  if (lead < 0x80) {
    value = lead;
    return true;
  }
  std::size_t extra;
  std::uint32_t c;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    c = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    c = lead & 0x0Fu;
  } else {
    return false;
  }
  if (end - at < extra) return false;
  for (std::size_t i = 0; i < extra; ++i) {
    const std::uint8_t next = in[at++];
    if ((next & 0xC0) != 0x80) return false;
    c = (c << 6) | (next & 0x3Fu);
  }
  if ((extra == 2 && c < 0x800) || (c >= 0xD800 && c <= 0xDFFF)) return false;
  value = static_cast<char16_t>(c);
  return true;
}

}  // namespace Engine::Nrbf::Bytes

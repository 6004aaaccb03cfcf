#pragma once
// Helpers of the NRBF tests: a byte builder for hand-made streams and the
// canonical text of a graph, the same text the Mono reference program prints.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/nrbf.hpp"

namespace NrbfTest {

using Engine::Nrbf::NodePtr;

inline constexpr std::string_view kSavingLibrary =
    "Tarnwick.Saving.Runtime, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kMvvmLibrary =
    "Tarnwick.MVVM.Runtime, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kEntryTypeName = "Tarnwick.Saving.Runtime.AdaptableSave+Entry";
inline constexpr std::string_view kMemberSaveTypeName = "Tarnwick.MVVM.Runtime.DataModel+MemberSave";

class Bytes {
 public:
  Bytes& U8(int value) {
    data_.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  Bytes& I32(std::int32_t value) {
    for (int i = 0; i < 4; ++i) data_.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
    return *this;
  }
  Bytes& Raw(std::initializer_list<int> values) {
    for (const int value : values) U8(value);
    return *this;
  }
  Bytes& Text(std::string_view text) {
    data_.insert(data_.end(), text.begin(), text.end());
    return *this;
  }
  // A length-prefixed string in the shortest form.
  Bytes& Lps(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    do {
      std::uint8_t group = length & 0x7F;
      length >>= 7;
      if (length != 0) group |= 0x80;
      U8(group);
    } while (length != 0);
    return Text(text);
  }
  Bytes& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
  Bytes& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Lps(name); }
  Bytes& End() { return U8(11); }
  // Remembers the current size: the offset where a test expects an error.
  Bytes& Mark() {
    mark_ = static_cast<long>(data_.size());
    return *this;
  }
  long mark() const { return mark_; }

  const std::vector<std::uint8_t>& data() const { return data_; }
  std::size_t size() const { return data_.size(); }

 private:
  std::vector<std::uint8_t> data_;
  long mark_ = -1;
};

inline float FloatFromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline double DoubleFromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// One line; objects (class instances and arrays) are numbered as first met,
// depth first, and printed as ref#k when met again.
std::string Canonical(const NodePtr& root);

// The format's worked example: an Entry[] of two inline structs
// { string key; object value; } of library "gen", 174 bytes.
Bytes WorkedExample();
// An object[] root referring forward to a string and to a ClassWithMembers
// (no member types) that refers to itself.
Bytes UntypedForwardStream();

}  // namespace NrbfTest

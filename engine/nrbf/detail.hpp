#pragma once
// What the reader and the writer must agree on: record codes, value rules and
// which node may stand in which slot. Not for use outside engine/nrbf/.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/nrbf/bytes.hpp"
#include "engine/nrbf/model.hpp"

namespace Engine::Nrbf::Detail {

using namespace Bytes;  // the record codes

// The record's name, or "" for a code that names no record.
std::string_view RecordName(std::uint8_t code);

// The inline nesting both sides keep to, so that whatever the writer makes the
// reader reads with its default limits.
inline constexpr int kDefaultMaxDepth = 64;
// Runtime limit of a rectangular array's rank.
inline constexpr std::int32_t kMaxRank = 32;
// DateTime.MaxValue in ticks.
inline constexpr std::int64_t kMaxDateTimeTicks = 3155378975999999999;
// Sign, 29 digits and a point fit easily; anything longer is not a decimal.
inline constexpr std::size_t kMaxDecimalText = 64;

bool IsPrimitiveCode(std::uint8_t code);
// Bytes per raw value; Char and Decimal vary, at least 1.
std::size_t MinimumSize(PrimitiveType type);

using Bytes::IsValidUtf8;
// Checks the decimal grammar and that the integer part fits a .NET decimal.
bool IsDecimalText(std::string_view text);
// "" when the value can be written, else what is wrong with it.
std::string_view PrimitiveProblem(const PrimitiveValue& value);

// Whether a node may be the value of a slot declared as the type. Null fits
// every slot but Primitive. The declared type is a hint in the format (an
// object member declared SystemClass may hold a boxed primitive), so class
// declarations accept any node; strings and arrays must be what they say.
bool Fits(const TypeSpec& slot, const NodePtr& node);

}  // namespace Engine::Nrbf::Detail

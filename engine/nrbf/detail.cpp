/*
 * Decides by content alone whether texts, decimals and primitive values are well formed, and
 * whether a node may stand in a declared slot. The functions keep no state and report through
 * their return values, so the caller chooses the error. RecordName and MinimumSize turn codes into
 * names and size bounds, which the reader uses for its messages and for checking counts before it
 * allocates.
 */
#include "engine/nrbf/detail.hpp"

#include <cstring>

namespace Engine::Nrbf {

// Decodes each sequence to its code point, because the byte pattern alone does not show overlong
// forms or surrogates. Empty text is valid.
bool Bytes::IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      ++i;
      // Texts are mostly ASCII: eight bytes at a time while they are.
      std::uint64_t word;
      while (n - i >= sizeof word) {
        std::memcpy(&word, text.data() + i, sizeof word);
        // A set high bit means a non-ASCII byte somewhere in the word; i stays put so that the
        // byte-wise path finds it.
        if ((word & 0x8080808080808080ull) != 0) break;
        i += sizeof word;
      }
      continue;
    }
    std::size_t extra;
    std::uint32_t cp;
    // Leads 0xC0 and 0xC1 could encode just values below 0x80, so two-byte forms start at 0xC2 and
    // need no overlong test later.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      extra = 1;
      cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      extra = 2;
      cp = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extra = 3;
      cp = b0 & 0x07u;
    } else {
      return false;  // continuation byte, overlong lead or beyond U+10FFFF
    }
    // With E2 82 at the end of the text, n - i and extra are both 2, so the missing third byte is
    // caught before the loop reads it.
    if (n - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      // E2 82 AC gives 0x2, then 0x82, then 0x20AC.
      cp = (cp << 6) | (b & 0x3Fu);
    }
    // E0 80 80 decodes to 0 and is overlong; F4 90 80 80 decodes to 0x110000 and is past the last
    // code point.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    i += extra + 1;
  }
  return true;
}

namespace Detail {

std::string_view RecordName(std::uint8_t code) {
  switch (code) {
    case kSerializedStreamHeader: return "SerializedStreamHeader";
    case kClassWithId: return "ClassWithId";
    case kSystemClassWithMembers: return "SystemClassWithMembers";
    case kClassWithMembers: return "ClassWithMembers";
    case kSystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case kClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case kBinaryObjectString: return "BinaryObjectString";
    case kBinaryArray: return "BinaryArray";
    case kMemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case kMemberReference: return "MemberReference";
    case kObjectNull: return "ObjectNull";
    case kMessageEnd: return "MessageEnd";
    case kBinaryLibrary: return "BinaryLibrary";
    case kObjectNullMultiple256: return "ObjectNullMultiple256";
    case kObjectNullMultiple: return "ObjectNullMultiple";
    case kArraySinglePrimitive: return "ArraySinglePrimitive";
    case kArraySingleObject: return "ArraySingleObject";
    case kArraySingleString: return "ArraySingleString";
    case kMethodCall: return "MethodCall";
    case kMethodReturn: return "MethodReturn";
    default: return "";
  }
}

bool IsPrimitiveCode(std::uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

// The reader multiplies this by an item count and compares it with the bytes left. It has to stay
// a lower bound, or valid arrays would be refused.
std::size_t MinimumSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 1;  // Boolean, Byte, SByte, and the varying Char and Decimal
  }
}

bool IsDecimalText(std::string_view text) {
  if (text.empty() || text.size() > kMaxDecimalText) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  const std::size_t intStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const std::size_t intEnd = i;
  // Digits are required on both sides of a point: "-", ".5" and "5." all fail.
  if (intEnd == intStart) return false;
  if (i < text.size()) {
    if (text[i] != '.') return false;
    ++i;
    const std::size_t fracStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == fracStart || i != text.size()) return false;
  }
  // The integer part must not exceed decimal.MaxValue.
  std::string_view integer = text.substr(intStart, intEnd - intStart);
  while (integer.size() > 1 && integer[0] == '0') integer.remove_prefix(1);
  constexpr std::string_view kMax = "79228162514264337593543950335";
  // Digit strings of equal length sort as text in the same order as their numbers, so no wide
  // integer is needed: a last digit of 5 passes and 6 fails.
  return integer.size() < kMax.size() || (integer.size() == kMax.size() && integer <= kMax);
}

std::string_view PrimitiveProblem(const PrimitiveValue& value) {
  if (const auto* d = std::get_if<Decimal>(&value)) {
    if (!IsDecimalText(d->text)) return "decimal text is not a decimal number in range";
  } else if (const auto* c = std::get_if<char16_t>(&value)) {
    // A Char travels as UTF-8, which has no form for half a surrogate pair.
    if (*c >= 0xD800 && *c <= 0xDFFF) return "char is a lone UTF-16 surrogate";
  } else if (const auto* t = std::get_if<DateTime>(&value)) {
    if (t->Ticks() > kMaxDateTimeTicks) return "DateTime ticks beyond DateTime.MaxValue";
  }
  return {};
}

bool Fits(const TypeSpec& slot, const NodePtr& node) {
  if (IsNull(node)) return slot.binaryType != BinaryType::Primitive;
  const auto isArrayOf = [&](const TypeSpec& element) {
    if (node->Kind() != NodeKind::Array) return false;
    const ArrayData& array = node->AsArray();
    // Jagged and rectangular arrays do not match, even when their element type does.
    return array.arrayType == BinaryArrayType::Single && array.element == element;
  };
  switch (slot.binaryType) {
    case BinaryType::Primitive:
      // The type must match exactly, without widening: an Int16 value does not fit an Int32 slot.
      return node->Kind() == NodeKind::Primitive && TypeOf(node->AsPrimitive()) == slot.primitiveType;
    case BinaryType::String: return node->Kind() == NodeKind::String;
    case BinaryType::Object:
    case BinaryType::SystemClass:
    case BinaryType::Class: return true;
    case BinaryType::ObjectArray: return isArrayOf(TypeSpec::Object());
    case BinaryType::StringArray: return isArrayOf(TypeSpec::String());
    case BinaryType::PrimitiveArray: return isArrayOf(TypeSpec::Primitive(slot.primitiveType));
  }
  return false;
}

}  // namespace Detail
}  // namespace Engine::Nrbf

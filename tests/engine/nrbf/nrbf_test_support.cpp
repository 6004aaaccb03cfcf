/*
 * Turns a parsed NRBF graph into one line of text and builds two complete byte streams for tests
 * to read. Canonical starts a fresh Printer at the root; Print then recurses through array items
 * and class members, hands leaf values to Primitive and Quote, and appends everything to one
 * string. A table of node addresses numbers each array or class instance on its first visit, so
 * shared and cyclic references end as ref#k rather than in endless recursion. The stream builders
 * chain Bytes calls in wire order, so moving one call changes the meaning of what follows.
 */
#include "tests/engine/nrbf/nrbf_test_support.hpp"

#include <cstdio>
#include <unordered_map>

namespace NrbfTest {
namespace {

using namespace Engine::Nrbf;

// Fills fixed-width text from the right, four bits at a time, so leading zeros stay: Hex(0xE9, 4)
// gives "00E9". Bits above the given digits are dropped.
std::string Hex(std::uint64_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 15];
  return text;
}

// Names one element, without the brackets of the array being printed. An element that is itself an
// array carries its own "[]" here and Print adds the outer pair, so an array of string arrays
// reads System.String[][].
std::string ElementName(const TypeSpec& type) {
  switch (type.binaryType) {
    case BinaryType::Primitive: return std::string(SystemTypeName(type.primitiveType));
    case BinaryType::String: return "System.String";
    case BinaryType::Object: return "System.Object";
    case BinaryType::SystemClass:
    case BinaryType::Class: return type.className;
    case BinaryType::ObjectArray: return "System.Object[]";
    case BinaryType::StringArray: return "System.String[]";
    case BinaryType::PrimitiveArray: return std::string(SystemTypeName(type.primitiveType)) + "[]";
  }
  // Reached for a value outside the listed kinds; the text then shows "?" in place of a name.
  return "?";
}

class Printer {
 public:
  std::string Take() { return std::move(out_); }

  // Nulls, primitives and strings return before the numbering below, so they take no number and a
  // string shared by two slots is written out twice.
  void Print(const NodePtr& node) {
    if (IsNull(node)) {
      out_ += "null";
      return;
    }
    switch (node->Kind()) {
      case NodeKind::Primitive: Primitive(node->AsPrimitive()); return;
      case NodeKind::String: Quote(node->AsString()); return;
      default: break;
    }
    const auto found = seen_.find(node.get());
    if (found != seen_.end()) {
      out_ += "ref#" + std::to_string(found->second);
      return;
    }
    // The size before insertion is the next free number, so the root object is #0. The node must
    // be entered before its children are printed: an object that holds itself then prints as
    // #0=...{self=ref#0} instead of recursing without end.
    const int number = static_cast<int>(seen_.size());
    seen_.emplace(node.get(), number);
    out_ += "#" + std::to_string(number) + "=";
    if (node->Kind() == NodeKind::Array) {
      const ArrayData& array = node->AsArray();
      out_ += ElementName(array.element);
      if (array.arrayType == BinaryArrayType::Rectangular) {
        // A rectangular array shows one comma less than its rank, so two lengths give "[,]". The
        // check for no lengths keeps the unsigned subtraction from wrapping round.
        out_ += "[" + std::string(array.lengths.empty() ? 0 : array.lengths.size() - 1, ',') + "]";
      } else {
        out_ += "[]";
      }
      out_ += "(" + std::to_string(array.Count()) + "){";
      // One flag serves both loops, so separators stay right whether the elements sit in
      // primitives or in items.
      bool first = true;
      for (const PrimitiveValue& value : array.primitives) {
        if (!first) out_ += ",";
        first = false;
        Primitive(value);
      }
      for (const NodePtr& item : array.items) {
        if (!first) out_ += ",";
        first = false;
        Print(item);
      }
      out_ += "}";
      return;
    }
    const ClassData& data = node->AsClass();
    const std::string& library = data.type->library;
    out_ += data.type->name + "@" + (library.empty() ? std::string("mscorlib") : library.substr(0, library.find(','))) + "{";
    for (std::size_t i = 0; i < data.values.size(); ++i) {
      if (i > 0) out_ += ",";
      // Values pair with member names by index, so the type must list at least as many members as
      // there are values.
      out_ += data.type->members[i].name + "=";
      Print(data.values[i]);
    }
    out_ += "}";
  }

 private:
  // The prefix keeps equal numbers of different types apart: i32:1 and i64:1 differ. The type is
  // matched exactly, and an alternative without a branch would append nothing.
  void Primitive(const PrimitiveValue& value) {
    std::visit(
        [this](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) {
            out_ += v ? "b:true" : "b:false";
          } else if constexpr (std::is_same_v<T, std::uint8_t>) {
            out_ += "u8:" + std::to_string(v);
          } else if constexpr (std::is_same_v<T, std::int8_t>) {
            out_ += "i8:" + std::to_string(v);
          } else if constexpr (std::is_same_v<T, std::int16_t>) {
            out_ += "i16:" + std::to_string(v);
          } else if constexpr (std::is_same_v<T, std::uint16_t>) {
            out_ += "u16:" + std::to_string(v);
          } else if constexpr (std::is_same_v<T, std::int32_t>) {
            out_ += "i32:" + std::to_string(v);
          } else if constexpr (std::is_same_v<T, std::uint32_t>) {
            out_ += "u32:" + std::to_string(v);
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            out_ += "i64:" + std::to_string(v);
          } else if constexpr (std::is_same_v<T, std::uint64_t>) {
            out_ += "u64:" + std::to_string(v);
          } else if constexpr (std::is_same_v<T, float>) {
            // Floats are printed by their bits, 1.0f as f32:3F800000, so no decimal rounding can
            // hide a difference and -0 stays distinct from 0.
            std::uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            out_ += "f32:" + Hex(bits, 8);
          } else if constexpr (std::is_same_v<T, double>) {
            std::uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            out_ += "f64:" + Hex(bits, 16);
          } else if constexpr (std::is_same_v<T, char16_t>) {
            out_ += "c:" + Hex(v, 4);
          } else if constexpr (std::is_same_v<T, Decimal>) {
            out_ += "m:" + v.text;
          } else if constexpr (std::is_same_v<T, DateTime>) {
            out_ += "dt:" + std::to_string(v.Ticks()) + "/" + std::to_string(v.Kind());
          } else if constexpr (std::is_same_v<T, TimeSpan>) {
            out_ += "ts:" + std::to_string(v.ticks);
          }
        },
        value);
  }

  // As the C# side escapes: by UTF-16 unit.
  void Quote(const std::string& text) {
    out_ += '"';
    std::size_t i = 0;
    while (i < text.size()) {
      const auto b0 = static_cast<unsigned char>(text[i]);
      std::uint32_t cp;
      std::size_t length;
      if (b0 < 0x80) {
        cp = b0;
        length = 1;
      } else if (b0 < 0xE0) {
        cp = b0 & 0x1Fu;
        length = 2;
      } else if (b0 < 0xF0) {
        cp = b0 & 0x0Fu;
        length = 3;
      } else {
        cp = b0 & 0x07u;
        length = 4;
      }
      // The bound on i + k stops a sequence cut off by the end of the text from reading past it.
      for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
      }
      i += length;
      const auto unit = [this](std::uint32_t u) {
        if (u == '"' || u == '\\') {
          out_ += '\\';
          out_ += static_cast<char>(u);
        } else if (u < 0x20 || u > 0x7E) {
          out_ += "\\u" + Hex(u, 4);
        } else {
          out_ += static_cast<char>(u);
        }
      };
      // Code points above 0xFFFF split into a surrogate pair: 0x1F600 leaves 0xF600, whose upper
      // bits give D83D and lower ten bits DE00.
      if (cp >= 0x10000) {
        unit(0xD800 + ((cp - 0x10000) >> 10));
        unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        unit(cp);
      }
    }
    out_ += '"';
  }

  // Keyed by address, so the graph must stay alive while it is printed.
  std::unordered_map<const Node*, int> seen_;
  std::string out_;
};

}  // namespace

Bytes WorkedExample() {
  const std::string gen = "gen, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  Bytes bytes;
  bytes.Header().Library(2, gen);
  bytes.U8(7).I32(1).U8(0).I32(1).I32(2).U8(4).Lps("Entry").I32(2);
  // The first element defines the class layout under id -3 and its values follow at once: the
  // string "k" and the boxed Int32 3.
  bytes.U8(5).I32(-3).Lps("Entry").I32(2).Lps("key").Lps("value").Raw({1, 2}).I32(2);
  bytes.U8(6).I32(4).Lps("k").Raw({8, 8}).I32(3);
  // The second element repeats no layout; it names -3 as the one to reuse, so that id must match
  // the definition above.
  bytes.U8(1).I32(-5).I32(-3);
  bytes.U8(6).I32(6).Lps("y").U8(6).I32(7).Lps("x");
  bytes.End();
  return bytes;
}

Bytes UntypedForwardStream() {
  Bytes bytes;
  bytes.Header();
  // The three slots refer to 5, 2 and 5 before either object has appeared, so a reader has to fill
  // them in later. Printed, both outer slots show "late" in full.
  bytes.U8(16).I32(1).I32(3).U8(9).I32(5).U8(9).I32(2).U8(9).I32(5);
  bytes.Library(3, kSavingLibrary);
  bytes.U8(3).I32(2).Lps("Tests.Untyped").I32(2).Lps("count").Lps("self").I32(3);
  // With no member types in the class record, each value must carry its own: count is a typed
  // Int32 9, and self refers back to id 2, the object still being read.
  bytes.Raw({8, 8}).I32(9).U8(9).I32(2);
  bytes.U8(6).I32(5).Lps("late");
  bytes.End();
  return bytes;
}

std::string Canonical(const NodePtr& root) {
  Printer printer;
  printer.Print(root);
  return printer.Take();
}

}  // namespace NrbfTest

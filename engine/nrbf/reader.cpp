/*
 * Parses a byte span in one forward pass into a Document, throwing FormatError at the first
 * violation. Run reads the header, then top-level records until MessageEnd, and ReadObject and
 * ReadValue call each other for records nested inside values. Each object is registered by id
 * before its contents are read, so cycles resolve at once, while references to later ids wait as
 * fixups until the end. Counts and lengths are compared with the remaining bytes or the configured
 * limits before memory is sized from them.
 */
#include "engine/nrbf/reader.hpp"

#include <cstring>
#include <limits>
#include <string>
#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/nrbf/bytes.hpp"
#include "engine/nrbf/detail.hpp"

namespace Engine::Nrbf {
namespace {

using namespace Detail;

// Names a declared type for error messages.
std::string Describe(const TypeSpec& type) {
  switch (type.binaryType) {
    case BinaryType::Primitive: return std::string(SystemTypeName(type.primitiveType));
    case BinaryType::String: return "string";
    case BinaryType::Object: return "object";
    case BinaryType::SystemClass:
    case BinaryType::Class: return "'" + type.className + "'";
    case BinaryType::ObjectArray: return "object[]";
    case BinaryType::StringArray: return "string[]";
    case BinaryType::PrimitiveArray: return std::string(SystemTypeName(type.primitiveType)) + "[]";
  }
  return "?";
}

std::string Describe(const Node& node) {
  if (node.Kind() == NodeKind::Array) {
    const ArrayData& array = node.AsArray();
    return "an array of " + Describe(array.element) +
           (array.arrayType == BinaryArrayType::Single ? "" : " (not single-dimension)");
  }
  return "a " + std::string(KindName(node.Kind()));
}

// Codes without a name are shown in hex: 0x1F becomes "unknown record type 0x1F".
std::string RecordText(std::uint8_t code) {
  const std::string_view name = RecordName(code);
  if (name.empty()) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("unknown record type 0x") + kHex[code >> 4] + kHex[code & 15];
  }
  if (code == kMethodCall || code == kMethodReturn) return std::string(name) + " (a remoting record)";
  return std::string(name);
}

// The range test relies on the class, string and binary array codes being adjacent. ReadObject
// expects a code that passed this test, as it treats whatever it does not list as a class record.
bool IsObjectRecord(std::uint8_t code) {
  return (code >= kClassWithId && code <= kBinaryArray) || code == kArraySinglePrimitive ||
         code == kArraySingleObject || code == kArraySingleString;
}

bool IsArrayRecord(std::uint8_t code) {
  return code == kBinaryArray || code == kArraySinglePrimitive || code == kArraySingleObject ||
         code == kArraySingleString;
}

// The objects by id. Streams number them densely, from 1 up (and, for
// inline records, from -1 down), so most live in vectors indexed by id,
// without an allocation each; an id far beyond those seen goes to a map, so
// scattered ids cost no more memory than their count.
class ObjectTable {
 public:
  // The pointer goes into the table and holds until the next Add, which may move the vectors. Id 0
  // wraps to a huge index and finds nothing.
  const NodePtr* Find(std::int32_t id) const {
    const std::vector<NodePtr>& dense = id > 0 ? up_ : down_;
    const std::size_t at = Index(id);
    if (at < dense.size() && dense[at]) return &dense[at];
    // An id stored in the map stays there even after the dense vector has grown past its index, so
    // an empty dense slot does not prove the id unused.
    if (sparse_.empty()) return nullptr;
    const auto found = sparse_.find(id);
    return found == sparse_.end() ? nullptr : &found->second;
  }

  // False when the id is taken.
  bool Add(std::int32_t id, const NodePtr& node) {
    if (id == 0 || Find(id)) return false;
    ++count_;
    std::vector<NodePtr>& dense = id > 0 ? up_ : down_;
    const std::size_t at = Index(id);
    // Caps each dense vector at about twice the number of objects seen. As the first object, id
    // 1000 has index 999 below 1026 and goes to the vector; id 5000 has index 4999 and goes to the
    // map.
    const std::size_t most = 2 * count_ + 1024;
    // Doubling keeps the growth cheap over many ids. Since at is below most, the capped size still
    // includes index at.
    if (at >= dense.size() && at < most) dense.resize(std::min(std::max(at + 1, dense.size() * 2), most));
    if (at < dense.size()) {
      dense[at] = node;
      return true;
    }
    sparse_.emplace(id, node);
    return true;
  }

 private:
  // 1 and -1 are at 0.
  static std::size_t Index(std::int32_t id) {
    // Widened before negation, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    return id > 0 ? static_cast<std::size_t>(id) - 1 : static_cast<std::size_t>(-static_cast<std::int64_t>(id)) - 1;
  }

  std::vector<NodePtr> up_, down_;
  std::unordered_map<std::int32_t, NodePtr> sparse_;
  // Counts objects of both signs, in the vectors and in the map alike.
  std::size_t count_ = 0;
};

// Holds the state of one parse. Run moves the document out, so a Reader serves a single call, and
// the options it refers to have to outlive it.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> in, const ReadOptions& options) : in_(in), options_(options) {}

  Document Run() {
    ReadHeader();
    for (;;) {
      const std::size_t start = pos_;
      // Running out of input between records is an error too: MessageEnd is the one way out of the
      // loop.
      if (Left() == 0) Fail(start, "the stream ends without MessageEnd");
      const std::uint8_t code = in_[pos_++];
      if (code == kMessageEnd) break;
      if (code == kBinaryLibrary) {
        ReadLibrary(start);
      } else if (IsObjectRecord(code)) {
        // Top-level records start at depth 0 and are not inline, so their classes are shared
        // objects with positive ids.
        ReadObject(code, start, 0, false);
      } else {
        Fail(start, RecordText(code) + " where a top-level record belongs");
      }
    }
    // Checked before references are resolved, so trailing bytes are reported ahead of a dangling
    // reference.
    if (Left() != 0) Fail(pos_, std::to_string(Left()) + " bytes after MessageEnd");
    ResolveReferences();
    // Looked up after all records, because the header names the root before any object is defined.
    const NodePtr* root = objects_.Find(rootId_);
    if (!root) Fail(1, "the root object id " + std::to_string(rootId_) + " is never defined");
    document_.SetRoot(*root);
    return std::move(document_);
  }

 private:
  // A reference met before its object. The target points into a values or items vector that got
  // its full size before reading began, so the address stays good until ResolveReferences writes
  // to it.
  struct Fixup {
    NodePtr* target;
    const TypeSpec* slot;  // lives in a ClassType or an array node, both kept by the document
    std::int32_t id;
    std::size_t at;
  };

  [[noreturn]] void Fail(std::size_t at, const std::string& reason) const { throw FormatError(reason, at); }

  // Relies on pos_ staying at or below the input size; beyond it the subtraction would wrap to a
  // huge number.
  std::size_t Left() const { return in_.size() - pos_; }

  void Need(std::size_t bytes, const char* what) const {
    if (Left() < bytes) {
      Fail(pos_, std::string("truncated ") + what + ": " + std::to_string(bytes) + " bytes needed, " +
                     std::to_string(Left()) + " left");
    }
  }

  std::uint8_t U8(const char* what) {
    Need(1, what);
    return in_[pos_++];
  }

  // The bounds check comes first, as GetLe is handed a bare pointer with no length.
  template <class T>
  T Le(const char* what) {
    Need(sizeof(T), what);
    const T value = Bytes::GetLe<T>(in_.data() + pos_);
    pos_ += sizeof(T);
    return value;
  }

  std::int32_t I32(const char* what) { return Le<std::int32_t>(what); }

  // The offset is saved before the read so that the error points at the field's start rather than
  // past it.
  std::int32_t Count(const char* what) {
    const std::size_t at = pos_;
    const std::int32_t value = I32(what);
    if (value < 0) Fail(at, std::string(what) + " is negative (" + std::to_string(value) + ")");
    return value;
  }

  std::string Lps(const char* what) {
    const std::size_t at = pos_;
    std::uint32_t length = 0;
    switch (Bytes::GetLength(in_.data(), in_.size(), pos_, length)) {
      case Bytes::LengthStatus::Ok: break;
      // Moving to the end makes Need(1) fail for certain, so the usual truncation error is thrown
      // and the break is not reached.
      case Bytes::LengthStatus::Truncated: pos_ = in_.size(); Need(1, what); break;
      case Bytes::LengthStatus::TooLarge:
        Fail(at, std::string("length prefix of ") + what + " is over 2^31-1 or longer than 5 bytes");
      case Bytes::LengthStatus::NotShortest:
        Fail(at, std::string("length prefix of ") + what + " is not in its shortest form");
    }
    // Compared before the string is built, so a prefix claiming two gigabytes in a tiny stream
    // costs no allocation.
    if (length > Left()) {
      Fail(at, std::string(what) + " of " + std::to_string(length) + " bytes runs past the end (" +
                   std::to_string(Left()) + " left)");
    }
    std::string text(reinterpret_cast<const char*>(in_.data() + pos_), length);
    pos_ += length;
    if (!IsValidUtf8(text)) Fail(at, std::string(what) + " is not valid UTF-8");
    return text;
  }

  // Counts class, array and string objects as well as primitives read as members or typed values.
  // Nulls, references and the raw items of primitive arrays are not counted.
  void CountNode(std::size_t at) {
    if (++nodes_ > options_.limits.maxNodes) {
      Fail(at, "more than " + std::to_string(options_.limits.maxNodes) + " objects and values");
    }
  }

  void ChargeItems(std::uint64_t count, std::size_t at) {
    const std::uint64_t limit = options_.limits.maxArrayItems;
    // Subtracting on the limit's side avoids overflow, since items_ does not exceed the limit.
    // With a limit of 1000 and 900 charged, 100 more pass and 101 fail.
    if (count > limit - items_) {
      Fail(at, "array of " + std::to_string(count) + " items takes the stream over its limit of " +
                   std::to_string(limit) + " array items");
    }
    items_ += count;
  }

  // Same scheme as ChargeItems, applied to the text of string objects.
  void ChargeBytes(std::uint64_t bytes, std::size_t at) {
    const std::uint64_t limit = options_.limits.maxBytes;
    if (bytes > limit - bytes_) {
      Fail(at, "the stream's texts and items exceed the limit of " + std::to_string(limit) + " bytes");
    }
    bytes_ += bytes;
  }

  // Lets the options rename a recorded type. It is applied to a class's own name, to declared
  // member types and to array elements, so that all of them speak of the same bound names.
  TypeName Bind(TypeName recorded) const { return options_.binder ? options_.binder(recorded) : recorded; }

  // Receives the bound name, not the recorded one. Without an acceptType callback every type
  // passes.
  void Accept(const TypeName& type, std::size_t at) const {
    if (options_.acceptType && !options_.acceptType(type)) {
      Fail(at, "class '" + type.name + "' of " +
                   (type.library.empty() ? std::string("the core library") : "library '" + type.library + "'") +
                   " is not accepted");
    }
  }

  // The library has to be read already, so a BinaryLibrary record must precede the first class
  // info that uses its id.
  const std::string& Library(std::size_t at, std::int32_t id) const {
    const auto found = libraries_.find(id);
    if (found == libraries_.end()) Fail(at, "library id " + std::to_string(id) + " is not defined before its use");
    return found->second;
  }

  // Ids are unique across all object kinds, because strings, arrays and classes share one table.
  void Register(std::int32_t id, const NodePtr& node, std::size_t at) {
    if (!objects_.Add(id, node)) Fail(at, "duplicate object id " + std::to_string(id));
  }

  // Negative ids are allowed for inline class records; strings, arrays and top-level classes need
  // positive ones. Zero is refused everywhere.
  std::int32_t ObjectId(bool mayBeNegative) {
    const std::size_t at = pos_;
    const std::int32_t id = I32("object id");
    if (id == 0 || (id < 0 && !mayBeNegative)) {
      Fail(at, "object id " + std::to_string(id) + (id == 0 ? " is not an id" : " must be positive here"));
    }
    return id;
  }

  void ReadHeader() {
    const std::uint8_t code = U8("header");
    if (code != kSerializedStreamHeader) {
      Fail(0, "not an NRBF stream: it starts with " + RecordText(code) + ", not SerializedStreamHeader");
    }
    rootId_ = I32("root id");
    // Read to move past the field; its value is not checked.
    I32("header id");
    const std::int32_t major = I32("major version");
    const std::int32_t minor = I32("minor version");
    if (major != 1 || minor != 0) {
      // The major version follows the record code and two four-byte ids: 1 + 4 + 4 = 9.
      Fail(9, "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    }
    if (rootId_ <= 0) Fail(1, "root id " + std::to_string(rootId_) + " is not a positive object id");
  }

  // Library ids live in their own map, so one may equal an object id without a clash.
  void ReadLibrary(std::size_t start) {
    const std::int32_t id = I32("library id");
    std::string name = Lps("library name");
    if (name.empty()) Fail(start, "empty library name");
    if (!libraries_.emplace(id, std::move(name)).second) Fail(start, "duplicate library id " + std::to_string(id));
  }

  // The code is checked before the cast, so a PrimitiveType from here names a known type and can
  // be passed to ReadPrimitive.
  PrimitiveType ReadPrimitiveType(const char* what) {
    const std::size_t at = pos_;
    const std::uint8_t code = U8(what);
    if (!IsPrimitiveCode(code)) Fail(at, std::string(what) + " " + std::to_string(code) + " is not a primitive type");
    return static_cast<PrimitiveType>(code);
  }

  // Reads the additional info of a type whose binaryType is set.
  void ReadAdditionalInfo(TypeSpec& type) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: type.primitiveType = ReadPrimitiveType("primitive type"); break;
      case BinaryType::SystemClass:
      case BinaryType::Class: {
        TypeName recorded;
        recorded.name = Lps("class name");
        if (type.binaryType == BinaryType::Class) {
          // The position is taken before I32 advances it, so an unknown library is reported at its
          // id field.
          const std::size_t at = pos_;
          recorded.library = Library(at, I32("library id"));
        }
        TypeName bound = Bind(std::move(recorded));
        // The binder may move a type into or out of the core library, so the binary type is
        // derived anew from the bound library. A Class bound to an empty library becomes a
        // SystemClass.
        type.binaryType = bound.library.empty() ? BinaryType::SystemClass : BinaryType::Class;
        type.className = std::move(bound.name);
        type.library = std::move(bound.library);
        break;
      }
      default: break;
    }
  }

  BinaryType ReadBinaryType(const char* what) {
    const std::size_t at = pos_;
    const std::uint8_t code = U8(what);
    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
      Fail(at, std::string(what) + " " + std::to_string(code) + " is not a binary type");
    }
    return static_cast<BinaryType>(code);
  }

  // Reads the raw value without a type code. The return type is a variant, so each case has to
  // yield the exact C++ type of its alternative; a wider integer would select another one and make
  // TypeOf report a different type.
  PrimitiveValue ReadPrimitive(PrimitiveType type) {
    const std::size_t at = pos_;
    switch (type) {
      case PrimitiveType::Boolean: {
        const std::uint8_t value = U8("Boolean");
        // Other byte values are refused rather than taken as true.
        if (value > 1) Fail(at, "Boolean byte " + std::to_string(value) + " is neither 0 nor 1");
        return value == 1;
      }
      case PrimitiveType::Byte: return U8("Byte");
      case PrimitiveType::SByte: return static_cast<std::int8_t>(U8("SByte"));
      case PrimitiveType::Char: return ReadChar();
      case PrimitiveType::Decimal: {
        std::string text = Lps("decimal");
        if (!IsDecimalText(text)) {
          // The text is quoted just when it is within the length cap, which keeps the message
          // short for huge inputs.
          Fail(at, text.size() <= kMaxDecimalText ? "decimal text '" + text + "' is not a decimal number in range"
                                                  : "decimal text is too long");
        }
        return Decimal{std::move(text)};
      }
      case PrimitiveType::Double: return Le<double>("Double");
      case PrimitiveType::Single: return Le<float>("Single");
      case PrimitiveType::Int16: return Le<std::int16_t>("Int16");
      case PrimitiveType::Int32: return Le<std::int32_t>("Int32");
      case PrimitiveType::Int64: return Le<std::int64_t>("Int64");
      case PrimitiveType::UInt16: return Le<std::uint16_t>("UInt16");
      case PrimitiveType::UInt32: return Le<std::uint32_t>("UInt32");
      case PrimitiveType::UInt64: return Le<std::uint64_t>("UInt64");
      case PrimitiveType::TimeSpan: return TimeSpan{Le<std::int64_t>("TimeSpan")};
      case PrimitiveType::DateTime: {
        const DateTime value{Le<std::uint64_t>("DateTime")};
        if (value.Ticks() > kMaxDateTimeTicks) Fail(at, "DateTime ticks beyond DateTime.MaxValue");
        return value;
      }
    }
    Fail(at, "not a primitive type");
  }

  // One UTF-16 code unit in UTF-8: one to three bytes, no surrogates.
  char16_t ReadChar() {
    const std::size_t at = pos_;
    Need(1, "Char");
    char16_t value = 0;
    if (!Bytes::GetChar(in_.data(), in_.size(), pos_, value)) {
      pos_ = at;
      Fail(at, "Char is not one UTF-16 unit in UTF-8");
    }
    return value;
  }

  // Depth is passed on unchanged; ReadValue adds one when it descends into a nested record.
  NodePtr ReadObject(std::uint8_t code, std::size_t start, int depth, bool inlineRecord) {
    switch (code) {
      case kBinaryObjectString: return ReadString(start);
      case kBinaryArray: return ReadBinaryArray(start, depth);
      case kArraySinglePrimitive:
      case kArraySingleObject:
      case kArraySingleString: return ReadSingleArray(code, start, depth);
      default: return ReadClass(code, start, depth, inlineRecord);
    }
  }

  // Strings are not passed to Document::Own, as they link to no other node and cannot be part of a
  // cycle.
  NodePtr ReadString(std::size_t start) {
    const std::size_t idAt = pos_;
    const std::int32_t id = ObjectId(false);
    std::string text = Lps("string");
    CountNode(start);
    ChargeBytes(text.size(), start);
    NodePtr node = MakeString(std::move(text));
    Register(id, node, idAt);
    return node;
  }

  // Reads the names, then the types if the record carries them, then the library id if it has one.
  // This is the order of the stream, so the steps cannot be swapped.
  ClassTypePtr ReadClassInfo(std::uint8_t code, std::size_t start) {
    TypeName recorded;
    recorded.name = Lps("class name");
    const std::size_t countAt = pos_;
    const std::int32_t count = Count("member count");
    // Every member takes at least a byte of name.
    if (static_cast<std::size_t>(count) > Left()) {
      Fail(countAt, "member count " + std::to_string(count) + " exceeds the " + std::to_string(Left()) +
                        " bytes left");
    }
    std::vector<MemberInfo> members(static_cast<std::size_t>(count));
    for (MemberInfo& member : members) member.name = Lps("member name");
    if (code == kClassWithMembersAndTypes || code == kSystemClassWithMembersAndTypes) {
      // All binary type codes come first and all additional infos after them, hence two loops.
      // Merging them would take the second member's code for the first one's info.
      for (MemberInfo& member : members) member.type.binaryType = ReadBinaryType("member binary type");
      for (MemberInfo& member : members) ReadAdditionalInfo(member.type);
    }
    // Without member types every value is a record of its own, as for object members.
    if (code == kClassWithMembersAndTypes || code == kClassWithMembers) {
      const std::size_t at = pos_;
      recorded.library = Library(at, I32("library id"));
    }
    TypeName bound = Bind(std::move(recorded));
    // Checked before any value is read, so a refused class stops the parse before its contents.
    // ClassWithId reuses a type that has passed here.
    Accept(bound, start);
    return MakeClassType(std::move(bound.name), std::move(bound.library), std::move(members));
  }

  NodePtr ReadClass(std::uint8_t code, std::size_t start, int depth, bool inlineRecord) {
    const std::size_t idAt = pos_;
    const std::int32_t id = ObjectId(inlineRecord);
    ClassTypePtr type;
    // Takes the metadata of an earlier full class record, named by that record's object id, and
    // carries neither names nor types itself.
    if (code == kClassWithId) {
      const std::size_t at = pos_;
      const std::int32_t metadataId = I32("metadata id");
      const auto found = metadata_.find(metadataId);
      if (found == metadata_.end()) {
        Fail(at, "ClassWithId names metadata id " + std::to_string(metadataId) + ", which no earlier class record has");
      }
      type = found->second;
    } else {
      type = ReadClassInfo(code, start);
    }
    const std::size_t count = type->members.size();
    // Every value takes at least a byte.
    if (count > Left()) {
      Fail(pos_, "class '" + type->name + "' needs " + std::to_string(count) + " values but " +
                     std::to_string(Left()) + " bytes are left");
    }
    CountNode(start);
    // The vector gets its full size now, and fixups may point into it, so it must not be resized
    // later.
    NodePtr node = document_.Own(
        std::make_shared<Node>(Node::Data{ClassData{type, std::vector<NodePtr>(count), inlineRecord}}));
    // Registered before its values, which may refer back to it.
    Register(id, node, idAt);
    // Stored before the values are read, so that a nested instance of the same class can already
    // name it. ClassWithId ids are not stored, so they cannot serve as metadata ids.
    if (code != kClassWithId) metadata_.emplace(id, type);
    std::vector<NodePtr>& values = node->AsClass().values;
    for (std::size_t i = 0; i < count; ++i) {
      const TypeSpec& slot = type->members[i].type;
      // Primitive members stand as raw bytes without a record code; members of other types start
      // with one.
      if (slot.binaryType == BinaryType::Primitive) {
        const std::size_t at = pos_;
        PrimitiveValue value = ReadPrimitive(slot.primitiveType);
        CountNode(at);
        values[i] = MakePrimitive(std::move(value));
      } else {
        // The return value can be ignored: null runs are refused outside arrays, so exactly one
        // slot is filled.
        ReadValue(slot, values[i], depth, false);
      }
    }
    return node;
  }

  // A member value or array item in a slot that is not Primitive; returns the
  // number of slots it fills (more than one for a null run, only in arrays).
  std::size_t ReadValue(const TypeSpec& slot, NodePtr& target, int depth, bool inArray) {
    // Remembers that a library was read in this slot, which obliges the next record to be an
    // object.
    bool afterLibrary = false;
    for (;;) {
      const std::size_t start = pos_;
      const std::uint8_t code = U8("record type");
      if (code == kBinaryLibrary) {
        ReadLibrary(start);
        afterLibrary = true;
        continue;
      }
      // Libraries come just before an object record that needs them (for its own
      // type, its members' or, in Mono's output, its values' types).
      if (afterLibrary && !IsObjectRecord(code)) Fail(start, "BinaryLibrary before " + RecordText(code));
      // Runs before the record's contents are read, so a clearly wrong record costs no nested
      // parsing and is reported under its record name.
      CheckPlausible(slot, code, start);
      switch (code) {
        case kObjectNull: target = nullptr; return 1;
        case kObjectNullMultiple256:
        case kObjectNullMultiple: {
          if (!inArray) Fail(start, RecordText(code) + " outside an array's items");
          const std::int32_t count = code == kObjectNullMultiple256 ? U8("null count") : I32("null count");
          // A run of zero would fill no slot, and a negative one would turn into a huge size_t.
          if (count <= 0) Fail(start, "null run of " + std::to_string(count));
          // The target is left alone, since the items of the array already start out as null.
          return static_cast<std::size_t>(count);
        }
        case kMemberReference: {
          const std::int32_t id = I32("reference id");
          if (id <= 0) Fail(start, "reference to id " + std::to_string(id) + ": only positive ids are referenced");
          const NodePtr* found = objects_.Find(id);
          if (!found) {
            // The object may come later in the stream. Its checks are postponed as well, because
            // its kind is not known yet.
            fixups_.push_back(Fixup{&target, &slot, id, start});
          } else {
            // An object that is still being read is found here too, which is how a cycle closes.
            // For a class or array the kind and element type are already final at that point.
            CheckReferable(*found, id, start);
            CheckFits(slot, *found, start);
            target = *found;
          }
          return 1;
        }
        case kMemberPrimitiveTyped: {
          const PrimitiveType type = ReadPrimitiveType("primitive type");
          PrimitiveValue value = ReadPrimitive(type);
          CountNode(start);
          // No CheckFits is needed: CheckPlausible has refused this record for string and array
          // slots, and the remaining slot types accept any node.
          target = MakePrimitive(std::move(value));
          return 1;
        }
        default: {
          if (!IsObjectRecord(code)) Fail(start, RecordText(code) + " where a value belongs");
          // Bounds the recursion through ReadObject, so that deeply nested input ends in an error
          // rather than in stack exhaustion. With a limit of 2, a top-level object may hold a
          // record that holds one more, and a further level fails.
          if (depth >= options_.limits.maxDepth) {
            Fail(start, "records nested deeper than " + std::to_string(options_.limits.maxDepth));
          }
          // Class records read here are marked as value types, which CheckReferable later uses to
          // refuse references to them.
          NodePtr node = ReadObject(code, start, depth + 1, true);
          CheckFits(slot, node, start);
          target = std::move(node);
          return 1;
        }
      }
    }
  }

  // Fails early on a record that cannot stand for the declared type at all.
  void CheckPlausible(const TypeSpec& slot, std::uint8_t code, std::size_t start) const {
    // A reference counts as possible for any slot, because the code alone does not tell what it
    // leads to; CheckFits decides that once the object is known.
    const bool nullish = code == kObjectNull || code == kObjectNullMultiple256 || code == kObjectNullMultiple ||
                         code == kMemberReference;
    bool plausible = true;
    switch (slot.binaryType) {
      case BinaryType::String: plausible = nullish || code == kBinaryObjectString; break;
      case BinaryType::ObjectArray:
      case BinaryType::StringArray:
      // Any array record passes at this stage. Whether the element type matches is decided by
      // CheckFits after the array has been read.
      case BinaryType::PrimitiveArray: plausible = nullish || IsArrayRecord(code); break;
      default: break;
    }
    if (!plausible) Fail(start, RecordText(code) + " cannot hold a " + Describe(slot) + " value");
  }

  // A struct written inline is a value in its slot, not an object others may
  // share; refusing references to it keeps struct nesting a tree.
  void CheckReferable(const NodePtr& node, std::int32_t id, std::size_t at) const {
    if (node->Kind() == NodeKind::Class && node->AsClass().valueType) {
      Fail(at, "reference to id " + std::to_string(id) + ", a struct written inline");
    }
  }

  // Applied to nested records, direct references and fixups alike, so a slot obeys the same rule
  // however its object arrives.
  void CheckFits(const TypeSpec& slot, const NodePtr& node, std::size_t at) const {
    if (!Fits(slot, node)) Fail(at, Describe(*node) + " cannot be a " + Describe(slot) + " value");
  }

  void ReadItems(ArrayData& array, int depth) {
    std::vector<NodePtr>& items = array.items;
    std::size_t i = 0;
    while (i < items.size()) {
      const std::size_t start = pos_;
      const std::size_t filled = ReadValue(array.element, items[i], depth, true);
      // With 3 items left, a run of 5 is refused here before i moves past the end. A run of 3 ends
      // the loop exactly.
      if (filled > items.size() - i) {
        Fail(start, "null run of " + std::to_string(filled) + " is longer than the " +
                        std::to_string(items.size() - i) + " items left");
      }
      i += filled;
    }
  }

  void ReadRawItems(ArrayData& array, std::size_t count, std::size_t lengthAt) {
    const PrimitiveType type = array.element.primitiveType;
    if (static_cast<std::uint64_t>(count) * MinimumSize(type) > Left()) {
      Fail(lengthAt, std::to_string(count) + " items of " + std::string(SystemTypeName(type)) + " need more than the " +
                         std::to_string(Left()) + " bytes left");
    }
    // The preceding check ties the count to the bytes left, so this reservation is bounded by the
    // input's size.
    array.primitives.reserve(count);
    for (std::size_t i = 0; i < count; ++i) array.primitives.push_back(ReadPrimitive(type));
  }

  NodePtr ReadSingleArray(std::uint8_t code, std::size_t start, int depth) {
    const std::size_t idAt = pos_;
    const std::int32_t id = ObjectId(false);
    const std::size_t lengthAt = pos_;
    const auto length = static_cast<std::size_t>(Count("array length"));
    // Charged before FillArray sizes anything. Object and string arrays can pack many nulls into a
    // few bytes, so the bytes left say nothing about their length.
    ChargeItems(length, lengthAt);
    ArrayData data;
    // An ArraySingleObject record keeps the default element type, Object.
    if (code == kArraySinglePrimitive) data.element = TypeSpec::Primitive(ReadPrimitiveType("array item type"));
    if (code == kArraySingleString) data.element = TypeSpec::String();
    return FillArray(std::move(data), id, length, start, idAt, lengthAt, depth);
  }

  NodePtr ReadBinaryArray(std::size_t start, int depth) {
    const std::size_t idAt = pos_;
    const std::int32_t id = ObjectId(false);
    const std::size_t typeAt = pos_;
    const std::uint8_t arrayType = U8("array type");
    if (arrayType >= 3 && arrayType <= 5) Fail(typeAt, "arrays with lower bounds are not supported");
    if (arrayType > 5) Fail(typeAt, "array type " + std::to_string(arrayType) + " is not an array type");
    const std::size_t rankAt = pos_;
    const std::int32_t rank = Count("rank");
    const bool rectangular = arrayType == static_cast<std::uint8_t>(BinaryArrayType::Rectangular);
    // Rectangular arrays need a rank from 1 to kMaxRank; single and jagged ones need exactly 1.
    if (rectangular ? (rank < 1 || rank > kMaxRank) : rank != 1) {
      Fail(rankAt, "rank " + std::to_string(rank) + " does not suit this array type");
    }
    ArrayData data;
    data.arrayType = static_cast<BinaryArrayType>(arrayType);
    std::vector<std::int32_t> lengths;
    bool empty = false;
    for (std::int32_t i = 0; i < rank; ++i) {
      lengths.push_back(Count("array length"));
      // One zero length makes the whole array empty, whatever the other lengths are. The flag also
      // keeps the product loop from dividing by zero.
      empty = empty || lengths.back() == 0;
    }
    // The product is checked against the limit at every step, so it cannot overflow.
    std::uint64_t count = empty ? 0 : 1;
    for (const std::int32_t length : lengths) {
      if (empty) break;
      // With a limit of 1000 and lengths 100 and 20, count is 100 at the second step and exceeds
      // 1000 / 20 = 50, so the product of 2000 is never formed.
      if (count > options_.limits.maxArrayItems / static_cast<std::uint64_t>(length)) {
        Fail(rankAt, "array dimensions exceed the limit of " + std::to_string(options_.limits.maxArrayItems) +
                         " items");
      }
      count *= static_cast<std::uint64_t>(length);
    }
    ChargeItems(count, rankAt);
    // Single and jagged arrays leave lengths empty; their length is that of their items.
    if (rectangular) data.lengths = std::move(lengths);
    const std::size_t elementAt = pos_;
    data.element.binaryType = ReadBinaryType("array item type");
    ReadAdditionalInfo(data.element);
    if (data.element.binaryType == BinaryType::Class || data.element.binaryType == BinaryType::SystemClass) {
      // An empty or all-null array contains no class record that would be checked, so its element
      // type is checked here.
      Accept(TypeName{data.element.library, data.element.className}, elementAt);
    }
    return FillArray(std::move(data), id, static_cast<std::size_t>(count), start, idAt, rankAt, depth);
  }

  // Common end of both array readers. The caller has charged the count and set the element type,
  // which decides between raw values and records.
  NodePtr FillArray(ArrayData data, std::int32_t id, std::size_t count, std::size_t start, std::size_t idAt,
                    std::size_t lengthAt, int depth) {
    const bool primitive = data.element.binaryType == BinaryType::Primitive;
    if (primitive && static_cast<std::uint64_t>(count) * MinimumSize(data.element.primitiveType) > Left()) {
      Fail(lengthAt, std::to_string(count) + " items of " + std::string(SystemTypeName(data.element.primitiveType)) +
                         " need more than the " + std::to_string(Left()) + " bytes left");
    }
    // All slots exist as nulls before reading begins: null runs skip over them, and fixups keep
    // pointers to them, so the vector must not grow afterwards.
    if (!primitive) data.items.resize(count);
    CountNode(start);
    NodePtr node = document_.Own(MakeArray(std::move(data)));
    // Registered before its items, which may refer back to it.
    Register(id, node, idAt);
    // The local data was moved into the node, so filling goes on through the node's own array.
    ArrayData& array = node->AsArray();
    if (primitive) {
      ReadRawItems(array, count, lengthAt);
    } else {
      ReadItems(array, depth);
    }
    return node;
  }

  // Runs once all records are read, when a missing id can no longer turn up. It makes the same
  // checks as a direct reference and reports the offset of the referring record.
  void ResolveReferences() {
    for (const Fixup& fixup : fixups_) {
      const NodePtr* found = objects_.Find(fixup.id);
      if (!found) {
        Fail(fixup.at, "reference to object id " + std::to_string(fixup.id) + ", which the stream never defines");
      }
      CheckReferable(*found, fixup.id, fixup.at);
      CheckFits(*fixup.slot, *found, fixup.at);
      *fixup.target = *found;
    }
  }

  std::span<const std::uint8_t> in_;
  const ReadOptions& options_;
  std::size_t pos_ = 0;
  std::int32_t rootId_ = 0;
  // Checked against maxNodes by CountNode.
  std::size_t nodes_ = 0;
  std::uint64_t items_ = 0;
  std::uint64_t bytes_ = 0;
  // Owns the class and array nodes while parsing is under way, so a partial graph with cycles is
  // unlinked and freed when Fail throws.
  Document document_;
  ObjectTable objects_;
  // Keyed by the object id of the record that carried the class info.
  std::unordered_map<std::int32_t, ClassTypePtr> metadata_;
  std::unordered_map<std::int32_t, std::string> libraries_;
  std::vector<Fixup> fixups_;
};

}  // namespace

// The Reader lives for this one expression, so its references to the input and the options do not
// outlast the call. The document shares nodes but keeps no view of the bytes.
Document Read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
  return Reader(bytes, options).Run();
}

}  // namespace Engine::Nrbf

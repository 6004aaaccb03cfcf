#pragma once
// The document model of an MS-NRBF stream (the record format of .NET's
// BinaryFormatter): a graph of nodes that knows nothing of the game's types.
// The writer turns a graph into records, the reader turns records into a graph.
//
// Null is a null NodePtr; a node of kind Null means the same. Nodes are shared:
// the same node reached twice is one object in the stream, written once and
// referenced after that. Graphs may have cycles; a Document owns such a graph
// and cuts its links when it goes, so that the shared pointers are freed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/shared_string.hpp"

namespace Engine::Nrbf {

// The stream's codes for primitive values (4, 17 and 18 are not primitives here).
enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

// The declared type of a class member or of an array's items.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// Only the zero-based kinds: arrays with lower bounds are refused.
enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,  // an array of arrays
  Rectangular = 2,
};

// Invariant text: optional "-", digits, optional "." and digits.
struct Decimal {
  std::string text;
  friend bool operator==(const Decimal&, const Decimal&) = default;
};

// A count of 100 ns ticks.
struct TimeSpan {
  std::int64_t ticks = 0;
  friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
};

// Bits 0-61: 100 ns ticks since 0001-01-01 00:00; bits 62-63: the kind
// (0 unspecified, 1 UTC, 2 local, 3 local in the hour repeated when daylight
// time ends, the instance still in daylight time).
struct DateTime {
  std::uint64_t data = 0;

  static DateTime FromTicks(std::int64_t ticks, int kind);
  std::int64_t Ticks() const { return static_cast<std::int64_t>(data & ((std::uint64_t{1} << 62) - 1)); }
  int Kind() const { return static_cast<int>(data >> 62); }
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// One primitive value; the alternative decides its PrimitiveType. Char is one
// UTF-16 code unit.
using PrimitiveValue =
    std::variant<bool, std::uint8_t, char16_t, Decimal, double, std::int16_t, std::int32_t, std::int64_t,
                 std::int8_t, float, TimeSpan, DateTime, std::uint16_t, std::uint32_t, std::uint64_t>;

PrimitiveType TypeOf(const PrimitiveValue& value);
// The core library's name of the type: "System.Int32", "System.Single", ...
std::string_view SystemTypeName(PrimitiveType type);

// A declared type with the stream's additional information.
struct TypeSpec {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitiveType = PrimitiveType::Int32;  // Primitive and PrimitiveArray only
  std::string className;                               // SystemClass and Class only
  std::string library;                                 // Class only: the library's full name

  static TypeSpec Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
  static TypeSpec String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
  static TypeSpec Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
  static TypeSpec SystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}}; }
  static TypeSpec Class(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
  }
  static TypeSpec ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}}; }
  static TypeSpec StringArray() { return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}}; }
  static TypeSpec PrimitiveArray(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, {}}; }

  // Compares only the fields that the binary type uses.
  friend bool operator==(const TypeSpec& a, const TypeSpec& b);
};

struct MemberInfo {
  std::string name;
  TypeSpec type;
  friend bool operator==(const MemberInfo&, const MemberInfo&) = default;
};

// A class's metadata, shared by all its instances.
struct ClassType {
  std::string name;     // full name, nested types joined by "+": "Outer+Inner"
  std::string library;  // the library's full name; empty for the core library (mscorlib)
  // In the stream's order; names need not be unique (base-class fields).
  std::vector<MemberInfo> members;

  bool IsSystem() const { return library.empty(); }
  friend bool operator==(const ClassType&, const ClassType&) = default;
};
using ClassTypePtr = std::shared_ptr<const ClassType>;

class Node;
using NodePtr = std::shared_ptr<Node>;

enum class NodeKind : std::uint8_t { Null, Primitive, String, Class, Array };

struct ClassData {
  ClassTypePtr type;
  std::vector<NodePtr> values;  // one per member, in member order
  // A struct: written inline where a member or item declares its class, boxed
  // (written once and referenced) in object slots. The reader sets it for class
  // records it finds inline.
  bool valueType = false;

  // The value of the first member of that name, or nullptr when there is none.
  const NodePtr* Find(std::string_view member) const;
};

struct ArrayData {
  BinaryArrayType arrayType = BinaryArrayType::Single;
  TypeSpec element = TypeSpec::Object();
  // Rectangular only: the length of each dimension; items are row-major.
  std::vector<std::int32_t> lengths;
  std::vector<PrimitiveValue> primitives;  // the items when the element type is Primitive
  std::vector<NodePtr> items;              // the items otherwise

  std::size_t Count() const;
};

class Node {
 public:
  using Data = std::variant<std::monostate, PrimitiveValue, SharedString, ClassData, ArrayData>;

  explicit Node(Data data) : data_(std::move(data)) {}

  NodeKind Kind() const { return static_cast<NodeKind>(data_.index()); }

  // Each throws std::logic_error naming both kinds when the node is another kind.
  const PrimitiveValue& AsPrimitive() const;
  PrimitiveValue& AsPrimitive();
  // Texts are immutable: a string node shares its buffer with the values read from it.
  const std::string& AsString() const;
  const SharedString& AsSharedString() const;
  const ClassData& AsClass() const;
  ClassData& AsClass();
  const ArrayData& AsArray() const;
  ArrayData& AsArray();

  // Drops every link to other nodes (class values, array items).
  void Unlink();

 private:
  Data data_;
};

inline bool IsNull(const NodePtr& node) { return !node || node->Kind() == NodeKind::Null; }
std::string_view KindName(NodeKind kind);

NodePtr MakeNull();
NodePtr MakePrimitive(PrimitiveValue value);
NodePtr MakeString(SharedString text);
ClassTypePtr MakeClassType(std::string name, std::string library, std::vector<MemberInfo> members);
NodePtr MakeClass(ClassTypePtr type, std::vector<NodePtr> values);
NodePtr MakeStruct(ClassTypePtr type, std::vector<NodePtr> values);
NodePtr MakeArray(ArrayData array);
NodePtr MakeObjectArray(std::vector<NodePtr> items);
NodePtr MakeStringArray(std::vector<NodePtr> items);
NodePtr MakePrimitiveArray(PrimitiveType type, std::vector<PrimitiveValue> values);
// A single-dimension array of a class: "Outer+Entry[]".
NodePtr MakeClassArray(std::string className, std::string library, std::vector<NodePtr> items);

// Owns a graph that may have cycles: on destruction it unlinks every node it
// owns, so nodes taken out of it keep their own data but lose their links.
class Document {
 public:
  Document() = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  Document(Document&& other) noexcept = default;
  Document& operator=(Document&& other) noexcept;
  ~Document();

  const NodePtr& Root() const { return root_; }
  void SetRoot(NodePtr root) { root_ = std::move(root); }

  // Registers a node to be unlinked with the document; returns it.
  const NodePtr& Own(const NodePtr& node);

 private:
  void Release();

  NodePtr root_;
  std::vector<NodePtr> owned_;
};

}  // namespace Engine::Nrbf

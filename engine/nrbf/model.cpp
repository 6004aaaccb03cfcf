/*
 * Builds nodes, gives checked access to their contents and takes whole graphs apart. A node's kind
 * is the index of its variant alternative, so the order of Node::Data and that of NodeKind have to
 * stay in step; PrimitiveValue and PrimitiveType are tied in a similar way. The Make functions
 * allocate shared nodes without registering them anywhere. A graph with cycles is freed once its
 * nodes have been passed to Document::Own, because Release cuts their links before dropping them.
 */
#include "engine/nrbf/model.hpp"

#include <array>
#include <stdexcept>
#include <string>


namespace Engine::Nrbf {

DateTime DateTime::FromTicks(std::int64_t ticks, int kind) {
  // Keeps the low 62 bits so that ticks cannot spill into the kind. FromTicks(5, 1) yields
  // 0x4000000000000005, from which Ticks() gives 5 and Kind() gives 1.
  const auto low = static_cast<std::uint64_t>(ticks) & ((std::uint64_t{1} << 62) - 1);
  return DateTime{low | (static_cast<std::uint64_t>(kind & 3) << 62)};
}

PrimitiveType TypeOf(const PrimitiveValue& value) {
  // The alternatives are in code order, with Decimal's gap after Char.
  const auto index = static_cast<int>(value.index());
  // Index 2 (Char) becomes code 3 and index 3 (Decimal) becomes code 5. Reordering the variant
  // would silently change the codes.
  return static_cast<PrimitiveType>(index < 3 ? index + 1 : index + 2);
}

std::string_view SystemTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "System.Boolean";
    case PrimitiveType::Byte: return "System.Byte";
    case PrimitiveType::Char: return "System.Char";
    case PrimitiveType::Decimal: return "System.Decimal";
    case PrimitiveType::Double: return "System.Double";
    case PrimitiveType::Int16: return "System.Int16";
    case PrimitiveType::Int32: return "System.Int32";
    case PrimitiveType::Int64: return "System.Int64";
    case PrimitiveType::SByte: return "System.SByte";
    case PrimitiveType::Single: return "System.Single";
    case PrimitiveType::TimeSpan: return "System.TimeSpan";
    case PrimitiveType::DateTime: return "System.DateTime";
    case PrimitiveType::UInt16: return "System.UInt16";
    case PrimitiveType::UInt32: return "System.UInt32";
    case PrimitiveType::UInt64: return "System.UInt64";
  }
  return "?";
}

// Fits and the equality of members and class types build on this, so a leftover value in a field
// that the binary type does not use must not make two types differ.
bool operator==(const TypeSpec& a, const TypeSpec& b) {
  if (a.binaryType != b.binaryType) return false;
  switch (a.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: return a.primitiveType == b.primitiveType;
    case BinaryType::SystemClass: return a.className == b.className;
    case BinaryType::Class: return a.className == b.className && a.library == b.library;
    default: return true;
  }
}

// A non-null result may still point at a null NodePtr, which means that the member exists and
// holds null. The pointer goes into values and is lost when that vector is resized.
const NodePtr* ClassData::Find(std::string_view member) const {
  if (!type) return nullptr;
  for (std::size_t i = 0; i < type->members.size() && i < values.size(); ++i) {
    if (type->members[i].name == member) return &values[i];
  }
  return nullptr;
}

// The element type decides which vector counts; the other one is ignored even if it is filled.
std::size_t ArrayData::Count() const {
  return element.binaryType == BinaryType::Primitive ? primitives.size() : items.size();
}

std::string_view KindName(NodeKind kind) {
  static constexpr std::array<std::string_view, 5> names = {"null", "primitive", "string", "class", "array"};
  return names[static_cast<std::size_t>(kind)];
}

namespace {

// The variant's index doubles as the NodeKind for the message, so a mismatch reports both the
// actual and the wanted kind.
template <class T>
T& Get(Node::Data& data, NodeKind wanted) {
  if (auto* value = std::get_if<T>(&data)) return *value;
  throw std::logic_error("NRBF node is a " + std::string(KindName(static_cast<NodeKind>(data.index()))) +
                         ", not a " + std::string(KindName(wanted)));
}

}  // namespace

// The const overloads borrow the mutable ones; Get does not modify the data, so casting const away
// changes nothing.
const PrimitiveValue& Node::AsPrimitive() const { return const_cast<Node*>(this)->AsPrimitive(); }
PrimitiveValue& Node::AsPrimitive() { return Get<PrimitiveValue>(data_, NodeKind::Primitive); }
const std::string& Node::AsString() const { return AsSharedString().str(); }
const SharedString& Node::AsSharedString() const {
  return Get<SharedString>(const_cast<Node*>(this)->data_, NodeKind::String);
}
const ClassData& Node::AsClass() const { return const_cast<Node*>(this)->AsClass(); }
ClassData& Node::AsClass() { return Get<ClassData>(data_, NodeKind::Class); }
const ArrayData& Node::AsArray() const { return const_cast<Node*>(this)->AsArray(); }
ArrayData& Node::AsArray() { return Get<ArrayData>(data_, NodeKind::Array); }

// Class metadata, raw primitives and texts stay, since they hold no links to nodes.
void Node::Unlink() {
  if (auto* object = std::get_if<ClassData>(&data_)) {
    object->values.clear();
  } else if (auto* array = std::get_if<ArrayData>(&data_)) {
    array->items.clear();
  }
}

// Value-initialised Data holds its first alternative, monostate, which is kind Null.
NodePtr MakeNull() { return std::make_shared<Node>(Node::Data{}); }
NodePtr MakePrimitive(PrimitiveValue value) { return std::make_shared<Node>(Node::Data{std::move(value)}); }
NodePtr MakeString(SharedString text) { return std::make_shared<Node>(Node::Data{std::move(text)}); }

ClassTypePtr MakeClassType(std::string name, std::string library, std::vector<MemberInfo> members) {
  return std::make_shared<const ClassType>(ClassType{std::move(name), std::move(library), std::move(members)});
}

NodePtr MakeClass(ClassTypePtr type, std::vector<NodePtr> values) {
  return std::make_shared<Node>(Node::Data{ClassData{std::move(type), std::move(values), false}});
}

NodePtr MakeStruct(ClassTypePtr type, std::vector<NodePtr> values) {
  return std::make_shared<Node>(Node::Data{ClassData{std::move(type), std::move(values), true}});
}

NodePtr MakeArray(ArrayData array) { return std::make_shared<Node>(Node::Data{std::move(array)}); }

NodePtr MakeObjectArray(std::vector<NodePtr> items) {
  ArrayData array;
  array.items = std::move(items);
  return MakeArray(std::move(array));
}

NodePtr MakeStringArray(std::vector<NodePtr> items) {
  ArrayData array;
  array.element = TypeSpec::String();
  array.items = std::move(items);
  return MakeArray(std::move(array));
}

// Values go into primitives rather than items, where Count looks for a Primitive element type.
// Their alternatives are not compared with the type here.
NodePtr MakePrimitiveArray(PrimitiveType type, std::vector<PrimitiveValue> values) {
  ArrayData array;
  array.element = TypeSpec::Primitive(type);
  array.primitives = std::move(values);
  return MakeArray(std::move(array));
}

NodePtr MakeClassArray(std::string className, std::string library, std::vector<NodePtr> items) {
  ArrayData array;
  array.element = TypeSpec::Class(std::move(className), std::move(library));
  array.items = std::move(items);
  return MakeArray(std::move(array));
}

Document& Document::operator=(Document&& other) noexcept {
  if (this != &other) {
    // The old graph is unlinked first; merely overwriting owned_ would leave its cycles holding
    // themselves alive.
    Release();
    root_ = std::move(other.root_);
    owned_ = std::move(other.owned_);
  }
  return *this;
}

Document::~Document() { Release(); }

const NodePtr& Document::Own(const NodePtr& node) {
  // Nulls are skipped because Release dereferences every entry.
  if (node) owned_.push_back(node);
  return node;
}

void Document::Release() {
  // All links are cut while owned_ still holds every registered node, so none of those is
  // destroyed in this loop and long chains do not unwind recursively. Clearing owned_ first would
  // leave cycles with non-zero counts.
  for (auto& node : owned_) node->Unlink();
  owned_.clear();
  root_.reset();
}

}  // namespace Engine::Nrbf

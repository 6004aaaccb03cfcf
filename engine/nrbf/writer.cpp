/*
 * Turns a node graph into one MS-NRBF byte stream, record by record, and throws
 * std::invalid_argument for a graph it refuses. The walk starts at the root and drains a queue: a
 * class instance or array first met as a value gets an id and a place in the queue, and its own
 * record follows later, while strings, primitives and structs in slots of a declared class are
 * written in place. Objects and libraries draw ids from one counter, so the order of the calls
 * decides both ids and bytes. A library record has to be out before the record that names it
 * starts, so types are checked before a record's first byte.
 */
#include "engine/nrbf/writer.hpp"

#include <cstring>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/nrbf/bytes.hpp"
#include "engine/nrbf/detail.hpp"

namespace Engine::Nrbf {
namespace {

using namespace Detail;

[[noreturn]] void Invalid(const std::string& what) { throw std::invalid_argument("NRBF write: " + what); }

std::string Describe(const TypeSpec& type) {
  switch (type.binaryType) {
    case BinaryType::Primitive: return std::string(SystemTypeName(type.primitiveType));
    case BinaryType::String: return "string";
    case BinaryType::Object: return "object";
    case BinaryType::SystemClass:
    case BinaryType::Class: return type.className;
    case BinaryType::ObjectArray: return "object[]";
    case BinaryType::StringArray: return "string[]";
    case BinaryType::PrimitiveArray: return std::string(SystemTypeName(type.primitiveType)) + "[]";
  }
  return "?";
}

std::string Describe(const NodePtr& node) {
  if (IsNull(node)) return "null";
  if (node->Kind() == NodeKind::Primitive) return std::string(SystemTypeName(TypeOf(node->AsPrimitive())));
  // A class node without a type falls through to its kind name, so an error message about such a
  // node never dereferences the missing type.
  if (node->Kind() == NodeKind::Class && node->AsClass().type) return "a " + node->AsClass().type->name;
  return "a " + std::string(KindName(node->Kind()));
}

// The ids of the objects written so far, by node: open addressing in one
// array, so that a stream of many objects costs no allocation per object.
class IdTable {
 public:
  // The result points into the slots and is good only until the next Insert, which may move them;
  // callers copy the id out at once. The probe ends because Insert keeps at least half of the
  // slots empty.
  const std::int32_t* Find(const Node* node) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t at = Home(node);; at = (at + 1) & (slots_.size() - 1)) {
      if (slots_[at].node == node) return &slots_[at].id;
      if (!slots_[at].node) return nullptr;
    }
  }

  // The node must not be in the table yet.
  void Insert(const Node* node, std::int32_t id) {
    // Keeps the table at most half full. The first insert makes 64 slots, and the 33rd finds 2 *
    // 33 = 66 > 64 and doubles them to 128.
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Place(node, id);
    ++count_;
  }

 private:
  // A null node marks a free slot, so null can't be a key.
  struct Slot {
    const Node* node = nullptr;
    std::int32_t id = 0;
  };

  std::size_t Home(const Node* node) const {
    // Fibonacci hashing spreads the aligned addresses over the table.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
    // Takes the upper half of the 64-bit product, then masks it. The mask is a valid modulo only
    // because the slot count is a power of two, which Grow must preserve.
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
  }

  // Neither looks for a duplicate nor counts the entry, so Grow can reuse it to move old entries
  // without changing count_.
  void Place(const Node* node, std::int32_t id) {
    std::size_t at = Home(node);
    while (slots_[at].node) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = {node, id};
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    // Each entry is placed afresh, because its home slot depends on the table size.
    for (const Slot& slot : old) {
      if (slot.node) Place(slot.node, slot.id);
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// Holds the state of a single stream. Run clears the output but not the ids, libraries or
// metadata, so each stream needs a new Writer. Nodes are kept as raw pointers and identified by
// address, so the graph must stay alive and unchanged during the run.
class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

  void Run(const NodePtr& root) {
    out_.clear();
    U8(kSerializedStreamHeader);
    // Written before any id is drawn; it matches the root because nextId_ starts at 1 and the root
    // takes the first one.
    I32(1);   // root id
    I32(-1);  // header id
    I32(1);   // major version
    I32(0);   // minor version
    if (IsNull(root) || root->Kind() == NodeKind::Primitive) {
      Invalid("the root must be a class instance, an array or a string, not " + Describe(root));
    }
    const std::int32_t rootId = NextId();
    ids_.Insert(root.get(), rootId);
    TopLevel(*root, rootId);
    // Breadth-first: the queue only grows while it is walked.
    for (std::size_t next = 0; next < queue_.size(); ++next) {
      const Node* node = queue_[next];
      // Find can't return null here: Reference enters a node in ids_ before queueing it.
      TopLevel(*node, *ids_.Find(node));
    }
    U8(kMessageEnd);
  }

 private:
  void U8(std::uint8_t value) { out_.push_back(value); }

  template <class T>
  void Le(T value) {
    Bytes::PutLe(out_, value);
  }

  void I32(std::int32_t value) { Le(value); }

  void Lps(std::string_view text, const char* what) {
    if (!IsValidUtf8(text)) Invalid(std::string(what) + " is not valid UTF-8");
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      Invalid(std::string(what) + " is too long");
    }
    Bytes::PutLps(out_, text);
  }

  // Stops one short of the maximum so the increment can't overflow; the last id handed out is
  // 2147483646. Inline structs can therefore negate any id without overflow.
  std::int32_t NextId() {
    if (nextId_ == std::numeric_limits<std::int32_t>::max()) Invalid("too many objects for 32-bit ids");
    return nextId_++;
  }

  // An object written at top level: referenced (queued) the first time it is met.
  std::int32_t Reference(const Node* node) {
    if (const std::int32_t* found = ids_.Find(node)) return *found;
    const std::int32_t id = NextId();
    ids_.Insert(node, id);
    queue_.push_back(node);
    return id;
  }

  void ObjectReference(const Node* node, bool classMember) {
    if (const std::int32_t* found = ids_.Find(node)) {
      BackReference(*found, classMember);
    } else {
      U8(kMemberReference);
      I32(Reference(node));
    }
  }

  // A reference to an object that already has an id. In a class member Mono's
  // BinaryFormatter spends an id on it, so we do too: same ids, same bytes.
  void BackReference(std::int32_t id, bool classMember) {
    U8(kMemberReference);
    I32(id);
    // The id is drawn and dropped. If a second member refers to string 3 when the next id is 4,
    // the reference says 3, 4 is used up, and the next new object gets 5. Array items spend none.
    if (classMember) NextId();
  }

  // Writes the library record on the first use of a name and does nothing later. As it emits bytes
  // at once, call it before the first byte of the record that needs the library.
  void EnsureLibrary(const std::string& name) {
    if (name.empty()) Invalid("a class type outside the core library needs a library name");
    if (libraries_.count(name) != 0) return;
    const std::int32_t id = NextId();
    libraries_.emplace(name, id);
    U8(kBinaryLibrary);
    I32(id);
    Lps(name, "library name");
  }

  // More than a check: a Class type may write its library record here. It must run before
  // AdditionalInfo, whose libraries_.at throws for a library not yet announced.
  void CheckType(const TypeSpec& type) {
    const auto code = static_cast<std::uint8_t>(type.binaryType);
    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) Invalid("unknown binary type " + std::to_string(code));
    if ((type.binaryType == BinaryType::Primitive || type.binaryType == BinaryType::PrimitiveArray) &&
        !IsPrimitiveCode(static_cast<std::uint8_t>(type.primitiveType))) {
      Invalid("unknown primitive type " + std::to_string(static_cast<int>(type.primitiveType)));
    }
    if (type.binaryType == BinaryType::Class) EnsureLibrary(type.library);
  }

  void AdditionalInfo(const TypeSpec& type) {
    switch (type.binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: U8(static_cast<std::uint8_t>(type.primitiveType)); break;
      case BinaryType::SystemClass: Lps(type.className, "class name"); break;
      case BinaryType::Class:
        Lps(type.className, "class name");
        I32(libraries_.at(type.library));
        break;
      // String, Object, ObjectArray and StringArray are fully described by their type code and add
      // nothing.
      default: break;
    }
  }

  void TopLevel(const Node& node, std::int32_t id) {
    switch (node.Kind()) {
      case NodeKind::String:
        U8(kBinaryObjectString);
        I32(id);
        Lps(node.AsString(), "string");
        break;
      case NodeKind::Class: ClassRecord(node, id); break;
      case NodeKind::Array: ArrayRecord(node, id); break;
      // Values of kind Class and Array are the only ones queued, and Run refuses a null or
      // primitive root, so this guards against a new caller breaking that.
      default: Invalid("only class instances, arrays and strings are objects of their own");
    }
  }

  void ClassRecord(const Node& node, std::int32_t id) {
    const ClassData& data = node.AsClass();
    if (!data.type) Invalid("a class instance without a class type");
    const ClassType& type = *data.type;
    if (data.values.size() != type.members.size()) {
      Invalid(type.name + " has " + std::to_string(type.members.size()) + " members but " +
              std::to_string(data.values.size()) + " values");
    }
    const Metadata* known = FindMetadata(data.type);
    // The same library and name isn't enough: members must match too, or the values would be read
    // against the wrong layout. A differing layout gets a full record of its own each time, as
    // metadata_ keeps the first one.
    const bool reuse = known && (known->type == data.type || *known->type == type);
    // Libraries go before the record that needs them: its own, then per member
    // the declared type's and the value's. Mono's BinaryFormatter announces the
    // libraries of the values' types too, even before a ClassWithId.
    if (!reuse && !type.IsSystem()) EnsureLibrary(type.library);
    for (std::size_t i = 0; i < type.members.size(); ++i) {
      // Skipped on reuse, since the record being reused already announced the libraries of the
      // declared types.
      if (!reuse) CheckType(type.members[i].type);
      ValueLibrary(data.values[i]);
    }
    if (reuse) {
      U8(kClassWithId);
      I32(id);
      I32(known->id);
    } else {
      if (type.members.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        Invalid(type.name + " has too many members");
      }
      U8(type.IsSystem() ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes);
      I32(id);
      Lps(type.name, "class name");
      I32(static_cast<std::int32_t>(type.members.size()));
      // Three passes, because the format groups by column. For an Int32 member a and a class
      // member b this gives the names a and b, then the codes Primitive and Class, then the Int32
      // code followed by b's class name and library id.
      for (const MemberInfo& member : type.members) Lps(member.name, "member name");
      for (const MemberInfo& member : type.members) U8(static_cast<std::uint8_t>(member.type.binaryType));
      for (const MemberInfo& member : type.members) AdditionalInfo(member.type);
      if (!type.IsSystem()) I32(libraries_.at(type.library));
      // Later instances, including ones nested in these values, reuse this record.
      if (!known) metadata_.emplace(std::make_pair(type.library, type.name), Metadata{id, data.type});
    }
    for (std::size_t i = 0; i < type.members.size(); ++i) {
      const MemberInfo& member = type.members[i];
      const NodePtr& value = data.values[i];
      // Must come before the write below, which dereferences a Primitive member's value without a
      // null test of its own.
      if (!Fits(member.type, value)) {
        Invalid(type.name + "." + member.name + " is declared " + Describe(member.type) + " but holds " +
                Describe(value));
      }
      if (member.type.binaryType == BinaryType::Primitive) {
        // No type code goes in front: the class record has already declared it.
        Raw(value->AsPrimitive());
      } else {
        Value(member.type, value, true);
      }
    }
  }

  void ArrayRecord(const Node& node, std::int32_t id) {
    const ArrayData& array = node.AsArray();
    CheckType(array.element);
    const bool primitive = array.element.binaryType == BinaryType::Primitive;
    // An array keeps its content in one of two vectors, primitives or items, chosen by the element
    // type. The other must be empty, or its content would be dropped silently.
    if (primitive ? !array.items.empty() : !array.primitives.empty()) {
      Invalid("an array of " + Describe(array.element) + " holds items of the wrong storage");
    }
    const std::size_t count = array.Count();
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) Invalid("array too long");
    const auto length = static_cast<std::int32_t>(count);

    std::vector<std::int32_t> lengths = {length};
    switch (array.arrayType) {
      case BinaryArrayType::Single:
      case BinaryArrayType::Jagged:
        // One-dimensional arrays may leave lengths empty or give exactly their count: with 3
        // items, {} and {3} pass and {4} is refused.
        if (!array.lengths.empty() && array.lengths != lengths) Invalid("array lengths disagree with its item count");
        break;
      case BinaryArrayType::Rectangular: {
        if (array.lengths.empty() || static_cast<std::int32_t>(array.lengths.size()) > kMaxRank) {
          Invalid("a rectangular array needs 1 to 32 dimensions");
        }
        // Each factor is below 2^31 and the product is checked against the count at every
        // step, so it cannot overflow.
        std::uint64_t product = 1;
        // A first pass to find zeros and negatives. For {5, 0} with no items it sets the product
        // to 0, which matches the count; without it the loop below would stop at once, as 1 > 0,
        // and refuse a valid empty array.
        for (const std::int32_t dimension : array.lengths) {
          if (dimension < 0) Invalid("negative array dimension");
          if (dimension == 0) product = 0;
        }
        // For {2, 3} and 6 items the product goes 1, 2, 6 and matches. It is at most the count,
        // below 2^31, before each multiplication, so the result stays below 2^62.
        for (const std::int32_t dimension : array.lengths) {
          if (product == 0 || product > count) break;
          product *= static_cast<std::uint64_t>(dimension);
        }
        if (product != count) Invalid("array dimensions disagree with its item count");
        lengths = array.lengths;
        break;
      }
      default: Invalid("unknown array type " + std::to_string(static_cast<int>(array.arrayType)));
    }

    // Object, string and primitive arrays of type Single have compact records. The rest, such as
    // class arrays and jagged or rectangular ones, take the general record with rank, dimensions
    // and element type.
    const bool single = array.arrayType == BinaryArrayType::Single;
    if (single && array.element.binaryType == BinaryType::Object) {
      U8(kArraySingleObject);
      I32(id);
      I32(length);
      Items(array.element, array.items);
    } else if (single && array.element.binaryType == BinaryType::String) {
      U8(kArraySingleString);
      I32(id);
      I32(length);
      Items(array.element, array.items);
    } else if (single && primitive) {
      U8(kArraySinglePrimitive);
      I32(id);
      I32(length);
      U8(static_cast<std::uint8_t>(array.element.primitiveType));
      RawItems(array);
    } else {
      U8(kBinaryArray);
      I32(id);
      U8(static_cast<std::uint8_t>(array.arrayType));
      I32(static_cast<std::int32_t>(lengths.size()));
      for (const std::int32_t dimension : lengths) I32(dimension);
      U8(static_cast<std::uint8_t>(array.element.binaryType));
      AdditionalInfo(array.element);
      if (primitive) {
        RawItems(array);
      } else {
        Items(array.element, array.items);
      }
    }
  }

  void RawItems(const ArrayData& array) {
    for (const PrimitiveValue& value : array.primitives) {
      // Items carry no type code of their own, so one value of another type would be misread and
      // could shift everything after it.
      if (TypeOf(value) != array.element.primitiveType) {
        Invalid("an array of " + Describe(array.element) + " holds a " +
                std::string(SystemTypeName(TypeOf(value))));
      }
      Raw(value);
    }
  }

  // Joins neighbouring nulls: for {a, null, null, b} it writes a, one run of 2, then b. Class
  // members don't go through here, so each null member gets its own ObjectNull record.
  void Items(const TypeSpec& element, const std::vector<NodePtr>& items) {
    std::size_t i = 0;
    while (i < items.size()) {
      if (!IsNull(items[i])) {
        if (!Fits(element, items[i])) {
          Invalid("an array of " + Describe(element) + " holds " + Describe(items[i]));
        }
        Value(element, items[i]);
        ++i;
        continue;
      }
      std::size_t run = 1;
      while (i + run < items.size() && IsNull(items[i + run])) ++run;
      Bytes::PutNullRun(out_, run);
      i += run;
    }
  }

  void ValueLibrary(const NodePtr& value) {
    if (IsNull(value)) return;
    if (value->Kind() == NodeKind::Class && value->AsClass().type && !value->AsClass().type->IsSystem()) {
      EnsureLibrary(value->AsClass().type->library);
    } else if (value->Kind() == NodeKind::Array && value->AsArray().element.binaryType == BinaryType::Class) {
      EnsureLibrary(value->AsArray().element.library);
    }
  }

  // The record for a value in a slot that is not Primitive.
  void Value(const TypeSpec& slot, const NodePtr& value, bool classMember = false) {
    if (IsNull(value)) {
      U8(kObjectNull);
      return;
    }
    switch (value->Kind()) {
      case NodeKind::Primitive: {
        const PrimitiveValue& primitive = value->AsPrimitive();
        U8(kMemberPrimitiveTyped);
        U8(static_cast<std::uint8_t>(TypeOf(primitive)));
        Raw(primitive);
        break;
      }
      case NodeKind::String: {
        // A string is written in full where it is first met and never queued; only the same node
        // counts as a repeat, so equal text in two nodes is written twice.
        if (const std::int32_t* found = ids_.Find(value.get())) {
          BackReference(*found, classMember);
        } else {
          const std::int32_t id = NextId();
          ids_.Insert(value.get(), id);
          U8(kBinaryObjectString);
          I32(id);
          Lps(value->AsString(), "string");
        }
        break;
      }
      case NodeKind::Class:
        // A struct is inline where its class is declared; in an object slot it is boxed.
        if (value->AsClass().valueType &&
            (slot.binaryType == BinaryType::Class || slot.binaryType == BinaryType::SystemClass)) {
          // Inline structs aren't entered in ids_, so one that contains itself would never turn
          // into a back reference; this limit ends the recursion.
          if (depth_ >= kDefaultMaxDepth) {
            Invalid("structs nested deeper than " + std::to_string(kDefaultMaxDepth) + " (a struct holding itself?)");
          }
          // Draws from the common counter and negates it: if the next id is 7, the struct is -7
          // and the next object 8. A later instance of the class may name -7 as its metadata id.
          const std::int32_t id = -NextId();
          ++depth_;
          ClassRecord(*value, id);
          --depth_;
        } else {
          ObjectReference(value.get(), classMember);
        }
        break;
      case NodeKind::Array: ObjectReference(value.get(), classMember); break;
      case NodeKind::Null: break;
    }
  }

  void Raw(const PrimitiveValue& value) {
    // Checked before any byte of the value goes out; an empty text means there is no problem.
    const std::string_view problem = PrimitiveProblem(value);
    if (!problem.empty()) Invalid(std::string(problem));
    std::visit(
        [this](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) {
            U8(v ? 1 : 0);
          } else if constexpr (std::is_same_v<T, char16_t>) {
            Bytes::PutChar(out_, v);
          } else if constexpr (std::is_same_v<T, Decimal>) {
            // A decimal travels as its text, not as a binary number.
            Lps(v.text, "decimal");
          } else if constexpr (std::is_same_v<T, TimeSpan>) {
            Le(v.ticks);
          } else if constexpr (std::is_same_v<T, DateTime>) {
            Le(v.data);
          } else {
            Le(v);
          }
        },
        value);
  }

  // The id of the first full record for a class name, and the layout that record declared.
  struct Metadata {
    std::int32_t id;
    ClassTypePtr type;
  };

  // The metadata written for a class of that library and name, if any. The
  // instances of a class mostly share one ClassType, so the last one found
  // is asked first and names are compared only for another one.
  const Metadata* FindMetadata(const ClassTypePtr& type) {
    // Compares pointers only, so an equal type held in another object takes the map lookup.
    if (lastMetadata_ && lastMetadata_->type == type) return lastMetadata_;
    // Looks up with views, which the transparent NameLess allows, so no strings are copied. The
    // result may have a different layout; ClassRecord compares it before reuse.
    const auto found = metadata_.find(std::make_pair(std::string_view(type->library), std::string_view(type->name)));
    if (found == metadata_.end()) return nullptr;
    lastMetadata_ = &found->second;
    return lastMetadata_;
  }

  std::vector<std::uint8_t>& out_;
  std::int32_t nextId_ = 1;  // one counter for objects and libraries, as BinaryFormatter has it
  IdTable ids_;
  std::vector<const Node*> queue_;
  std::unordered_map<std::string, std::int32_t> libraries_;
  // Orders (library, class name) pairs of owned or viewed texts alike.
  struct NameLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      // The class name decides only between equal libraries, so (A, Z) sorts before (B, A).
      const int library = std::string_view(a.first).compare(std::string_view(b.first));
      return library < 0 || (library == 0 && std::string_view(a.second) < std::string_view(b.second));
    }
  };
  std::map<std::pair<std::string, std::string>, Metadata, NameLess> metadata_;  // by (library, class name)
  const Metadata* lastMetadata_ = nullptr;  // map nodes stay put
  // How many inline structs are open around the current record; queued objects start again from 0.
  int depth_ = 0;
};

}  // namespace

// Replaces what the vector held. If it throws, the vector keeps the bytes written up to that
// point, which aren't a complete stream.
void Write(const NodePtr& root, std::vector<std::uint8_t>& out) { Writer(out).Run(root); }

std::vector<std::uint8_t> Write(const NodePtr& root) {
  std::vector<std::uint8_t> out;
  Write(root, out);
  return out;
}

}  // namespace Engine::Nrbf

#include "framework/saving/entries_codec.hpp"

#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/nrbf/bytes.hpp"
#include "framework/saving/adaptable_save.hpp"
#include "framework/saving/save_serializer_detail.hpp"
#include "framework/saving/serialization_binder.hpp"

namespace Tarnwick::Saving::Runtime::EntriesCodec {
namespace {

namespace N = Engine::Nrbf;
namespace B = Engine::Nrbf::Bytes;
using Engine::Value;
using Entry = AdaptableSaveEntry;

// The record types under the names used here.
constexpr std::uint8_t kHeader = B::kSerializedStreamHeader, kClassWithId = B::kClassWithId,
                       kSystemClassWithMembersAndTypes = B::kSystemClassWithMembersAndTypes,
                       kClassWithMembersAndTypes = B::kClassWithMembersAndTypes, kString = B::kBinaryObjectString,
                       kBinaryArray = B::kBinaryArray, kPrimitiveTyped = B::kMemberPrimitiveTyped,
                       kReference = B::kMemberReference, kNull = B::kObjectNull, kEnd = B::kMessageEnd,
                       kLibrary = B::kBinaryLibrary, kNullMultiple256 = B::kObjectNullMultiple256,
                       kNullMultiple = B::kObjectNullMultiple, kArraySinglePrimitive = B::kArraySinglePrimitive,
                       kArraySingleString = B::kArraySingleString;

// The entry record's names, and each list record's, as the graph path writes them.
struct Names {
  std::string entryClass;
  std::string entryLibrary;
  // By primitive code; [0] is the list of texts.
  std::array<std::string, 17> lists;

  static const Names& Get() {
    static const Names names = [] {
      Names out;
      const Engine::TypeInfo& entry = Engine::TypeOf<Entry>();
      out.entryClass = entry.fullName;
      out.entryLibrary = FullLibraryName(entry.library);
      const auto list = [](std::string_view element) {
        return std::string(SerializerDetail::kListPrefix) + std::string(element) +
               std::string(SerializerDetail::kCoreLibrary) + "]]";
      };
      out.lists[0] = list("System.String");
      for (int code = 1; code <= 16; ++code) {
        const auto type = static_cast<N::PrimitiveType>(code);
        if (SerializerDetail::TypeOfPrimitive(type)) out.lists[static_cast<std::size_t>(code)] = list(N::SystemTypeName(type));
      }
      return out;
    }();
    return names;
  }
};

// Ids by key, in one array of slots stamped with the file they belong to, so
// that starting the next file clears nothing.
template <class Key>
class IdMap {
 public:
  void Clear() {
    count_ = 0;
    if (++stamp_ == 0) {
      for (Slot& slot : slots_) slot.stamp = 0;
      stamp_ = 1;
    }
  }

  const std::int32_t* Find(const Key& key, std::size_t hash) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[at];
      if (slot.stamp != stamp_) return nullptr;
      if (slot.hash == hash && slot.key == key) return &slot.id;
    }
  }

  // The key must not be in the map yet.
  void Insert(const Key& key, std::size_t hash, std::int32_t id) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Place(Slot{stamp_, id, hash, key});
    ++count_;
  }

 private:
  struct Slot {
    std::uint32_t stamp = 0;
    std::int32_t id = 0;
    std::size_t hash = 0;
    Key key{};
  };

  void Place(const Slot& slot) {
    std::size_t at = slot.hash & (slots_.size() - 1);
    while (slots_[at].stamp == stamp_) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = slot;
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 256 : old.size() * 2, Slot{});
    for (const Slot& slot : old) {
      if (slot.stamp == stamp_) Place(slot);
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  std::uint32_t stamp_ = 1;
};

std::size_t HashText(std::string_view text) { return std::hash<std::string_view>{}(text); }
std::size_t HashPointer(const void* pointer) {
  return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(pointer) * 0x9E3779B97F4A7C15ull) >> 16);
}

// The primitive code of the value's alternative, or 0 for one that is no primitive.
template <class T>
constexpr std::uint8_t CodeOf() {
  if constexpr (std::is_same_v<T, bool>) return 1;
  else if constexpr (std::is_same_v<T, std::uint8_t>) return 2;
  else if constexpr (std::is_same_v<T, char16_t>) return 3;
  else if constexpr (std::is_same_v<T, double>) return 6;
  else if constexpr (std::is_same_v<T, std::int16_t>) return 7;
  else if constexpr (std::is_same_v<T, std::int32_t>) return 8;
  else if constexpr (std::is_same_v<T, std::int64_t>) return 9;
  else if constexpr (std::is_same_v<T, std::int8_t>) return 10;
  else if constexpr (std::is_same_v<T, float>) return 11;
  else if constexpr (std::is_same_v<T, std::uint16_t>) return 14;
  else if constexpr (std::is_same_v<T, std::uint32_t>) return 15;
  else if constexpr (std::is_same_v<T, std::uint64_t>) return 16;
  else return 0;
}

// ---------------------------------------------------------------- writing

class Writer {
 public:
  bool Write(const std::vector<Entry>& entries, std::vector<std::uint8_t>& out) {
    out_ = &out;
    out.clear();
    texts_.Clear();
    arrays_.Clear();
    queue_.clear();
    listMetadata_.fill(0);
    nextId_ = 1;
    if (entries.size() > static_cast<std::size_t>(kMaxCount)) return false;
    const Names& names = Names::Get();

    U8(kHeader);
    I32(1);
    I32(-1);
    I32(1);
    I32(0);
    const std::int32_t root = NextId();
    const std::int32_t library = NextId();
    U8(kLibrary);
    I32(library);
    B::PutLps(out, names.entryLibrary);
    U8(kBinaryArray);
    I32(root);
    U8(0);  // single
    I32(1);
    I32(static_cast<std::int32_t>(entries.size()));
    U8(4);  // items of a class
    B::PutLps(out, names.entryClass);
    I32(library);

    std::int32_t metadata = 0;
    for (const Entry& entry : entries) {
      const std::int32_t id = -NextId();
      if (metadata == 0) {
        U8(kClassWithMembersAndTypes);
        I32(id);
        B::PutLps(out, names.entryClass);
        I32(2);
        B::PutLps(out, "key");
        B::PutLps(out, "value");
        U8(1);  // string
        U8(2);  // object
        I32(library);
        metadata = id;
      } else {
        U8(kClassWithId);
        I32(id);
        I32(metadata);
      }
      if (!Text(entry.key, true) || !Boxed(entry.value)) return false;
    }
    // Breadth-first, as the graph writer defers objects: the queue grows while it is walked.
    for (std::size_t next = 0; next < queue_.size(); ++next) {
      if (!TopLevel(queue_[next])) return false;
    }
    U8(kEnd);
    return nextId_ < kMaxCount;
  }

 private:
  static constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max() - 1;

  struct Deferred {
    const Engine::ArrayValue* array;
    std::int32_t id;
    bool items;  // a list's item array rather than the list
  };

  void U8(std::uint8_t value) { out_->push_back(value); }
  void I32(std::int32_t value) { B::PutLe(*out_, value); }
  // Overflow is caught once at the end: no stream of that size fits the buffer anyway.
  std::int32_t NextId() { return nextId_ < kMaxCount ? nextId_++ : nextId_; }

  // Equal texts are one record, referenced after their first use; a reference
  // in a class member spends an id, as BinaryFormatter's does.
  bool Text(std::string_view text, bool classMember) {
    const std::size_t hash = HashText(text);
    if (const std::int32_t* found = texts_.Find(text, hash)) {
      U8(kReference);
      I32(*found);
      if (classMember) NextId();
      return true;
    }
    if (text.size() > static_cast<std::size_t>(kMaxCount) || !B::IsValidUtf8(text)) return false;
    const std::int32_t id = NextId();
    texts_.Insert(text, hash, id);
    U8(kString);
    I32(id);
    B::PutLps(*out_, text);
    return true;
  }

  template <class T>
  void Raw(T value) {
    if constexpr (std::is_same_v<T, bool>) U8(value ? 1 : 0);
    else if constexpr (std::is_same_v<T, char16_t>) B::PutChar(*out_, value);
    else if constexpr (sizeof(T) == 1) U8(static_cast<std::uint8_t>(value));
    else B::PutLe(*out_, value);
  }

  template <class T>
  static bool Writable(T value) {
    if constexpr (std::is_same_v<T, char16_t>) return value < 0xD800 || value > 0xDFFF;
    else return true;
  }

  bool Boxed(const Value& value) {
    return std::visit(
        [&](const auto& v) -> bool {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            U8(kNull);
            return true;
          } else if constexpr (CodeOf<T>() != 0) {
            if (!Writable(v)) return false;
            U8(kPrimitiveTyped);
            U8(CodeOf<T>());
            Raw(v);
            return true;
          } else if constexpr (std::is_same_v<T, Engine::SharedString>) {
            return Text(v.str(), true);
          } else if constexpr (std::is_same_v<T, std::shared_ptr<Engine::ArrayValue>>) {
            return Reference(v.get());
          } else {
            return false;
          }
        },
        value.storage());
  }

  // An array or a list is a record of its own, referenced where it is held.
  bool Reference(const Engine::ArrayValue* array) {
    if (!array) return false;
    const std::size_t hash = HashPointer(array);
    U8(kReference);
    if (const std::int32_t* found = arrays_.Find(array, hash)) {
      I32(*found);
      NextId();
      return true;
    }
    const std::int32_t id = NextId();
    arrays_.Insert(array, hash, id);
    queue_.push_back({array, id, false});
    I32(id);
    return true;
  }

  // 0 for texts, else the primitive code; -1 for any other element type.
  static int ElementCode(const Engine::ArrayValue& array) {
    const Engine::TypeInfo* element = array.elementType;
    if (!element || element == &Engine::TypeOf<Value>()) return -1;
    if (element->kind == Engine::TypeKind::String) return 0;
    const auto primitive = SerializerDetail::PrimitiveOf(element->kind);
    return primitive ? static_cast<int>(*primitive) : -1;
  }

  bool TopLevel(const Deferred& deferred) {
    const Engine::ArrayValue& array = *deferred.array;
    const int code = ElementCode(array);
    if (code < 0 || array.items.size() > static_cast<std::size_t>(kMaxCount)) return false;
    const auto count = static_cast<std::int32_t>(array.items.size());
    if (array.list && !deferred.items) {
      std::int32_t& metadata = listMetadata_[static_cast<std::size_t>(code)];
      if (metadata != 0) {
        U8(kClassWithId);
        I32(deferred.id);
        I32(metadata);
      } else {
        metadata = deferred.id;
        U8(kSystemClassWithMembersAndTypes);
        I32(deferred.id);
        B::PutLps(*out_, Names::Get().lists[static_cast<std::size_t>(code)]);
        I32(3);
        B::PutLps(*out_, "_items");
        B::PutLps(*out_, "_size");
        B::PutLps(*out_, "_version");
        U8(code == 0 ? 6 : 7);  // string[] or a primitive array
        U8(0);
        U8(0);
        if (code != 0) U8(static_cast<std::uint8_t>(code));
        U8(8);
        U8(8);
      }
      // The item array has no identity of its own: a new record per list.
      const std::int32_t items = NextId();
      U8(kReference);
      I32(items);
      queue_.push_back({deferred.array, items, true});
      I32(count);
      I32(count);
      return true;
    }
    if (code == 0) {
      U8(kArraySingleString);
      I32(deferred.id);
      I32(count);
      return TextItems(array.items);
    }
    U8(kArraySinglePrimitive);
    I32(deferred.id);
    I32(count);
    U8(static_cast<std::uint8_t>(code));
    for (const Value& item : array.items) {
      const bool ok = std::visit(
          [&](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (CodeOf<T>() != 0) {
              if (CodeOf<T>() != code || !Writable(v)) return false;
              Raw(v);
              return true;
            } else {
              return false;
            }
          },
          item.storage());
      if (!ok) return false;
    }
    return true;
  }

  bool TextItems(const std::vector<Value>& items) {
    std::size_t i = 0;
    while (i < items.size()) {
      if (!items[i].IsNull()) {
        if (!items[i].Is<std::string>() || !Text(items[i].As<std::string>(), false)) return false;
        ++i;
        continue;
      }
      std::size_t run = 1;
      while (i + run < items.size() && items[i + run].IsNull()) ++run;
      B::PutNullRun(*out_, run);
      i += run;
    }
    return true;
  }

  std::vector<std::uint8_t>* out_ = nullptr;
  std::int32_t nextId_ = 1;
  IdMap<std::string_view> texts_;
  IdMap<const Engine::ArrayValue*> arrays_;
  std::vector<Deferred> queue_;
  std::array<std::int32_t, 17> listMetadata_{};  // by element code
};

// ---------------------------------------------------------------- reading

// Values of one kind made from a file's records, in one allocation rather
// than one each: the block goes with the last of them, a file's worth at most.
// More values than counted get allocations of their own.
template <class T>
class SharedBlock {
 public:
  void Count() { ++counted_; }
  std::shared_ptr<T> Next() {
    if (made_ >= counted_) return std::make_shared<T>();
    if (!block_) block_ = std::make_shared<T[]>(counted_);
    return std::shared_ptr<T>(block_, &block_[made_++]);
  }
  void Reset() {
    counted_ = made_ = 0;
    block_.reset();
  }

 private:
  std::size_t counted_ = 0;
  std::size_t made_ = 0;
  std::shared_ptr<T[]> block_;
};

class Reader {
 public:
  bool Read(std::span<const std::uint8_t> bytes, const DefaultSerializationBinder* binder,
            const N::ReadLimits& limits, std::vector<Entry>& out) {
    in_ = bytes.data();
    end_ = bytes.size();
    at_ = 0;
    binder_ = binder;
    limits_ = limits;
    nodes_ = items_ = textBytes_ = values_ = 0;
    ++stamp_;
    if (stamp_ == 0) {
      for (Object& object : objects_) object.stamp = 0;
      for (std::uint32_t& stamp : inline_) stamp = 0;
      stamp_ = 1;
    }
    entries_.clear();
    textItems_.clear();
    lists_.clear();
    listMetadata_.clear();
    builtTexts_.clear();
    builtArrays_.clear();
    textBlock_.Reset();
    arrayBlock_.Reset();
    // Big files go the graph way. Every id costs the stream at least five bytes
    // (the smallest record, or a reference spending one), so the id tables stay
    // within a few times the file's size however the ids are spread.
    if (bytes.size() > kMaxBytes) return false;
    maxId_ = static_cast<std::int32_t>(bytes.size() / 4 + 16);
    const bool ok = Parse() && Check() && Build(out);
    // The values are the entries' now.
    builtTexts_.clear();
    builtArrays_.clear();
    textBlock_.Reset();
    arrayBlock_.Reset();
    return ok;
  }

 private:
  static constexpr std::size_t kMaxBytes = 16u << 20;

  // Other: the root and the entries, which no value may reference.
  enum class Kind : std::uint8_t { None, Text, Other, PrimitiveArray, TextArray, List };

  struct Object {
    std::uint32_t stamp = 0;
    Kind kind = Kind::None;
    std::uint8_t code = 0;      // arrays and lists: the element's primitive code, 0 for texts
    std::uint32_t offset = 0;   // texts and primitive arrays: where in the input; text arrays: where in textItems_
    std::uint32_t count = 0;    // texts: bytes; arrays: items; lists: size
    std::int32_t items = 0;     // lists: the id of the item array
    std::int32_t built = -1;    // the index of its value in builtTexts_ or builtArrays_
    std::uint32_t uses = 0;     // values made from it: the last takes it rather than a copy
  };

  enum class ValueKind : std::uint8_t { Null, Primitive, Reference };
  struct EntryRecord {
    std::uint32_t keyOffset = 0, keyLength = 0;
    ValueKind kind = ValueKind::Null;
    std::uint8_t code = 0;      // Primitive
    std::uint32_t offset = 0;   // Primitive: where its bytes are
    std::int32_t id = 0;        // Reference
  };

  std::size_t Left() const { return end_ - at_; }

  // The readers below run for every field of every entry: always inlined.
  [[gnu::always_inline]] bool U8(std::uint8_t& value) {
    if (Left() < 1) return false;
    value = in_[at_++];
    return true;
  }
  [[gnu::always_inline]] bool I32(std::int32_t& value) {
    if (Left() < 4) return false;
    value = B::GetLe<std::int32_t>(in_ + at_);
    at_ += 4;
    return true;
  }
  bool Expect(std::uint8_t code) { return Left() >= 1 && in_[at_++] == code; }
  bool ExpectI32(std::int32_t wanted) {
    std::int32_t value;
    return I32(value) && value == wanted;
  }

  // A length-prefixed UTF-8 text, left in the input.
  bool Text(std::uint32_t& offset, std::uint32_t& length) {
    // Short texts have a length of one byte.
    if (at_ < end_ && in_[at_] < 0x80) {
      length = in_[at_++];
    } else if (B::GetLength(in_, end_, at_, length) != B::LengthStatus::Ok) {
      return false;
    }
    if (length > Left()) return false;
    offset = static_cast<std::uint32_t>(at_);
    at_ += length;
    // Keys and short texts are mostly ASCII: checked here without the call,
    // a word at a time.
    if (length <= 32) {
      const std::uint8_t* text = in_ + offset;
      std::uint64_t high = 0;
      std::uint32_t i = 0;
      for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        high |= word;
      }
      for (; i < length; ++i) high |= text[i];
      if ((high & 0x8080808080808080ull) == 0) return true;
    }
    return B::IsValidUtf8(View(offset, length));
  }
  bool ExpectText(std::string_view wanted) {
    std::uint32_t offset, length;
    return Text(offset, length) && View(offset, length) == wanted;
  }
  std::string_view View(std::uint32_t offset, std::uint32_t length) const {
    return {reinterpret_cast<const char*>(in_ + offset), length};
  }

  bool Node() { return ++nodes_ <= limits_.maxNodes; }
  bool ChargeItems(std::uint64_t count) {
    if (count > limits_.maxArrayItems - items_) return false;
    items_ += count;
    return true;
  }

  // The slot of a positive id, or none when it is out of the range this reader takes.
  Object* Slot(std::int32_t id) {
    if (id <= 0 || id > maxId_) return nullptr;
    const auto at = static_cast<std::size_t>(id);
    if (at >= objects_.size()) objects_.resize(std::max(at + 1, objects_.size() * 2));
    return &objects_[at];
  }
  Object* FindMutable(std::int32_t id) { return const_cast<Object*>(std::as_const(*this).Find(id)); }
  const Object* Find(std::int32_t id) const {
    if (id <= 0 || static_cast<std::size_t>(id) >= objects_.size()) return nullptr;
    const Object& object = objects_[static_cast<std::size_t>(id)];
    return object.stamp == stamp_ ? &object : nullptr;
  }
  Object* Define(std::int32_t id, Kind kind) {
    Object* object = Slot(id);
    if (!object || object->stamp == stamp_) return nullptr;  // out of range, or a second use of the id
    // Field by field: a whole-struct clear here compiles to a slow string store.
    object->stamp = stamp_;
    object->kind = kind;
    object->code = 0;
    object->offset = 0;
    object->count = 0;
    object->items = 0;
    object->built = -1;
    object->uses = 0;
    return object;
  }
  bool DefineInline(std::int32_t id) {
    if (id > 0) return Define(id, Kind::Other) != nullptr;
    if (id == 0 || id < -maxId_) return false;
    const auto at = static_cast<std::size_t>(-static_cast<std::int64_t>(id));
    if (at >= inline_.size()) inline_.resize(std::max(at + 1, inline_.size() * 2));
    if (inline_[at] == stamp_) return false;
    inline_[at] = stamp_;
    return true;
  }

  // A type as the binder renames it; the graph reader sees the same names.
  bool IsType(std::string_view library, std::string_view name, std::string_view wantedLibrary,
              std::string_view wantedName) const {
    if (!binder_) return library == wantedLibrary && name == wantedName;
    const N::TypeName bound = binder_->BindToType(std::string(library), std::string(name));
    return bound.library == wantedLibrary && bound.name == wantedName;
  }
  // The graph reader takes a list's element type from its item array, whatever the name says.
  bool IsListType(std::string_view name) const {
    if (!binder_) return SerializerDetail::IsListName(name);
    const N::TypeName bound = binder_->BindToType(std::string(), std::string(name));
    return bound.library.empty() && SerializerDetail::IsListName(bound.name);
  }
  // A primitive code whose values have an in-memory form.
  static bool IsValueCode(std::uint8_t code) {
    return code >= 1 && code <= 16 && SerializerDetail::TypeOfPrimitive(static_cast<N::PrimitiveType>(code));
  }

  bool Header() {
    std::int32_t root, headerId;
    if (!Expect(kHeader) || !I32(root) || !I32(headerId) || !ExpectI32(1) || !ExpectI32(0)) return false;
    root_ = root;
    return root > 0;
  }

  bool Parse() {
    if (!Header()) return false;
    // Libraries, then the root: the array of entries.
    std::int32_t library = 0;
    std::uint32_t libraryOffset = 0, libraryLength = 0;
    for (;;) {
      std::uint8_t code;
      if (!U8(code)) return false;
      if (code == kBinaryArray) break;
      if (code != kLibrary || library != 0) return false;
      if (!I32(library) || !Text(libraryOffset, libraryLength) || libraryLength == 0) return false;
    }
    const Names& names = Names::Get();
    std::int32_t id, rank, length, libraryId;
    std::uint32_t nameOffset, nameLength;
    if (!I32(id) || id != root_ || !Expect(0) || !I32(rank) || rank != 1 || !I32(length) || length < 0 ||
        !Expect(4) || !Text(nameOffset, nameLength) || !I32(libraryId) || library == 0 || libraryId != library) {
      return false;
    }
    const std::string_view libraryName = View(libraryOffset, libraryLength);
    if (!IsType(libraryName, View(nameOffset, nameLength), names.entryLibrary, names.entryClass)) return false;
    if (!Define(id, Kind::Other) || !Node() || !ChargeItems(static_cast<std::uint64_t>(length))) return false;
    // Every entry takes at least 15 bytes: nothing is made for a count the bytes cannot hold.
    if (static_cast<std::size_t>(length) > Left() / 15) return false;
    entries_.reserve(static_cast<std::size_t>(length));

    std::int32_t metadata = 0;
    bool first = true;
    for (std::int32_t i = 0; i < length; ++i) {
      std::uint8_t code;
      if (!U8(code) || !I32(id) || !DefineInline(id) || !Node()) return false;
      if (first) {
        if (code != kClassWithMembersAndTypes || !Text(nameOffset, nameLength) || !ExpectI32(2) ||
            !ExpectText("key") || !ExpectText("value") || !Expect(1) || !Expect(2) || !I32(libraryId) ||
            libraryId != library || !IsType(libraryName, View(nameOffset, nameLength), names.entryLibrary, names.entryClass)) {
          return false;
        }
        metadata = id;
        first = false;
      } else if (code != kClassWithId || !ExpectI32(metadata)) {
        return false;
      }
      EntryRecord entry;
      if (!Key(entry) || !EntryValue(entry)) return false;
      entries_.push_back(entry);
    }

    // The deferred records: arrays and lists.
    for (;;) {
      std::uint8_t code;
      if (!U8(code)) return false;
      if (code == kEnd) break;
      if (!Node()) return false;
      bool ok = false;
      switch (code) {
        case kArraySinglePrimitive: ok = PrimitiveArray(); break;
        case kArraySingleString: ok = TextArray(); break;
        case kSystemClassWithMembersAndTypes:
        case kClassWithId: ok = List(code); break;
        default: break;
      }
      if (!ok) return false;
    }
    return Left() == 0;
  }

  bool Key(EntryRecord& entry) {
    std::uint8_t code;
    std::int32_t id;
    if (!U8(code) || !I32(id)) return false;
    if (code == kString) return DefineText(id, entry.keyOffset, entry.keyLength);
    if (code != kReference) return false;
    const Object* text = Find(id);
    if (!text || text->kind != Kind::Text) return false;
    entry.keyOffset = text->offset;
    entry.keyLength = text->count;
    return true;
  }

  bool DefineText(std::int32_t id, std::uint32_t& offset, std::uint32_t& length) {
    if (!Text(offset, length) || !Node()) return false;
    textBytes_ += length;
    if (textBytes_ > limits_.maxBytes) return false;
    Object* object = Define(id, Kind::Text);
    if (!object) return false;
    object->offset = offset;
    object->count = length;
    return true;
  }

  // A raw primitive's bytes, checked; code is one values can hold.
  bool Primitive(std::uint8_t code) {
    switch (code) {
      case 1: {
        std::uint8_t value;
        return U8(value) && value <= 1;
      }
      case 2:
      case 10: return Skip(1);
      case 3: {
        char16_t value;
        return B::GetChar(in_, end_, at_, value);
      }
      case 7:
      case 14: return Skip(2);
      case 8:
      case 11:
      case 15: return Skip(4);
      case 6:
      case 9:
      case 16: return Skip(8);
      default: return false;  // decimals, dates and time spans go the graph way
    }
  }
  bool Skip(std::size_t bytes) {
    if (Left() < bytes) return false;
    at_ += bytes;
    return true;
  }

  bool EntryValue(EntryRecord& entry) {
    std::uint8_t code;
    if (!U8(code)) return false;
    switch (code) {
      case kNull: entry.kind = ValueKind::Null; return true;
      case kPrimitiveTyped: {
        entry.kind = ValueKind::Primitive;
        if (!U8(entry.code)) return false;
        entry.offset = static_cast<std::uint32_t>(at_);
        return Primitive(entry.code) && Node();
      }
      case kString: {
        entry.kind = ValueKind::Reference;
        std::uint32_t offset, length;
        return I32(entry.id) && DefineText(entry.id, offset, length);
      }
      case kReference: entry.kind = ValueKind::Reference; return I32(entry.id) && entry.id > 0;
      default: return false;
    }
  }

  bool ArrayHead(Kind kind, Object*& object) {
    std::int32_t id, length;
    if (!I32(id) || !I32(length) || length < 0 || !ChargeItems(static_cast<std::uint64_t>(length))) return false;
    object = Define(id, kind);
    if (!object) return false;
    object->count = static_cast<std::uint32_t>(length);
    values_ += object->count;
    return true;
  }

  bool PrimitiveArray() {
    Object* object;
    if (!ArrayHead(Kind::PrimitiveArray, object) || !U8(object->code)) return false;
    if (!IsValueCode(object->code)) return false;
    // Each item takes at least a byte: a count beyond the bytes left is refused before anything is made.
    if (object->count > Left()) return false;
    object->offset = static_cast<std::uint32_t>(at_);
    for (std::uint32_t i = 0; i < object->count; ++i) {
      if (!Primitive(object->code)) return false;
    }
    return true;
  }

  bool TextArray() {
    Object* object;
    if (!ArrayHead(Kind::TextArray, object)) return false;
    object->offset = static_cast<std::uint32_t>(textItems_.size());
    const std::uint32_t count = object->count;
    std::uint32_t filled = 0;
    while (filled < count) {
      std::uint8_t code;
      if (!U8(code)) return false;
      std::int32_t id = 0;
      std::int64_t nulls = 0;
      switch (code) {
        case kString: {
          std::uint32_t offset, length;
          if (!I32(id) || !DefineText(id, offset, length)) return false;
          break;
        }
        case kReference: {
          if (!I32(id)) return false;
          const Object* text = Find(id);
          if (!text || text->kind != Kind::Text) return false;
          break;
        }
        case kNull: nulls = 1; break;
        case kNullMultiple256: {
          std::uint8_t run;
          if (!U8(run)) return false;
          nulls = run;
          break;
        }
        case kNullMultiple: {
          std::int32_t run;
          if (!I32(run)) return false;
          nulls = run;
          break;
        }
        default: return false;
      }
      if (code != kString && code != kReference) {
        if (nulls <= 0 || nulls > count - filled) return false;
        textItems_.insert(textItems_.end(), static_cast<std::size_t>(nulls), 0);
        filled += static_cast<std::uint32_t>(nulls);
      } else {
        textItems_.push_back(id);
        ++filled;
      }
    }
    return true;
  }

  bool List(std::uint8_t code) {
    std::int32_t id;
    if (!I32(id)) return false;
    int element = -1;
    if (code == kClassWithId) {
      std::int32_t metadata;
      if (!I32(metadata)) return false;
      for (const auto& [first, code] : listMetadata_) {
        if (first == metadata) element = code;
      }
      if (element < 0) return false;
    } else {
      std::uint32_t nameOffset, nameLength;
      std::uint8_t itemsType;
      if (!Text(nameOffset, nameLength) || !IsListType(View(nameOffset, nameLength)) || !ExpectI32(3) ||
          !ExpectText("_items") || !ExpectText("_size") || !ExpectText("_version") || !U8(itemsType) || !Expect(0) ||
          !Expect(0)) {
        return false;
      }
      if (itemsType == 6) {
        element = 0;
      } else {
        std::uint8_t primitive;
        if (itemsType != 7 || !U8(primitive) || !IsValueCode(primitive)) return false;
        element = primitive;
      }
      if (!Expect(8) || !Expect(8)) return false;
      listMetadata_.emplace_back(id, element);
    }
    Object* object = Define(id, Kind::List);
    std::int32_t size, version;
    if (!object || !Expect(kReference) || !I32(object->items) || object->items <= 0 || !I32(size) || !I32(version) ||
        size < 0 || !Node() || !Node()) {
      return false;
    }
    object->code = static_cast<std::uint8_t>(element);
    object->count = static_cast<std::uint32_t>(size);
    values_ += object->count;
    lists_.push_back(id);
    return true;
  }

  // Every reference lands on a record of the right kind; lists fit their items.
  bool Check() {
    for (const EntryRecord& entry : entries_) {
      if (entry.kind != ValueKind::Reference) continue;
      Object* target = FindMutable(entry.id);
      if (!target || (target->kind != Kind::Text && target->kind != Kind::PrimitiveArray &&
                      target->kind != Kind::TextArray && target->kind != Kind::List)) {
        return false;
      }
      Use(*target);
    }
    // Text array items share their texts' values too.
    for (const std::int32_t id : textItems_) {
      if (id != 0) Use(objects_[static_cast<std::size_t>(id)]);
    }
    for (const std::int32_t id : lists_) {
      const Object& list = *Find(id);
      const Object* items = Find(list.items);
      if (!items) return false;
      const bool fits = list.code == 0 ? items->kind == Kind::TextArray
                                       : items->kind == Kind::PrimitiveArray && items->code == list.code;
      if (!fits || list.count > items->count) return false;
    }
    // What the values take, charged as the graph reader charges them.
    return values_ + entries_.size() <= limits_.maxBytes / sizeof(Value);
  }

  template <class F>
  static auto WithType(std::uint8_t code, F&& f) {
    switch (code) {
      case 1: return f(bool{});
      case 2: return f(std::uint8_t{});
      case 3: return f(char16_t{});
      case 6: return f(double{});
      case 7: return f(std::int16_t{});
      case 8: return f(std::int32_t{});
      case 9: return f(std::int64_t{});
      case 10: return f(std::int8_t{});
      case 11: return f(float{});
      case 14: return f(std::uint16_t{});
      case 15: return f(std::uint32_t{});
      default: return f(std::uint64_t{});
    }
  }

  // The bytes were checked while parsing. Hands the typed value to made, so
  // that it is boxed once, where it is kept.
  template <class Made>
  void DecodePrimitive(std::uint8_t code, std::size_t& at, Made&& made) const {
    WithType(code, [&](auto zero) {
      using T = decltype(zero);
      if constexpr (std::is_same_v<T, bool>) {
        made(in_[at++] == 1);
      } else if constexpr (std::is_same_v<T, char16_t>) {
        char16_t value = 0;
        B::GetChar(in_, end_, at, value);
        made(value);
      } else {
        const T value = B::GetLe<T>(in_ + at);
        at += sizeof(T);
        made(value);
      }
    });
  }

  // Counts a value made from the record; the first gets a place in its block.
  void Use(Object& object) {
    if (object.uses++ != 0) return;
    if (object.kind == Kind::Text) {
      if (object.count != 0) textBlock_.Count();
    } else {
      arrayBlock_.Count();
    }
  }

  Engine::SharedString& TextValue(Object& text) {
    if (text.built < 0) {
      text.built = static_cast<std::int32_t>(builtTexts_.size());
      const std::string_view view = View(text.offset, text.count);
      if (view.empty()) {
        builtTexts_.emplace_back();
      } else {
        std::shared_ptr<std::string> made = textBlock_.Next();
        made->assign(view);
        builtTexts_.emplace_back(std::shared_ptr<const std::string>(std::move(made)));
      }
    }
    return builtTexts_[static_cast<std::size_t>(text.built)];
  }
  // The record's value for one of its uses: moved out on the last, copied before.
  template <class T>
  static T Take(Object& object, T& value) {
    if (--object.uses == 0) return std::move(value);
    return value;
  }

  // The items of an array record, the first count of them.
  std::vector<Value> Items(const Object& array, std::uint32_t count) {
    std::vector<Value> items;
    items.reserve(count);
    if (array.kind == Kind::PrimitiveArray) {
      std::size_t at = array.offset;
      for (std::uint32_t i = 0; i < count; ++i) {
        DecodePrimitive(array.code, at, [&](auto value) { items.emplace_back(value); });
      }
    } else {
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::int32_t id = textItems_[array.offset + i];
        if (id == 0) {
          items.emplace_back();
        } else {
          Object& text = objects_[static_cast<std::size_t>(id)];
          items.emplace_back(Take(text, TextValue(text)));
        }
      }
    }
    return items;
  }

  static const Engine::TypeInfo* ElementType(const Object& array) {
    if (array.kind == Kind::TextArray) return &Engine::TypeOf<std::string>();
    return SerializerDetail::TypeOfPrimitive(static_cast<N::PrimitiveType>(array.code));
  }

  // One value per record: a record referenced twice is one shared value.
  std::shared_ptr<Engine::ArrayValue> ArrayOf(Object& object) {
    if (object.built < 0) {
      const bool list = object.kind == Kind::List;
      const Object& array = list ? objects_[static_cast<std::size_t>(object.items)] : object;
      std::shared_ptr<Engine::ArrayValue> made = arrayBlock_.Next();
      made->elementType = ElementType(array);
      made->items = Items(array, object.count);
      made->list = list;
      object.built = static_cast<std::int32_t>(builtArrays_.size());
      builtArrays_.push_back(std::move(made));
    }
    return Take(object, builtArrays_[static_cast<std::size_t>(object.built)]);
  }

  bool Build(std::vector<Entry>& out) {
    out.clear();
    out.reserve(entries_.size());
    // Each value is boxed straight into its entry: a boxed value moved costs a
    // dispatch on its kind, where the typed one moves for nothing.
    for (const EntryRecord& record : entries_) {
      const std::string_view key = View(record.keyOffset, record.keyLength);
      switch (record.kind) {
        case ValueKind::Null: out.emplace_back(std::in_place, key); break;
        case ValueKind::Primitive: {
          std::size_t at = record.offset;
          DecodePrimitive(record.code, at, [&](auto value) { out.emplace_back(std::in_place, key, value); });
          break;
        }
        case ValueKind::Reference: {
          Object& object = objects_[static_cast<std::size_t>(record.id)];
          if (object.kind == Kind::Text) {
            out.emplace_back(std::in_place, key, Take(object, TextValue(object)));
          } else {
            out.emplace_back(std::in_place, key, ArrayOf(object));
          }
          break;
        }
      }
    }
    return true;
  }

  const std::uint8_t* in_ = nullptr;
  std::size_t end_ = 0;
  std::size_t at_ = 0;
  const DefaultSerializationBinder* binder_ = nullptr;
  N::ReadLimits limits_;
  std::int32_t root_ = 0;
  std::int32_t maxId_ = 0;
  std::size_t nodes_ = 0;
  std::uint64_t items_ = 0;
  std::uint64_t textBytes_ = 0;
  std::uint64_t values_ = 0;  // array and list items to be made
  std::uint32_t stamp_ = 0;
  std::vector<Object> objects_;         // by positive id
  std::vector<std::uint32_t> inline_;   // stamps of the entries' negative ids
  std::vector<EntryRecord> entries_;
  std::vector<std::int32_t> textItems_;  // the text arrays' items: text ids, 0 for null
  std::vector<std::int32_t> lists_;
  std::vector<std::pair<std::int32_t, int>> listMetadata_;  // a list record's id and its element code
  // The values made from records, by Object::built.
  std::vector<Engine::SharedString> builtTexts_;
  std::vector<std::shared_ptr<Engine::ArrayValue>> builtArrays_;
  SharedBlock<std::string> textBlock_;         // texts that values are made from, empty ones aside
  SharedBlock<Engine::ArrayValue> arrayBlock_;  // arrays and lists that values are made from
};

}  // namespace

bool TryWrite(const std::vector<Entry>& entries, std::vector<std::uint8_t>& out) {
  // The tables are the thread's own and kept between files.
  thread_local Writer writer;
  return writer.Write(entries, out);
}

bool TryRead(std::span<const std::uint8_t> bytes, const DefaultSerializationBinder* binder,
             const N::ReadLimits& limits, std::vector<Entry>& out) {
  thread_local Reader reader;
  return reader.Read(bytes, binder, limits, out);
}

}  // namespace Tarnwick::Saving::Runtime::EntriesCodec

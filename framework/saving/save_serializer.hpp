#pragma once
// The binary serializer of save files: boxed values (Engine::Value) to and
// from one MS-NRBF stream, the record format of .NET's BinaryFormatter.
//
// Writing follows the serializer's standard rule: a registered type is
// recorded by its full name and its library's full name, with its fields in
// declaration order; inherited fields follow as BinaryFormatter names them
// (public and protected ones plain, private and protected ones of each base
// again as "<Base>+<field>"). Equal texts are written once and referenced.
// An array value marked as a list is a List<T>.
// A record type without a base is a value type (written inline where its type
// is declared, boxed in object slots); a record type with a base, and every
// shared instance, is a reference type (written once and referenced). Enums
// are records with one member "value__" (Int32). The engine's vectors and
// quaternions go through the selector's surrogates. Engine objects are not
// serialisable.
//
// Reading builds only registered types (and the three surrogate types, and
// List<T> as a list); a field missing from the file takes its declared
// default. Values with no in-memory form here (decimals, dates, time spans,
// dictionaries, multi-dimensional arrays) are kept as their records and
// written back as they were; so are the objects of a reference cycle (values
// own what they hold, so a cycle could never be freed). An object or a text
// referenced many times is built once and shared by every use, as it was in
// the file. Any other recorded type, or more bytes built than the read limits
// allow, is an error.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/nrbf/model.hpp"
#include "engine/value.hpp"
#include "framework/saving/serialization_binder.hpp"
#include "framework/saving/surrogates.hpp"

namespace Tarnwick::Saving::Runtime {

struct AdaptableSaveEntry;

// A value that cannot be written, or a stream whose content cannot be built.
// Malformed streams throw Engine::Nrbf::FormatError instead.
class SerializationError : public std::runtime_error {
 public:
  explicit SerializationError(const std::string& message) : std::runtime_error(message) {}
};

class BinarySerializer {
 public:
  BinarySerializer();

  // Null installs no surrogates.
  void SetSurrogateSelector(std::shared_ptr<const SurrogateSelector> selector) { selector_ = std::move(selector); }
  const SurrogateSelector* surrogateSelector() const { return selector_.get(); }
  // Null binds recorded names directly. The binder must outlive its use.
  void SetBinder(const DefaultSerializationBinder* binder) { binder_ = binder; }
  const DefaultSerializationBinder* binder() const { return binder_; }

  // Writes the graph into out (cleared first; its storage is reused).
  void Serialize(const Engine::Value& graph, std::vector<std::uint8_t>& out) const;
  std::vector<std::uint8_t> Serialize(const Engine::Value& graph) const;
  Engine::Value Deserialize(std::span<const std::uint8_t> bytes) const;
  // The same for a file of entries, whose entries with a value that cannot be
  // built (a type this build does not know) are left out instead of failing
  // the file: each one left out adds "<key>: <reason>" to dropped.
  Engine::Value DeserializeEntries(std::span<const std::uint8_t> bytes, std::vector<std::string>& dropped) const;

  // A key/value save's file straight from and to its entries: the same bytes
  // as Serialize of the boxed entries, and the same entries as unboxing what
  // Deserialize (or, with dropped, DeserializeEntries) reads. Common values
  // are streamed without building the values' graph (entries_codec.hpp).
  void SerializeEntries(const std::vector<AdaptableSaveEntry>& entries, std::vector<std::uint8_t>& out) const;
  void DeserializeEntriesInto(std::span<const std::uint8_t> bytes, std::vector<AdaptableSaveEntry>& out,
                              std::vector<std::string>* dropped = nullptr) const;

 private:
  std::shared_ptr<const SurrogateSelector> selector_;
  const DefaultSerializationBinder* binder_ = nullptr;
};

// Whether the reader may build the recorded (bound) type.
bool IsLoadableType(const Engine::Nrbf::TypeName& type);

// Dates have no value form of their own: a value holds one as the record the
// file keeps, written back as a date. These make such a value and read one
// (false for any other value, a date read from a file included).
Engine::Value DateTimeValue(Engine::Nrbf::DateTime date);
bool TryGetDateTime(const Engine::Value& value, Engine::Nrbf::DateTime& date);

}  // namespace Tarnwick::Saving::Runtime

// libFuzzer target for save files, through every stage a file meets at load:
// the record parser, the object builder (the save serializer with its
// surrogates) and the saveables that take the built value. Each stage either
// succeeds or throws one of the errors it documents; anything else (a crash, a
// sanitizer report, another exception) is a finding. What reads must also
// write: a parsed graph writes and reads back to the same bytes, and a built
// value saves again.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/asset.hpp"
#include "engine/errors.hpp"
#include "engine/nrbf/nrbf.hpp"
#include "framework/saving/entries_codec.hpp"
#include "framework/saving/save_core.hpp"
#include "framework/saving/save_package.hpp"
#include "framework/saving/saveable.hpp"
#include "framework/saving/static_container.hpp"

namespace {

namespace N = Engine::Nrbf;
namespace S = Tarnwick::Saving::Runtime;

// A saveable whose file is a typed value rather than entries.
class ListSave final : public S::Saveable<std::vector<std::string>> {
  ENGINE_OBJECT(ListSave, S::SaveableBase)
 public:
  void LoadDefault() override { _file.clear(); }
};
ENGINE_REGISTER(ListSave, "Fuzz.ListSave", "Fuzz")

[[noreturn]] void Finding() { std::abort(); }

void Parser(std::span<const std::uint8_t> bytes) {
  N::Document document;
  try {
    document = N::Read(bytes);
  } catch (const N::FormatError&) {
    return;
  }
  const std::vector<std::uint8_t> written = N::Write(document.Root());
  const N::Document again = N::Read(written);
  if (N::Write(again.Root()) != written) Finding();
}

// The errors a saveable may raise on a value of the wrong shape.
template <class F>
void Saveable(F&& take) {
  try {
    take();
  } catch (const Engine::InvalidCastError&) {
  } catch (const Engine::NullReferenceError&) {
  } catch (const Engine::ArgumentError&) {
  } catch (const Engine::InvalidOperationError&) {
  } catch (const Engine::KeyNotFoundError&) {
  } catch (const Engine::OverflowError&) {
  } catch (const S::SerializationError&) {
  }
}

// The streamed path for files of entries reads what the graph path reads, or
// leaves the file to it; and writes the graph path's bytes.
void Entries(std::span<const std::uint8_t> bytes, const Engine::Value* built) {
  std::vector<S::AdaptableSaveEntry> streamed;
  if (!S::EntriesCodec::TryRead(bytes, nullptr, N::ReadLimits{}, streamed)) return;
  if (!built) Finding();  // taken by the streamed path, refused by the graph
  // Compared by what they write: a NaN is not equal to itself.
  const auto entries = S::detail::Unbox<std::vector<S::AdaptableSaveEntry>>(*built);
  std::vector<std::uint8_t> fast;
  if (!S::EntriesCodec::TryWrite(streamed, fast)) Finding();
  if (fast != S::SaveSystemCore::Serializer().Serialize(Engine::ToValue(entries))) Finding();
}

void Builder(std::span<const std::uint8_t> bytes) {
  S::BinarySerializer& serializer = S::SaveSystemCore::Serializer();
  Engine::Value value;
  try {
    value = serializer.Deserialize(bytes);
  } catch (const N::FormatError&) {
    Entries(bytes, nullptr);
    return;
  } catch (const S::SerializationError&) {
    Entries(bytes, nullptr);
    return;
  }
  try {
    Entries(bytes, &value);
  } catch (const Engine::InvalidCastError&) {
    // Not a file of entries: the streamed reader must have declined it.
    std::vector<S::AdaptableSaveEntry> streamed;
    if (S::EntriesCodec::TryRead(bytes, nullptr, N::ReadLimits{}, streamed)) Finding();
  }
  // A value the builder made saves again, and reads back.
  std::vector<std::uint8_t> written;
  try {
    serializer.Serialize(value, written);
  } catch (const S::SerializationError&) {
    if (!value.IsNull()) Finding();
    return;
  }
  serializer.Deserialize(written);

  static auto* container = Engine::Asset::CreateInstance<S::StaticContainer>();
  static auto* package = Engine::Asset::CreateInstance<S::SavePackage>();
  static auto* list = Engine::Asset::CreateInstance<ListSave>();
  for (S::SaveableBase* save : {static_cast<S::SaveableBase*>(container), static_cast<S::SaveableBase*>(package),
                                static_cast<S::SaveableBase*>(list)}) {
    Saveable([&] {
      save->DeserializeWithoutType(value);
      save->OnAfterDeserialize();
      // What a saveable took in, it writes out.
      save->OnBeforeSerialize();
      serializer.Serialize(save->SerializeWithoutType(), written);
    });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  Parser(bytes);
  Builder(bytes);
  return 0;
}

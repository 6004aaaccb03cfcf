// Files of entries streamed without the values' graph: the bytes and the
// entries must be exactly the graph path's, and anything the streamed reader
// does not take whole must go the graph way (the same value or the same error).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/application.hpp"
#include "engine/nrbf/nrbf.hpp"
#include "framework/saving/entries_codec.hpp"
#include "framework/saving/save_core.hpp"
#include "framework/saving/saveable.hpp"
#include "framework/saving/serialization_binder.hpp"
#include "tests/framework/saving/saving_test_support.hpp"

namespace {

namespace fs = std::filesystem;
namespace Codec = Tarnwick::Saving::Runtime::EntriesCodec;
using namespace SavingTest;
using Engine::Value;
using Entry = Saving::AdaptableSave::Entry;
using Entries = std::vector<Entry>;

Saving::BinarySerializer& Serializer() { return Saving::SaveSystemCore::Serializer(); }

std::vector<std::uint8_t> GraphBytes(const Entries& entries) { return Serializer().Serialize(Engine::ToValue(entries)); }

Entries GraphEntries(std::span<const std::uint8_t> bytes) {
  return Saving::detail::Unbox<Entries>(Serializer().Deserialize(bytes));
}

Value Texts(std::vector<Value> items) { return Value::Array(&Engine::TypeOf<std::string>(), std::move(items)); }
Value Ints(std::vector<Value> items) { return Value::Array(&Engine::TypeOf<std::int32_t>(), std::move(items)); }

struct Case {
  const char* name;
  std::function<Entries()> make;
};

// What the streamed writer takes: every value kind it writes directly, and
// the sharing rules (equal texts once, one array held twice once).
std::vector<Case> StreamedCases() {
  return {
      {"empty", [] { return Entries{}; }},
      {"numbers of every width",
       [] {
         return Entries{{"b", true},           {"u8", std::uint8_t{200}},  {"c", char16_t{0x20AC}},
                        {"d", 2.5},            {"i16", std::int16_t{-7}},  {"i32", std::int32_t{-70000}},
                        {"i64", std::int64_t{1} << 40}, {"i8", std::int8_t{-3}}, {"f", 1.5f},
                        {"u16", std::uint16_t{65535}}, {"u32", std::uint32_t{4000000000u}},
                        {"u64", std::uint64_t{1} << 63}, {"null", Value()}};
       }},
      {"texts shared between keys and values",
       [] {
         return Entries{{"a", "a"}, {"b", "a"}, {"", ""}, {"long", std::string(300, 'x')}, {"utf8", "h\xC3\xA9llo \xE2\x82\xAC"}};
       }},
      {"arrays, lists and null runs",
       [] {
         std::vector<Value> nulls(300);
         nulls[0] = "first";
         return Entries{{"ints", Ints({1, 2, 3})},
                        {"empty", Ints({})},
                        {"floats", Engine::ToValue(std::vector<float>{0.5f, -1.f})},
                        {"chars", Engine::ToValue(std::vector<char16_t>{u'a', u'\u00e9', u'\u20ac'})},
                        {"flags", Engine::ToValue(std::vector<bool>{true, false})},
                        {"texts", Texts({"x", Value(), Value(), "y", "x", Value()})},
                        {"runs", Texts(std::move(nulls))},
                        {"list", Value::List(&Engine::TypeOf<std::int32_t>(), {4, 5})},
                        {"list2", Value::List(&Engine::TypeOf<std::int32_t>(), {6})},
                        {"textList", Value::List(&Engine::TypeOf<std::string>(), {"x", Value()})},
                        {"longs", Engine::ToValue(std::vector<std::int64_t>{-1, 1})}};
       }},
      {"one array and one list held twice",
       [] {
         const Value shared = Ints({7, 8});
         const Value list = Value::List(&Engine::TypeOf<std::string>(), {"s"});
         return Entries{{"a", shared}, {"b", list}, {"c", shared}, {"d", list}, {"s", "s"}};
       }},
  };
}

class EntriesCodecTest : public ::testing::Test {};

TEST_F(EntriesCodecTest, StreamsTheGraphPathsBytesAndReadsBackItsEntries) {
  for (const Case& c : StreamedCases()) {
    SCOPED_TRACE(c.name);
    const Entries entries = c.make();
    std::vector<std::uint8_t> streamed{0xAA};  // the buffer is cleared first
    ASSERT_TRUE(Codec::TryWrite(entries, streamed));
    const std::vector<std::uint8_t> graph = GraphBytes(entries);
    EXPECT_EQ(streamed, graph);

    Entries read{{"stale", 1}};
    ASSERT_TRUE(Codec::TryRead(graph, nullptr, {}, read));
    EXPECT_EQ(read, GraphEntries(graph));
    EXPECT_EQ(read, entries);
  }
}

TEST_F(EntriesCodecTest, ReadingKeepsTheFilesSharing) {
  const Value shared = Ints({7, 8});
  const Entries entries{{"a", shared}, {"b", shared}, {"t", "text"}, {"u", "text"}};
  Entries read;
  ASSERT_TRUE(Codec::TryRead(GraphBytes(entries), nullptr, {}, read));
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(&read[0].value.array(), &read[1].value.array()) << "one array record, one array";
  EXPECT_EQ(read[2].value.As<Engine::SharedString>().buffer(), read[3].value.As<Engine::SharedString>().buffer())
      << "one text record, one buffer";
}

// A file's arrays are made together: each is still its own, and one kept
// outlives the entries it came with and the next file's read.
TEST_F(EntriesCodecTest, ReadArraysAreEachTheirOwnAndOutliveTheirFile) {
  const Entries entries{{"a", Ints({1, 2})},
                        {"b", Ints({3})},
                        {"l", Value::List(&Engine::TypeOf<std::string>(), {"x", Value()})},
                        {"c", Ints({4, 5, 6})}};
  Value kept;
  {
    Entries read;
    ASSERT_TRUE(Codec::TryRead(GraphBytes(entries), nullptr, {}, read));
    ASSERT_EQ(read, entries);
    read[0].value.array().items.push_back(9);
    EXPECT_EQ(read[1].value.array().items, std::vector<Value>{3}) << "the next array is untouched";
    EXPECT_TRUE(read[2].value.array().list);
    EXPECT_FALSE(read[3].value.array().list);
    kept = read[2].value;
  }
  Entries next;
  ASSERT_TRUE(Codec::TryRead(GraphBytes({{"z", Ints({7})}}), nullptr, {}, next));
  ASSERT_EQ(kept.array().items.size(), 2u);
  EXPECT_EQ(kept.array().items[0], Value("x"));
  EXPECT_EQ(next[0].value, Ints({7}));
}

// Values only the graph path writes: the streamed writer declines, and the
// serializer's entries path still gives the graph's bytes, or its error.
TEST_F(EntriesCodecTest, OtherValuesGoTheGraphWay) {
  Progress progress;
  progress.level = 3;
  const std::vector<std::pair<const char*, Entries>> cases = {
      {"record", Entries{{"p", Engine::ToValue(progress)}}},
      {"enum", Entries{{"d", Engine::ToValue(Difficulty::Hard)}}},
      {"object array", Entries{{"o", Value::Array(&Engine::TypeOf<Value>(), {1, "x"})}}},
      {"struct array", Entries{{"c", Engine::ToValue(std::vector<Cell>{Cell{1, "t"}})}}},
      {"a number after a record", Entries{{"n", 1}, {"p", Engine::ToValue(progress)}}},
  };
  for (const auto& [name, entries] : cases) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(Codec::TryWrite(entries, out));
    Serializer().SerializeEntries(entries, out);
    EXPECT_EQ(out, GraphBytes(entries));
    Entries read;
    EXPECT_FALSE(Codec::TryRead(out, nullptr, {}, read));
    Serializer().DeserializeEntriesInto(out, read);
    EXPECT_EQ(read, GraphEntries(out));
  }

  // What the graph refuses, the entries path refuses the same way.
  const std::vector<std::pair<const char*, Entries>> refused = {
      {"lone surrogate", Entries{{"c", char16_t{0xD800}}}},
      {"bad UTF-8 key", Entries{{"\xFF", 1}}},
      {"mixed int array", Entries{{"a", Ints({1, 2.5f})}}},
      {"number in a text array", Entries{{"a", Texts({"x", 1})}}},
  };
  for (const auto& [name, entries] : refused) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(Codec::TryWrite(entries, out));
    EXPECT_THROW(Serializer().SerializeEntries(entries, out), Saving::SerializationError);
    EXPECT_THROW(GraphBytes(entries), Saving::SerializationError);
  }
}

// Files shaped as entries whose list holds something other than an entry: the
// streamed reader leaves them to the graph path, and what that path builds
// from a file it also saves again (or it refuses the file).
TEST_F(EntriesCodecTest, ListsHoldingOtherThanEntriesGoTheGraphWay) {
  namespace N = Engine::Nrbf;
  const Engine::TypeInfo& type = Engine::TypeOf<Entry>();
  const auto file = [&](std::vector<N::NodePtr> items) {
    return N::Write(N::MakeClassArray(type.fullName, Saving::FullLibraryName(type.library), std::move(items)));
  };
  const auto entry = [&] { return GraphBytes({{"a", 1}}); };
  struct Shape {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool graphReads;
  };
  const Shape shapes[] = {
      {"a null in place of an entry", file({N::MakeNull()}), false},
      {"an array in place of an entry", file({N::MakePrimitiveArray(N::PrimitiveType::Int32, {std::int32_t{1}})}), true},
      {"a text in place of an entry", file({N::MakeString(Engine::SharedString("a"))}), true},
      {"an entry, for comparison", entry(), true},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    Entries read;
    const bool streamed = Codec::TryRead(shape.bytes, nullptr, {}, read);
    EXPECT_EQ(streamed, shape.bytes == entry());
    if (!shape.graphReads) {
      EXPECT_THROW(Serializer().Deserialize(shape.bytes), Saving::SerializationError);
      continue;
    }
    const Value value = Serializer().Deserialize(shape.bytes);
    EXPECT_EQ(Serializer().Deserialize(Serializer().Serialize(value)), value);
    if (!streamed) {
      EXPECT_THROW(GraphEntries(shape.bytes), Engine::InvalidCastError);
    }
  }
}

// Whatever the bytes, the streamed reader either gives exactly the graph
// path's entries or leaves the file to it: every truncation and every byte
// changed of a file holding every kind it reads.
TEST_F(EntriesCodecTest, DamagedFilesReadAsTheGraphPathReadsThem) {
  Entries all;
  for (const Case& c : StreamedCases()) {
    for (Entry& entry : c.make()) all.push_back(std::move(entry));
  }
  // Keys are unique within a file.
  for (std::size_t i = 0; i < all.size(); ++i) all[i].key += "#" + std::to_string(i);
  const std::vector<std::uint8_t> good = GraphBytes(all);
  // The fuzz target's seed for the streamed path.
  if (std::getenv("TW_WRITE_FUZZ_CORPUS") != nullptr) {
    const char* root = std::getenv("TW_SOURCE_DIR");
    Engine::WriteFileAtomically(fs::path(root ? root : ".") / "fuzz" / "corpus" / "nrbf" / "streamed_entries.nrbf",
                                std::string_view(reinterpret_cast<const char*>(good.data()), good.size()));
  }

  std::size_t streamed = 0;
  const auto check = [&](const std::vector<std::uint8_t>& bytes) {
    Entries fast;
    const bool took = Codec::TryRead(bytes, nullptr, {}, fast);
    Entries slow;
    bool slowOk = true;
    try {
      slow = GraphEntries(bytes);
    } catch (const std::exception&) {
      slowOk = false;
    }
    if (took) {
      ++streamed;
      ASSERT_TRUE(slowOk) << "the streamed reader took a file the graph path refuses";
      // Compared by what they write: a changed number may be a NaN.
      ASSERT_EQ(GraphBytes(fast), GraphBytes(slow));
    }
  };
  for (std::size_t size = 0; size < good.size(); ++size) {
    check(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)));
  }
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (const std::uint8_t flip : {std::uint8_t{0x01}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
      std::vector<std::uint8_t> bytes = good;
      bytes[at] ^= flip;
      check(bytes);
      if (HasFailure()) {
        ADD_FAILURE() << "at byte " << at << " flipped by " << int(flip);
        return;
      }
    }
  }
  EXPECT_GT(streamed, 0u) << "some harmless changes (a number's bytes) stay streamed";
}

// Files from elsewhere (Mono's BinaryFormatter, the fuzz seeds) read the same either way.
TEST_F(EntriesCodecTest, SeedFilesReadTheSameEitherWay) {
  const char* root = std::getenv("TW_SOURCE_DIR");
  const fs::path folder = fs::path(root ? root : ".") / "fuzz" / "corpus" / "nrbf";
  ASSERT_TRUE(fs::is_directory(folder));
  std::size_t files = 0;
  for (const auto& file : fs::directory_iterator(folder)) {
    SCOPED_TRACE(file.path().string());
    std::vector<std::uint8_t> bytes;
    Engine::ReadFileInto(file.path(), bytes);
    ++files;
    Entries viaEntries;
    std::string entriesError, graphError;
    try {
      Serializer().DeserializeEntriesInto(bytes, viaEntries);
    } catch (const std::exception& error) {
      entriesError = error.what();
    }
    Entries viaGraph;
    try {
      viaGraph = GraphEntries(bytes);
    } catch (const std::exception& error) {
      graphError = error.what();
    }
    EXPECT_EQ(entriesError, graphError);
    // Values kept as their records (dates, decimals) are instances of their
    // own per read: compared by what they write.
    EXPECT_EQ(GraphBytes(viaEntries), GraphBytes(viaGraph));
  }
  EXPECT_GT(files, 0u);
}

}  // namespace

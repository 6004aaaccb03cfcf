// The damaged saves that scripts/damaged-runs.sh gives the game, in
// tests/fixtures/damaged/: each is checked to be the damage it stands for.
// With TW_WRITE_FIXTURES=1 the test writes them first (our own writer makes
// them), then checks them:
//   TW_WRITE_FIXTURES=1 build/default/framework_tests --gtest_filter='DamagedFixtures.*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/application.hpp"
#include "engine/nrbf/nrbf.hpp"
#include "framework/saving/save_system.hpp"
#include "tests/framework/saving/saving_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace SavingTest;
using Engine::Value;
using Entries = std::vector<Saving::AdaptableSave::Entry>;

// Repeated in full, the text would take 25.6 million characters; as references it takes about half
// a megabyte, at five bytes each.
constexpr std::size_t kReferences = 100000;
constexpr std::size_t kSharedLength = 256;

fs::path Source() {
  const char* root = std::getenv("TW_SOURCE_DIR");
  return root ? root : ".";
}
fs::path Folder() { return Source() / "tests" / "fixtures" / "damaged"; }

std::vector<std::uint8_t> Container(const Entries& entries) {
  return Saving::SaveSystemCore::Serializer().Serialize(Engine::ToValue(entries));
}

// One string, referenced from every slot of an object array.
std::vector<std::uint8_t> SharedString() {
  // Starts from a small file made by the normal serializer, so everything around the array is
  // genuine, and then swaps the array's content at node level.
  Engine::Nrbf::Document document = Engine::Nrbf::Read(
      Container({{"runs", Value(std::int32_t{1})}, {"shared", Engine::ToValue(std::vector<Value>{Value("x")})}}));
  const auto& entries = document.Root()->AsArray().items;
  const Engine::Nrbf::NodePtr& array = *entries.at(1)->AsClass().Find("value");
  // MakeString runs once and assign copies its pointer into every slot. The writer sees one node
  // and writes one string record followed by references; a node per slot would make the file
  // large. The array belongs to the document, so the change is seen when its root is written.
  array->AsArray().items.assign(kReferences, Engine::Nrbf::MakeString(std::string(kSharedLength, 's')));
  return Engine::Nrbf::Write(document.Root());
}

// The cut scene is a snapshot: it follows later changes to the scene only when the fixtures are
// written again.
std::vector<std::uint8_t> HalfOf(const char* scene) {
  auto bytes = ReadBytes(Source() / "content" / "scenes" / scene);
  bytes.resize(bytes.size() / 2);
  return bytes;
}

struct Fixture {
  const char* file;
  // A plain function pointer is enough, since none of the lambdas in the table captures anything.
  std::vector<std::uint8_t> (*make)();
};

const Fixture kFixtures[] = {
    {"wrong-type.save", [] { return Container({{"runs", Value("12")}}); }},
    {"runs-max.save", [] { return Container({{"runs", Value(std::numeric_limits<std::int32_t>::max())}}); }},
    {"truncated.save",
     [] {
       auto bytes = Container({{"runs", Value(std::int32_t{5})}, {"name", Value("a player's name")}});
       bytes.resize(bytes.size() / 2);
       return bytes;
     }},
    {"shared-string.save", SharedString},
    // The bundled main scene and first scene, each cut in the middle.
    {"main.json", [] { return HalfOf("main.json"); }},
    {"first.json", [] { return HalfOf("first.json"); }},
};

std::vector<std::uint8_t> Committed(const char* file) {
  const fs::path path = Folder() / file;
  // A missing file is reported with the way to create it, but the function goes on to read it, as
  // a fatal check is not possible here.
  EXPECT_TRUE(fs::is_regular_file(path)) << path << " (TW_WRITE_FIXTURES=1 writes it)";
  return ReadBytes(path);
}

// Throws both when the bytes cannot be read and when the value read is not a list of entries.
Entries EntriesOf(const std::vector<std::uint8_t>& bytes) {
  return Engine::FromValue<Entries>(Saving::SaveSystemCore::Deserialize(Saving::SaveSystemCore::SerializationType::Binary, bytes));
}

TEST(DamagedFixtures, EachCommittedFileIsItsDamage) {
  // Only the exact value "1" writes. Writing comes first, so the checks below read the files just
  // made.
  if (const char* write = std::getenv("TW_WRITE_FIXTURES"); write && std::string(write) == "1") {
    for (const Fixture& fixture : kFixtures) WriteBytes(Folder() / fixture.file, fixture.make());
  }

  const Entries wrongType = EntriesOf(Committed("wrong-type.save"));
  ASSERT_EQ(wrongType.size(), 1u);
  EXPECT_EQ(wrongType[0].key, "runs");
  EXPECT_EQ(wrongType[0].value, Value("12")) << "a string where the game keeps an int";

  const Entries runsMax = EntriesOf(Committed("runs-max.save"));
  ASSERT_EQ(runsMax.size(), 1u);
  // The largest 32-bit int, 2147483647, leaves no room for a counter to add one.
  EXPECT_EQ(runsMax[0].value, Value(std::numeric_limits<std::int32_t>::max()));

  EXPECT_THROW(EntriesOf(Committed("truncated.save")), std::exception);

  // Small on disk: one string record, the rest references to it.
  const auto shared = Committed("shared-string.save");
  // The limit is 600,512 bytes: six for each reference, with some room for the text and the
  // headers.
  EXPECT_LT(shared.size(), kReferences * 6 + kSharedLength * 2);
  const Engine::Nrbf::Document document = Engine::Nrbf::Read(shared);
  const Engine::Nrbf::NodePtr& array = *document.Root()->AsArray().items.at(1)->AsClass().Find("value");
  ASSERT_EQ(array->AsArray().items.size(), kReferences);
  // Compares pointers, not texts: reading must bring back the sharing, and equal strings in
  // separate nodes would fail.
  EXPECT_EQ(array->AsArray().items.front(), array->AsArray().items.back()) << "one node";
  EXPECT_EQ(array->AsArray().items.front()->AsString(), std::string(kSharedLength, 's'));

  for (const char* file : {"main.json", "first.json"}) {
    SCOPED_TRACE(file);
    const auto scene = Committed(file);
    // An empty file is not valid JSON either, so the size check makes sure that a real part of the
    // scene is there.
    EXPECT_GT(scene.size(), 100u);
    EXPECT_FALSE(nlohmann::json::accept(scene.begin(), scene.end())) << "cut short";
  }
}

}  // namespace

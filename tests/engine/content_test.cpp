/*
 * Runs JSON content through the engine and checks the live objects, assets and errors that come
 * out, along with cloning and stored preferences. The fixture points Content at a folder under the
 * persistent data path, and tests write small JSON files there before loading them. The registered
 * types Speedy, Settings and Picky supply the fields named in the JSON and record or react to
 * engine callbacks, which shows the order of loading. Refused content is checked by catching
 * ContentError and comparing its text. The fixture does not empty the folder, so a test writes the
 * files it reads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/internal/content.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "engine/world.hpp"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// The numbers have a gap on purpose of the checks: "Angry" is second in the list but must load as
// 5, so a reader that used the position would give 1 and fail.
enum class Mood { Calm = 0, Angry = 5 };
ENGINE_ENUM_TYPE(Mood)
ENGINE_REGISTER_ENUM(Mood, "Tests.Mood", "Tests", {"Calm", 0}, {"Angry", 5})

class Speedy : public Component {
  // Holds one field for each kind of value the scene test loads: numbers, text, an enum, a vector,
  // references to a component and to a transform, and a list.
  ENGINE_OBJECT(Speedy, Component)
 public:
  float speed = 1.f;
  int count = 0;
  std::string label;
  Mood mood = Mood::Calm;
  Vector3 offset{0.f};
  Ref<Speedy> buddy;
  Ref<Transform> anchor;
  std::vector<int> numbers;
  // Starts at -1 to tell three outcomes apart: -1 means Awake did not run, 0 that it ran before
  // the fields were set, and 7 that it saw the count from the scene file.
  int awakeSawCount = -1;
  void Awake() override { awakeSawCount = count; }
};
// Names in a JSON "fields" object are matched against this list, so a new member must be added
// here before content can set it. awakeSawCount is left out because only Awake may write it.
ENGINE_REGISTER(Speedy, "Tests.Speedy", "Tests",
                .Field("speed", &Speedy::speed)
                .Field("count", &Speedy::count)
                .Field("label", &Speedy::label)
                .Field("mood", &Speedy::mood)
                .Field("offset", &Speedy::offset)
                .Field("buddy", &Speedy::buddy)
                .Field("anchor", &Speedy::anchor)
                .Field("numbers", &Speedy::numbers))

class Settings : public Asset {
  ENGINE_OBJECT(Settings, Asset)
 public:
  int level = 0;
  // Pointing at the same type lets two assets refer to each other, which the cycle test needs.
  Ref<Settings> other;
  // Not registered as a field, so a true value can only come from OnEnable and proves that the
  // callback ran.
  bool enabled = false;
  void OnEnable() override { enabled = true; }
};
ENGINE_REGISTER(Settings, "Tests.Settings", "Tests", .Field("level", &Settings::level).Field("other", &Settings::other))

class ContentTest : public ::testing::Test {
 protected:
  // The scenes folder is made here because WriteRaw does not create parent folders. Setting the
  // content folder lets a test call Content::Load or BuildScene without loading a project first.
  void SetUp() override {
    dir = fs::path(Application::persistentDataPath()) / "content";
    fs::create_directories(dir / "scenes");
    Content::SetFolder(dir);
  }
  // Takes a content path without its extension, so "settings/s" becomes settings/s.json under dir.
  // An existing file is replaced. The stream is a temporary that closes at the end of the
  // statement, so the text is on disk before the next load reads it.
  void Write(const std::string& path, const nlohmann::json& j) {
    fs::create_directories((dir / path).parent_path());
    std::ofstream(dir / (path + ".json")) << j.dump(2);
  }
  // For text that a json value cannot hold, such as a cut-off object. The parent folder must
  // already exist, or the stream fails to open and nothing is written.
  void WriteRaw(const std::string& path, const std::string& text) { std::ofstream(dir / (path + ".json")) << text; }
  fs::path dir;
};

TEST_F(ContentTest, BuildsSceneWithFieldsAndReferences) {
  Write("project", {{"scenes", {"scenes/main"}}, {"assets", {"settings/subsystems", "settings/s"}}});
  Write("settings/subsystems", {{"type", "Tarnwick.Common.Runtime.SubSystemsProjectSettings"}});
  Write("settings/s", {{"type", "Tests.Settings"}, {"fields", {{"level", 3}}}});
  // Hero is object 1 with component 2, and its child Hand is object 3 with component 4. Hero's
  // buddy names component 4 directly, while its anchor names object 3 and must end up as that
  // object's Transform. Both targets appear later in the file than the references to them, so
  // references can be resolved only once the children exist.
  Write("scenes/main",
        {{"objects",
          {{{"id", 1},
            {"name", "Hero"},
            {"position", {1, 2, 3}},
            {"components",
             {{{"type", "Tests.Speedy"},
               {"id", 2},
               {"fields",
                {{"speed", 2.5},
                 {"count", 7},
                 {"label", "hi"},
                 {"mood", "Angry"},
                 {"offset", {1, 0, 0}},
                 {"buddy", {{"ref", 4}}},
                 {"anchor", {{"ref", 3}}},
                 {"numbers", {1, 2, 3}}}}}}},
            {"children", {{{"id", 3}, {"name", "Hand"}, {"components", {{{"type", "Tests.Speedy"}, {"id", 4}}}}}}}}}}});
  Player::Current().Boot([&] { Content::LoadProject(dir); });
  Scene scene = SceneManager::GetActiveScene();
  EXPECT_EQ(scene.path(), "scenes/main");
  // Hand is listed under Hero's children, so Hero is the only root. The ASSERT lines stop the test
  // before an empty list is indexed or a null pointer is followed.
  auto roots = scene.GetRootGameObjects();
  ASSERT_EQ(roots.size(), 1u);
  auto* s = roots[0]->GetComponent<Speedy>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->speed, 2.5f);
  EXPECT_EQ(s->awakeSawCount, 7) << "fields are set before Awake";
  EXPECT_EQ(s->label, "hi");
  EXPECT_EQ(s->mood, Mood::Angry);
  EXPECT_EQ(s->offset, Vector3(1, 0, 0));
  EXPECT_EQ(s->numbers, (std::vector<int>{1, 2, 3}));
  Transform* hand = roots[0]->transform()->Find("Hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(s->buddy.Get(), hand->gameObject()->GetComponent<Speedy>());
  EXPECT_EQ(s->anchor.Get(), hand) << "an object id picks the object's component of the field's type";
  auto* settings = Content::Load<Settings>("settings/s");
  EXPECT_EQ(settings->level, 3);
  EXPECT_TRUE(settings->enabled);
}

// Each case is a whole scene with one fault, and the expected text is a part of the message. Paths
// in messages count list entries from zero.
TEST_F(ContentTest, BrokenContentNamesTheFileAndThePath) {
  struct Case {
    std::string name;
    nlohmann::json scene;
    std::string expected;
  };
  // Several numbers are chosen to catch silent narrowing. 5000000000 is above the int limit of
  // 2147483647, and 1e300 and -1e39 fit a double but not a float. 4294967297 is 2^32 + 1, which
  // cut to 32 bits would be 1 and pass as a layer. 18446744073709551615 would turn into -1 as a
  // signed 64-bit number.
  const std::vector<Case> cases = {
      {"unknown type", {{"objects", {{{"components", {{{"type", "No.Such"}}}}}}}}, "/objects/0/components/0/type"},
      {"wrong kind", {{"objects", {{{"components", {{{"type", "Tests.Speedy"}, {"fields", {{"speed", "fast"}}}}}}}}}},
       "/objects/0/components/0/fields/speed: expected a number"},
      {"unknown field", {{"objects", {{{"components", {{{"type", "Tests.Speedy"}, {"fields", {{"sped", 1}}}}}}}}}},
       "/objects/0/components/0/fields/sped: unknown field"},
      {"bad enum", {{"objects", {{{"components", {{{"type", "Tests.Speedy"}, {"fields", {{"mood", "Sad"}}}}}}}}}},
       "is not a value of Tests.Mood"},
      {"dangling ref", {{"objects", {{{"components", {{{"type", "Tests.Speedy"}, {"fields", {{"buddy", {{"ref", 99}}}}}}}}}}}},
       "id 99"},
      {"range", {{"objects", {{{"components", {{{"type", "Tests.Speedy"}, {"fields", {{"count", 5000000000LL}}}}}}}}}},
       "out of range"},
      {"float range", {{"objects", {{{"components", {{{"type", "Tests.Speedy"}, {"fields", {{"speed", 1e300}}}}}}}}}},
       "/objects/0/components/0/fields/speed: out of range for System.Single"},
      {"vector element", {{"objects", {{{"components", {{{"type", "Tests.Speedy"}, {"fields", {{"offset", {1, "y", 3}}}}}}}}}}},
       "/objects/0/components/0/fields/offset/1: expected a number, found a string"},
      {"quaternion element", {{"objects", {{{"rotation", {0, 0, "z", 1}}}}}}, "/objects/0/rotation/2: expected a number"},
      {"quaternion of nulls", {{"objects", {{{"rotation", {nullptr, nullptr, nullptr, nullptr}}}}}},
       "/objects/0/rotation/0: expected a number, found null"},
      {"zero quaternion", {{"objects", {{{"rotation", {0, 0, 0, 0}}}}}}, "/objects/0/rotation: expected a rotation"},
      {"position range", {{"objects", {{{"position", {0, -1e39, 0}}}}}}, "/objects/0/position/1: out of range"},
      {"rotation length", {{"objects", {{{"rotation", {0, 0}}}}}}, "/objects/0/rotation: expected [x, y, z]"},
      {"huge layer", {{"objects", {{{"layer", 4294967297LL}}}}}, "/objects/0/layer: expected a layer from 0 to 31"},
      {"huge id", {{"objects", {{{"id", 18446744073709551615ULL}}}}}, "/objects/0/id: out of range for System.Int64"},
      {"huge enum", {{"objects", {{{"components", {{{"type", "Tests.Speedy"}, {"fields", {{"mood", 18446744073709551615ULL}}}}}}}}}},
       "/objects/0/components/0/fields/mood: out of range"},
      {"bad asset path", {{"objects", {{{"components", {{{"type", "Tests.Speedy"}, {"fields", {{"buddy", {{"asset", "../x"}}}}}}}}}}}},
       "/objects/0/components/0/fields/buddy/asset: invalid content path \"../x\""},
      {"missing asset", {{"objects", {{{"components", {{{"type", "Tests.Speedy"}, {"fields", {{"buddy", {{"asset", "nowhere"}}}}}}}}}}}},
       "/objects/0/components/0/fields/buddy/asset: no asset \"nowhere\""},
  };
  for (const auto& c : cases) {
    Write("scenes/bad", c.scene);
    try {
      Scene s = SceneManager::CreateScene("t");
      Content::Internal::BuildScene("scenes/bad", s);
      // Reached only when the build returns without throwing. ADD_FAILURE records the failure and
      // lets the loop go on, so one run reports every case that was wrongly accepted.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const ContentError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("bad.json"), std::string::npos) << c.name << ": " << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << c.name << ": " << what;
    }
  }
  // These fail while the text is parsed, before there is any JSON path to name, so only the file
  // name is checked. The number 1e999 is too large for a double, which nlohmann reports with a
  // different exception type than bad syntax; both must arrive as ContentError.
  for (const char* raw : {"{ not json", "", "{\"objects\": [{\"position\": [1e999, 0, 0]}]}"}) {
    WriteRaw("scenes/bad", raw);
    try {
      Content::Internal::BuildScene("scenes/bad", SceneManager::CreateScene("t"));
      ADD_FAILURE() << raw;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.json: "), std::string::npos) << e.what();
    }
  }
  // The first path climbs out of the content folder, and the second names a project folder that
  // does not exist.
  EXPECT_THROW(Content::Load("../outside"), ContentError);
  EXPECT_THROW(Content::LoadProject(dir / "missing"), ContentError);
}

// An asset that checks what it was given once its fields are set.
class Picky : public Asset, public ISerializationCallbackReceiver {
  ENGINE_OBJECT(Picky, Asset)
 public:
  int level = 0;
  void OnBeforeSerialize() override {}
  // The message starts with a path inside the file and no file name, because the loader puts the
  // file name in front. The default level of 0 fails the check too.
  void OnAfterDeserialize() override {
    if (level < 1) throw InvalidOperationError("/fields/level: expected a level of 1 or more");
  }
};
ENGINE_REGISTER(Picky, "Tests.Picky", "Tests", .Field("level", &Picky::level))

TEST_F(ContentTest, AnAssetRefusingItsFieldsNamesItsFile) {
  Write("settings/picky", {{"type", "Tests.Picky"}, {"fields", {{"level", 0}}}});
  try {
    Content::Load("settings/picky");
    ADD_FAILURE() << "no error";
  } catch (const ContentError& e) {
    // Compares the whole text, which pins both the change from InvalidOperationError to
    // ContentError and the exact join of file name and path.
    EXPECT_EQ(std::string(e.what()), (dir / "settings/picky.json").string() + ": /fields/level: expected a level of 1 or more");
  }
  Write("settings/picky", {{"type", "Tests.Picky"}, {"fields", {{"level", 2}}}});
  EXPECT_EQ(Content::Load<Picky>("settings/picky")->level, 2) << "the refused asset was not kept";
}

// Sets up three kinds of reference: a to b within the copied tree, a to the child's transform
// within it, and b to an object outside it.
TEST_F(ContentTest, InstantiateCopiesWithInternalReferences) {
  SceneObject* original = SceneObject::Create("orig");
  auto* a = original->AddComponent<Speedy>();
  SceneObject* child = SceneObject::Create("child");
  child->transform()->SetParent(original->transform());
  auto* b = child->AddComponent<Speedy>();
  a->buddy = b;
  a->count = 4;
  SceneObject* outside = SceneObject::Create("outside");
  b->anchor = outside->transform();
  a->anchor = child->transform();
  // Passing a component copies its whole object with the children and returns the matching
  // component of the copy.
  Speedy* copy = Instantiate(a);
  ASSERT_NE(copy, a);
  EXPECT_EQ(copy->count, 4);
  EXPECT_EQ(copy->gameObject()->name(), "orig(Clone)");
  ASSERT_TRUE(copy->buddy);
  EXPECT_NE(copy->buddy.Get(), b) << "references inside the copy point into the copy";
  EXPECT_EQ(copy->buddy->gameObject()->transform()->parent(), copy->transform());
  EXPECT_EQ(copy->buddy->anchor.Get(), outside->transform()) << "outside references are kept";
  EXPECT_EQ(copy->anchor.Get(), copy->buddy->transform()) << "a transform inside the copy is the copy's";
}

TEST_F(ContentTest, AssetsReferToEachOtherAndLoadOnce) {
  Write("settings/a", {{"type", "Tests.Settings"}, {"fields", {{"level", 1}, {"other", {{"asset", "settings/b"}}}}}});
  Write("settings/b", {{"type", "Tests.Settings"}, {"fields", {{"other", {{"asset", "settings/a"}}}}}});
  // The scenes folder exists but has no project.json of its own, so it cannot be loaded as a
  // project.
  EXPECT_THROW(Content::LoadProject(dir / "scenes"), ContentError);
  // The fault is reported at the entry in project.json that names the asset, since the asset has
  // no file to blame.
  Write("project", {{"assets", {"settings/none"}}});
  try {
    Content::LoadProject(dir);
    ADD_FAILURE() << "a missing asset loaded";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("project.json: /assets/0: no asset \"settings/none\""), std::string::npos)
        << e.what();
  }
  // An empty object is a valid project. Loading settings/a then needs settings/b, which needs
  // settings/a again, so the cycle must end with each pointing at the other.
  Write("project", nlohmann::json::object());
  Content::LoadProject(dir);
  auto* a = Content::Load<Settings>("settings/a");
  auto* b = Content::Load<Settings>("settings/b");
  EXPECT_EQ(a->other.Get(), b);
  EXPECT_EQ(b->other.Get(), a);
  EXPECT_EQ(Content::Load("settings/a"), a);
  EXPECT_TRUE(a->enabled);
}

TEST_F(ContentTest, StoredSettingsSurviveARestart) {
  PlayerPrefs::SetInt("runs", 3);
  PlayerPrefs::SetFloat("volume", 0.5f);
  PlayerPrefs::SetString("name", "hero");
  PlayerPrefs::Save();
  // Drops the values held in memory, so the reads below have to come from the saved file. Save
  // must run first, or there would be nothing to read back.
  PlayerPrefs::Unload();
  EXPECT_EQ(PlayerPrefs::GetInt("runs"), 3);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "hero");
  EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1) << "a float is not read as an int";
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
  // A damaged file starts empty instead of failing.
  std::ofstream(fs::path(Application::persistentDataPath()) / "prefs.json") << "{broken";
  // Unloading again forces the damaged file to be read. The result 9 is the caller's default; a 3
  // would mean the old value had survived.
  PlayerPrefs::Unload();
  EXPECT_EQ(PlayerPrefs::GetInt("runs", 9), 9);
}

}  // namespace

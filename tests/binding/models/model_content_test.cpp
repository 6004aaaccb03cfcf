// Data models and member references authored as content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "binding/models/data_model.hpp"
#include "binding/models/members.hpp"
#include "binding/models/value_provider.hpp"
#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"

namespace fs = std::filesystem;
namespace Runtime = Tarnwick::MVVM::Runtime;
namespace Members = Tarnwick::MVVM::Runtime::Members;
using nlohmann::json;

namespace {

// An asset holding member references, as components and settings do.
class HudSettings final : public Engine::Asset {
  // Gives the type its engine identity, so that content can name it and Load can return it.
  ENGINE_OBJECT(HudSettings, Engine::Asset)
 public:
  Runtime::Property<int> _coins;
  Runtime::CollectionProperty<std::string> _names;
  Runtime::Event<int> _hit;
  // Linked to a void event in the content below, to show that the mismatch is cleared on load.
  Runtime::Event<int> _wrongEvent;
  // The two providers cover both modes: _max is authored as a constant, _speed as a link to a
  // member.
  Runtime::ValueProvider<int> _max;
  Runtime::ValueProvider<float> _speed;
};
// The field names are the keys used in the settings/hud content, so a rename has to be made in
// both places.
ENGINE_REGISTER(HudSettings, "Tests.Models.HudSettings", "Tests",
                .Field("_coins", &HudSettings::_coins)
                .Field("_names", &HudSettings::_names)
                .Field("_hit", &HudSettings::_hit)
                .Field("_wrongEvent", &HudSettings::_wrongEvent)
                .Field("_max", &HudSettings::_max)
                .Field("_speed", &HudSettings::_speed))

constexpr const char* kCoins = "9d0e4b1a-52c3-4f6e-8a7b-1c2d3e4f5a60";
// Members are looked up by these GUIDs, so they must differ within one model. The shop model
// reuses them for members of other types.
constexpr const char* kSpeed = "2b7c9e1f-3a4d-4b5c-9d6e-7f8a9b0c1d2e";
constexpr const char* kNames = "c3d4e5f6-a7b8-4c9d-8e0f-1a2b3c4d5e6f";
constexpr const char* kHit = "44e1a2b3-c4d5-4e6f-a7b8-c9d0e1f2a3b4";
constexpr const char* kDied = "5f6a7b8c-9d0e-4f1a-b2c3-d4e5f6a7b8c9";

// Builds the full authored form of an identity. The Hit member in the player model carries just
// the inner _guid, which loads as well.
json Guid(const char* guid) { return {{"_guid", guid}, {"_userDefinedId", "NO_ID"}, {"_usingUserDefinedId", false}}; }

// Writes content files into a folder of its own and points the content system at it, so the tests
// go through real loading from disk.
class ModelContent : public ::testing::Test {
 protected:
  // Runs before each test, so a player file that one test has damaged is written anew for the
  // next.
  void SetUp() override {
    dir = fs::path(Engine::Application::persistentDataPath()) / "content";
    // Creates the content folder and the models folder inside it; tests that write elsewhere
    // create their own subfolder first.
    fs::create_directories(dir / "models");
    Engine::Content::SetFolder(dir);
    // The tests address members by position: 0 Coins, 1 Speed, 2 a null entry, 3 Names, 4 Hit, 5
    // Died. Inserting or reordering entries breaks those indexes and the JSON pointers used below.
    Write("models/player",
          {{"type", "Tarnwick.MVVM.Runtime.DataModel"},
           {"name", "Player"},
           {"fields",
            {{"_guid", Guid("7e8f9a0b-1c2d-4e3f-a4b5-c6d7e8f9a0b1")},
             {"_members",
              {{{"type", "Tarnwick.MVVM.Runtime.Members.IntProperty"},
                {"fields", {{"name", "Coins"}, {"_guid", Guid(kCoins)}, {"_saveState", true}, {"_value", 12}, {"_defaultValue", 10}}}},
               {{"type", "Tarnwick.MVVM.Runtime.DataModelProperty`1[[System.Single]]"},
                {"fields", {{"name", "Speed"}, {"_guid", Guid(kSpeed)}, {"_saveState", true}, {"_defaultValue", 1.5}}}},
               nullptr,
               {{"type", "Tarnwick.MVVM.Runtime.Members.StringCollectionProperty"},
                {"fields", {{"name", "Names"}, {"_guid", Guid(kNames)}, {"_saveState", true}, {"_value", {"ann", "bob"}}}}},
               {{"type", "Tarnwick.MVVM.Runtime.IntEvent"}, {"fields", {{"name", "Hit"}, {"_guid", {{"_guid", kHit}}}}}},
               {{"type", "Tarnwick.MVVM.Runtime.VoidEvent"}, {"fields", {{"name", "Died"}, {"_guid", Guid(kDied)}}}}}}}}});
  }
  // The temporary stream is closed at the end of the statement, so the file is complete before a
  // following Load reads it. It creates no folders, so the parent must exist.
  void Write(const std::string& path, const json& j) { std::ofstream(dir / (path + ".json")) << j.dump(2); }
  // Authored form of a member link: the model as an asset path plus the member's GUID. It always
  // points into the player model.
  static json Link(const char* guid) { return {{"model", {{"asset", "models/player"}}}, {"member", guid}}; }
  fs::path dir;
};

TEST_F(ModelContent, AMissingIdentityNamesTheFileAndThePath) {
  // Saved states are keyed by these identities: a model or member without
  // one is refused when it loads, not when the save system first asks.
  const std::string original = [&] {
    // The undamaged text is kept in memory, because each case below overwrites the file.
    std::ifstream in(dir / "models/player.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  // at is the place that gets damaged and where is the path the error must name. They differ when
  // the inner _guid is damaged: the error then names the identity field around it.
  const struct {
    json::json_pointer at;
    json value;
    std::string where;
  } cases[] = {
      {json::json_pointer("/fields/_guid"), nullptr, "/fields/_guid"},
      {json::json_pointer("/fields/_guid"), json::object(), "/fields/_guid"},
      {json::json_pointer("/fields/_guid/_guid"), nullptr, "/fields/_guid"},
      {json::json_pointer("/fields/_members/3/fields/_guid"), nullptr, "/fields/_members/3/fields/_guid"},
      {json::json_pointer("/fields/_members/0/fields/_guid/_guid"), nullptr, "/fields/_members/0/fields/_guid"},
  };
  for (const auto& c : cases) {
    // Parsed afresh for each case, so that the damage of an earlier case does not carry over.
    json model = json::parse(original);
    model[c.at] = c.value;
    Write("models/player", model);
    try {
      Engine::Content::Load("models/player");
      // Records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.at.to_string() << ": loaded";
    } catch (const Engine::ContentError& e) {
      // The whole message is compared: the file on disk, the path inside it, then the reason.
      EXPECT_EQ(std::string(e.what()), (dir / "models/player.json").string() + ": " + c.where + ": expected a GUID, found none");
    }
  }
}

TEST_F(ModelContent, LoadsMembersOfEveryKind) {
  auto* model = Engine::Content::Load<Runtime::DataModel>("models/player");
  EXPECT_EQ(model->name(), "Player");
  EXPECT_EQ(model->GUID(), "7e8f9a0b-1c2d-4e3f-a4b5-c6d7e8f9a0b1");
  ASSERT_EQ(model->_members.size(), 6u);
  EXPECT_EQ(model->_members[2], nullptr) << "a deleted member stays a missing entry";

  // The cast succeeds only if the loader built the concrete type named in the content, not just
  // some member.
  auto* coins = dynamic_cast<Members::IntProperty*>(model->_members[0].get());
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->name(), "Coins");
  EXPECT_EQ(coins->GUID(), kCoins);
  EXPECT_EQ(coins->Value(), 12);
  EXPECT_EQ(coins->_defaultValue, 10);
  EXPECT_TRUE(coins->SaveState());
  EXPECT_EQ(coins->Model(), model);
  // Speed was authored under the generic type name and not as one of the named Members types, so
  // it is checked against the generic class.
  auto* speed = dynamic_cast<Runtime::DataModelProperty<float>*>(model->_members[1].get());
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->_defaultValue, 1.5f);
  auto* names = dynamic_cast<Members::StringCollectionProperty*>(model->_members[3].get());
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->Value(), (std::vector<std::string>{"ann", "bob"}));
  EXPECT_NE(dynamic_cast<Runtime::IntEvent*>(model->_members[4].get()), nullptr);

  std::shared_ptr<Runtime::DataModelMember> found;
  // Names sits behind the null entry, so finding it by GUID also shows that the gap does not stop
  // the cache from being filled.
  EXPECT_TRUE(model->MembersCache().TryGetMember(kNames, found));
  EXPECT_EQ(found, model->_members[3]);

  Engine::LogCapture log;
  // Coins goes from its authored value 12 to its default 10, Speed takes its default 1.5, and
  // Names, which has no authored default, becomes empty. The null entry at index 2 is logged and
  // does not keep the members after it from being reset.
  model->SetDefaultState();
  EXPECT_EQ(coins->Value(), 10);
  EXPECT_EQ(speed->Value(), 1.5f);
  EXPECT_TRUE(names->Value().empty());
  EXPECT_TRUE(log.Contains("Member on index 2 is missing in model Player (Tarnwick.MVVM.Runtime.DataModel)"));
}

TEST_F(ModelContent, ReferencesAndProvidersLinkToMembers) {
  // The fixture creates just the models folder.
  fs::create_directories(dir / "settings");
  Write("settings/hud",
        {{"type", "Tests.Models.HudSettings"},
         {"fields",
          {{"_coins", {{"_property", Link(kCoins)}}},
           {"_names", {{"_property", Link(kNames)}}},
           {"_hit", {{"_event", Link(kHit)}}},
           {"_wrongEvent", {{"_event", Link(kDied)}}},
           {"_max", {{"_mode", "Value"}, {"_value", 99}}},
           {"_speed", {{"_mode", "Property"}, {"_property", {{"_property", Link(kSpeed)}}}}}}}});
  // Has to start before the load, because links are validated and reported while the asset is
  // being read.
  Engine::LogCapture log;
  auto* hud = Engine::Content::Load<HudSettings>("settings/hud");
  // Loading this path must yield the very model the links were resolved to, since the checks below
  // compare member pointers.
  auto* model = Engine::Content::Load<Runtime::DataModel>("models/player");
  EXPECT_EQ(hud->_coins.Reference(), model->_members[0]);
  EXPECT_EQ(hud->_coins.Value(), 12);
  EXPECT_EQ(hud->_names.Count(), 2);
  EXPECT_EQ(hud->_hit.Reference(), model->_members[4]);
  EXPECT_FALSE(hud->_wrongEvent.HasReference()) << "an Event<int> may not point at a void event";
  // Exactly one error: the other links fit their members and stay silent.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("DataModelFieldValidator: invalid type reference, actual type was "
                           "Tarnwick.MVVM.Runtime.VoidEvent, and target type is System.Int32"));
  EXPECT_FALSE(hud->_max.InPropertyMode());
  // The constant comes from the provider's own _value field and involves no member.
  EXPECT_EQ(hud->_max.Value(), 99);
  ASSERT_TRUE(hud->_speed.InPropertyMode());
  // The write goes through the provider and its reference to the member, so the loaded model
  // itself must read 4 afterwards.
  hud->_speed.SetValue(4.f);
  EXPECT_EQ(dynamic_cast<Runtime::DataModelProperty<float>&>(*model->_members[1]).Value(), 4.f);
}

TEST_F(ModelContent, BrokenMembersNameTheirPlace) {
  // The text "many" cannot become an int. The model and the member have no identity either, yet
  // the error expected below is the one about the value.
  Write("models/bad", {{"type", "Tarnwick.MVVM.Runtime.DataModel"},
                       {"fields", {{"_members", {{{"type", "Tarnwick.MVVM.Runtime.Members.IntProperty"},
                                                  {"fields", {{"_value", "many"}}}}}}}}});
  try {
    Engine::Content::Load("models/bad");
    FAIL();
  } catch (const Engine::ContentError& e) {
    // Just the path is searched for, including the member's index 0, so the rest of the wording
    // may change.
    EXPECT_NE(std::string(e.what()).find("/fields/_members/0/fields/_value"), std::string::npos) << e.what();
  }
  Write("models/unknown", {{"type", "Tarnwick.MVVM.Runtime.DataModel"},
                           {"fields", {{"_members", {{{"type", "Tarnwick.MVVM.Runtime.DataModelMember"}}}}}}});
  EXPECT_THROW(Engine::Content::Load("models/unknown"), Engine::ContentError) << "abstract types cannot be authored";
}

// Engine-object and curve members author their defaults as asset links and
// key lists; a clone carries them.
TEST_F(ModelContent, SpriteCameraAndCurveMembers) {
  fs::create_directories(dir / "sprites");
  // The sprites refer to this texture by path. The coin takes a 4 by 4 part of it, while the gem
  // names no rect.
  Write("sprites/atlas", {{"type", "Engine.Texture2D"}, {"fields", {{"width", 8}, {"height", 8}}}});
  Write("sprites/coin", {{"type", "Engine.Sprite"},
                         {"fields",
                          {{"texture", {{"asset", "sprites/atlas"}}}, {"rect", {{"width", 4}, {"height", 4}}}}}});
  Write("sprites/gem", {{"type", "Engine.Sprite"}, {"fields", {{"texture", {{"asset", "sprites/atlas"}}}}}});
  // Value 0 at time 0 and 2 at time 1, with slope 2 at the inner side of both keys, describes a
  // straight line, so time 0.5 must give 1.
  const json keys = {{{"time", 0}, {"value", 0}, {"inTangent", 0}, {"outTangent", 2}},
                     {{"time", 1}, {"value", 2}, {"inTangent", 2}, {"outTangent", 0}}};
  Write("models/shop",
        {{"type", "Tarnwick.MVVM.Runtime.DataModel"},
         {"name", "Shop"},
         {"fields",
          {{"_members",
            {{{"type", "Tarnwick.MVVM.Runtime.Members.SpriteProperty"},
              {"fields",
               {{"name", "Icon"},
                {"_guid", Guid(kCoins)},
                {"_saveState", true},
                {"_value", {{"asset", "sprites/coin"}}}}}},
             {{"type", "Tarnwick.MVVM.Runtime.Members.SpriteCollectionProperty"},
              {"fields",
               {{"name", "Icons"},
                {"_guid", Guid(kNames)},
                {"_value", {{{"asset", "sprites/coin"}}, {{"asset", "sprites/gem"}}}}}}},
             {{"type", "Tarnwick.MVVM.Runtime.Members.AnimationCurveProperty"},
              {"fields",
               {{"name", "Pop"},
                {"_guid", Guid(kSpeed)},
                {"_defaultValue", {{"keys", keys}}},
                {"_value", {{"keys", keys}}}}}},
             {{"type", "Tarnwick.MVVM.Runtime.Members.CameraProperty"},
              {"fields", {{"name", "View"}, {"_guid", Guid(kHit)}, {"_value", nullptr}}}}}}}}});

  // Loading the shop resolves its asset links; the sprites loaded next must be the same objects,
  // as they are compared by pointer.
  auto* model = Engine::Content::Load<Runtime::DataModel>("models/shop");
  auto* coin = Engine::Content::Load<Engine::Sprite>("sprites/coin");
  auto* gem = Engine::Content::Load<Engine::Sprite>("sprites/gem");
  ASSERT_EQ(model->_members.size(), 4u);
  // Casting to a reference throws on a wrong type and so fails the test at once, which is why no
  // null checks follow.
  auto& icon = dynamic_cast<Members::SpriteProperty&>(*model->_members[0]);
  auto& icons = dynamic_cast<Members::SpriteCollectionProperty&>(*model->_members[1]);
  auto& pop = dynamic_cast<Members::AnimationCurveProperty&>(*model->_members[2]);
  auto& view = dynamic_cast<Members::CameraProperty&>(*model->_members[3]);
  EXPECT_EQ(icon.Value().Get(), coin);
  EXPECT_EQ(coin->rect().width, 4.f);
  ASSERT_EQ(icons.Count(), 2);
  // The second entry is checked to show that list order survives loading.
  EXPECT_EQ(icons[1].Get(), gem);
  EXPECT_FLOAT_EQ(pop.Value().Evaluate(0.5f), 1.f);
  // Value and default were authored from the same keys, so their states must compare equal.
  EXPECT_EQ(pop.DefaultState(), pop.State());
  // An authored null loads as an empty reference and is not an error.
  EXPECT_EQ(view.Value().Get(), nullptr);
  // Icon even has _saveState set to true, so it is the value type and not the flag that keeps it
  // out of the saved state.
  EXPECT_TRUE(model->GetState().empty()) << "sprites, cameras and curves are never saved";

  auto* clone = model->Clone();
  // The clone refers to the same sprite asset instead of a copy of it.
  EXPECT_EQ(dynamic_cast<Members::SpriteProperty&>(*clone->_members[0]).Value().Get(), coin);
  EXPECT_EQ(dynamic_cast<Members::SpriteCollectionProperty&>(*clone->_members[1]).Value(), icons.Value());
  // Curves have no shared asset behind them here, so the clone's curve is compared by value.
  EXPECT_EQ(dynamic_cast<Members::AnimationCurveProperty&>(*clone->_members[2]).Value(), pop.Value());
}

}  // namespace

// A/B tests over the GameAnalytics stand-in: presets at start, remote values
// read to each property's type, force-disabled and unsaved properties, the
// white list of reported keys, the A/B groups and the two small consumers.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "integrations/game/ab_group.hpp"
#include "integrations/game/ab_tests_manager.hpp"
#include "platform/gameanalytics/gameanalytics_client.hpp"
#include "tests/integrations/game/analytics_support.hpp"

using namespace GameIntTest;
using Tarnwick::MVVM::Runtime::DataModel;

namespace {

// Makes a model property whose default and current value are equal, so the model starts in its
// default state. The value is set without notifying. guid may hold several remote keys joined by a
// bar, and save decides whether remote values may reach the property at all.
template <typename M, typename V>
std::shared_ptr<M> AddMember(DataModel& model, const std::string& guid, bool save, V value) {
  auto member = std::make_shared<M>();
  member->_guid.SetUserDefinedID(guid);
  member->_saveState = save;
  member->_defaultValue = value;
  member->SetValueWithoutNotify(value);
  model.AddMember(member);
  return member;
}

// Ties a value to a property as the manager and the groups store it. V, the entry type, has to be
// named by the caller; M and T are deduced. Groups take the inner _value, the manager takes the
// whole entry.
template <typename V, typename M, typename T>
DefaultValueEntry Preset(const std::shared_ptr<M>& member, T value) {
  auto preset = std::make_shared<V>();
  preset->Property.SetReference(member);
  preset->Value = value;
  return DefaultValueEntry{preset};
}

// An A/B model with an int, a float, a bool, a text and a list; a hub with
// the analytics manager and the A/B tests manager.
struct AbTests {
  std::shared_ptr<Platform::GameAnalytics::GameAnalyticsStandIn> ga = Platform::GameAnalytics::GameAnalyticsControl();
  DataModel* model = Engine::Asset::CreateInstance<DataModel>();
  std::shared_ptr<Members::IntProperty> level, bonus;
  std::shared_ptr<Members::FloatProperty> speed;
  std::shared_ptr<Members::BoolProperty> buildings;
  std::shared_ptr<Members::StringProperty> params, unsaved;
  std::unique_ptr<Hub> hub;
  Engine::Ref<ABTestsManager> ab;

  // The default white list leaves out bonus and unsaved. A test passes its own list when it needs
  // a key reported or kept silent.
  explicit AbTests(std::vector<std::string> whiteList = {"level_a", "level_b", "speed", "buildings", "params"},
                   bool forceDisableSpeed = false) {
    // One property with two remote keys, level_a and level_b. Its model default is 1, and the
    // preset below makes it 2.
    level = AddMember<Members::IntProperty>(*model, "level_a|level_b", true, 1);
    speed = AddMember<Members::FloatProperty>(*model, "speed", true, 1.f);
    buildings = AddMember<Members::BoolProperty>(*model, "buildings", true, false);
    params = AddMember<Members::StringProperty>(*model, "params", true, std::string("0;30;*"));
    unsaved = AddMember<Members::StringProperty>(*model, "unsaved", false, std::string("local"));
    bonus = AddMember<Members::IntProperty>(*model, "bonus", true, 0);
    // A list is not a single value; it is here so that every test also runs with a member the
    // manager has to pass over.
    model->AddMember(std::make_shared<Members::IntCollectionProperty>());
    Hub::Options options;
    // The callback captures the constructor's locals by reference, so it is valid only while this
    // constructor runs: the hub has to call it while being built.
    options.addChildren = [&](Engine::SceneObject* root) {
      Engine::SceneObject* object = Engine::SceneObject::Create("ABTests");
      object->transform()->SetParent(root->transform());
      auto* manager = object->AddComponent<ABTestsManager>();
      // The fields are filled in after the component is added, so the manager must not read its
      // model, presets or white list before this callback is done.
      manager->_model = model;
      manager->_defaultValuesSetter = {Preset<IntValue>(level, 2), Preset<StringValue>(params, std::string("1;60;*"))};
      // Speed moves from its model default of 1 to 0.5 and must then stay there whatever the
      // server sends.
      if (forceDisableSpeed) manager->_androidForceDisable = {Preset<FloatValue>(speed, 0.5f)};
      for (const std::string& key : whiteList) manager->_ondrixWhiteList.push_back(OndrixFilter{key});
      ab = manager;
    };
    hub = std::make_unique<Hub>(options);
  }
  ABTestsManager& Manager() { return *ab.Get(); }
  // The values are stored first and then announced, so whoever reacts to the delivery reads the
  // new set.
  void Deliver(std::map<std::string, std::string, std::less<>> values) {
    ga->SetRemoteConfigs(std::move(values));
    ga->DeliverRemoteConfigs();
  }
  // Keeps the trace lines that begin with ondrix-ab, starting at a position taken with Mark.
  // Marking just before a delivery leaves out whatever the start-up wrote.
  std::vector<std::string> Reported(std::size_t from) const {
    std::vector<std::string> out;
    for (const std::string& line : Trace(from))
      if (line.rfind("ondrix-ab", 0) == 0) out.push_back(line);
    return out;
  }
};

}  // namespace

TEST(AbTests, WithoutRemoteValuesEveryPropertyKeepsItsPresetAndNothingIsReported) {
  StartSdk();
  AbTests ab;
  // The preset 2 replaces the model's default 1; speed has no preset and keeps the model's own
  // value.
  EXPECT_EQ(ab.level->Value(), 2);
  EXPECT_EQ(ab.params->Value(), "1;60;*");
  EXPECT_EQ(ab.speed->Value(), 1.f) << "the model's default state";
  EXPECT_TRUE(ab.Manager().IsRemoteConfigsReady())
      << "the client delivered its (empty) values before the manager woke: they are read at once";
  const std::size_t mark = Mark();
  // An empty delivery must not undo the presets or produce an empty report.
  ab.Deliver({});
  EXPECT_TRUE(ab.Manager().IsRemoteConfigsReady());
  EXPECT_EQ(ab.level->Value(), 2);
  EXPECT_EQ(ab.params->Value(), "1;60;*");
  EXPECT_TRUE(ab.Reported(mark).empty());
}

TEST(AbTests, RemoteValuesAreReadAsEachPropertysTypeAndTheWhiteListedOnesReported) {
  StartSdk();
  AbTests ab({"level_a", "level_b", "buildings", "params"});
  const std::size_t mark = Mark();
  // Both level keys write the same property, first 4 and then 0x10, which is read as hexadecimal
  // 16. TRUE shows that the case of a boolean does not matter.
  ab.Deliver({{"level_a", "4"}, {"level_b", "0x10"}, {"speed", "2.5"}, {"buildings", "TRUE"}, {"params", "3;5;revive"},
              {"unsaved", "remote"}});
  EXPECT_EQ(ab.level->Value(), 16) << "the property ends with its last key";
  EXPECT_EQ(ab.speed->Value(), 2.5f);
  EXPECT_TRUE(ab.buildings->Value());
  EXPECT_EQ(ab.params->Value(), "3;5;revive");
  EXPECT_EQ(ab.unsaved->Value(), "local") << "a property that is not saved takes no remote value";
  // One line covers the whole delivery. Each key carries the value read for it, so level_a is
  // reported as 4 although the property ended at 16.
  EXPECT_EQ(ab.Reported(mark),
            (std::vector<std::string>{
                R"(ondrix-ab ab_test {"level_a":4,"level_b":16,"buildings":true,"params":"3;5;revive"})"}))
      << "speed changed but is not white-listed";
}

TEST(AbTests, AForceDisabledPropertyKeepsItsPresetAndIsNotReported) {
  StartSdk();
  // Speed is on the white list here, so its absence from the report can only come from the
  // force-disabling.
  AbTests ab({"speed", "level_a"}, /*forceDisableSpeed=*/true);
  EXPECT_EQ(ab.speed->Value(), 0.5f);
  const std::size_t mark = Mark();
  ab.Deliver({{"speed", "9"}, {"level_a", "3"}});
  EXPECT_EQ(ab.speed->Value(), 0.5f);
  EXPECT_EQ(ab.level->Value(), 3);
  EXPECT_EQ(ab.Reported(mark), (std::vector<std::string>{R"(ondrix-ab ab_test {"level_a":3})"}));
}

TEST(AbTests, ARemoteTextThatDoesNotReadAsTheTypeIsLoggedAndLeavesTheProperty) {
  StartSdk();
  struct Case {
    std::string key, text;
  };
  // 4294967296 is two to the 32nd and does not fit an int, 1.5 is not whole, 1,5 uses a comma
  // where a point is needed, and yes is not an accepted boolean. None of them may be cut down to
  // something that fits.
  for (const Case& c : {Case{"bonus", "ten"}, Case{"bonus", "4294967296"}, Case{"bonus", "1.5"}, Case{"speed", "1,5"},
                        Case{"buildings", "yes"}}) {
    SCOPED_TRACE(c.key + " = " + c.text);
    AbTests ab({"bonus", "speed", "buildings"});
    // Read after the start and before the delivery, so the comparison is with what the presets
    // left.
    const int bonus = ab.bonus->Value();
    const float speed = ab.speed->Value();
    const bool buildings = ab.buildings->Value();
    const std::size_t mark = Mark();
    Engine::LogCapture log;
    ab.Deliver({{c.key, c.text}});
    EXPECT_TRUE(log.Contains(c.text, Engine::LogLevel::Error));
    EXPECT_EQ(ab.bonus->Value(), bonus);
    EXPECT_EQ(ab.speed->Value(), speed);
    EXPECT_EQ(ab.buildings->Value(), buildings);
    EXPECT_TRUE(ab.Reported(mark).empty());
    // A value that cannot be read does not hold back readiness; code waiting for the configs would
    // otherwise wait for good.
    EXPECT_TRUE(ab.Manager().IsRemoteConfigsReady());
    // Each row builds its own hub. The old one is destroyed, and a frame lets that take effect
    // before the next is made.
    Engine::Destroy(ab.hub->hub->gameObject());
    Frames(1);
  }
}

TEST(AbTests, UnsupportedPropertiesAreLoggedAndSkipped) {
  DataModel* model = Engine::Asset::CreateInstance<DataModel>();
  AddMember<Members::IntProperty>(*model, "a", true, 1);
  // The vector is a single value of a type that has no reader, which is an error. The list and the
  // event below are passed over silently.
  AddMember<Members::Vector3Property>(*model, "v", true, Engine::Vector3(0.f));
  model->AddMember(std::make_shared<Members::IntCollectionProperty>());
  model->AddMember(std::make_shared<Tarnwick::MVVM::Runtime::VoidEvent>());
  Engine::LogCapture log;
  const auto properties = ABTestsManager::EnumerateValidModelProperties(*model, true);
  ASSERT_EQ(properties.size(), 1u);
  EXPECT_EQ(properties[0]->GUID(), "a");
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u) << "the vector; lists and events are not single values";
  EXPECT_TRUE(log.Contains(ParamValueReader::SupportedTypesString()));
}

TEST(AbTests, RemoteKeysSplitOnTheBarWithEmptyPiecesDropped) {
  EXPECT_EQ(ABTestsManager::SplitGuids("a|b"), (std::vector<std::string>{"a", "b"}));
  // Leading, doubled and trailing bars all yield empty pieces, and none may turn into a key.
  EXPECT_EQ(ABTestsManager::SplitGuids("|a||b|"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(ABTestsManager::SplitGuids("").empty());
  EXPECT_TRUE(ABTestsManager::SplitGuids("||").empty());
}

// ---- groups

namespace {

// A model with a key and two numbers, and an A/B group over them. "both" sets a and b, "only_b"
// sets b alone, and the defaults are 1 for each. The change callback captures this, so a Group
// must stay where it was built.
struct Group {
  DataModel* model = Engine::Asset::CreateInstance<DataModel>();
  std::shared_ptr<Members::StringProperty> key;
  std::shared_ptr<Members::IntProperty> a, b;
  Engine::Ref<AbGroup> group;
  std::vector<std::string> changes;

  explicit Group(std::string initial = std::string(AbGroup::DefaultKey)) {
    key = AddMember<Members::StringProperty>(*model, "ab_group", true, initial);
    a = AddMember<Members::IntProperty>(*model, "a", true, 0);
    b = AddMember<Members::IntProperty>(*model, "b", true, 0);
    Engine::SceneObject* object = Engine::SceneObject::Create("Group");
    // The object stays inactive while its fields are filled, so the group wakes only at the last
    // line of the constructor, with its key, values and listener in place. A change reported
    // during waking would be lost otherwise.
    object->SetActive(false);
    auto* g = object->AddComponent<AbGroup>();
    g->_ab.SetReference(key);
    g->_defaults = {Preset<IntValue>(a, 1)._value, Preset<IntValue>(b, 1)._value};
    g->_variables = {AbGroupEntriesContainer{"both", {Preset<IntValue>(a, 2)._value, Preset<IntValue>(b, 2)._value}},
                     AbGroupEntriesContainer{"only_b", {Preset<IntValue>(b, 3)._value}}};
    g->onAbChanged.Add([this](const std::string& k) { changes.push_back(k); });
    group = g;
    object->SetActive(true);
  }
};

}  // namespace

TEST(AbTests, AGroupAppliesItsKeyWhenItWakesWithoutReportingIt) {
  Group g("both");
  EXPECT_EQ(g.a->Value(), 2);
  EXPECT_EQ(g.b->Value(), 2);
  EXPECT_TRUE(g.changes.empty());
  // The default key comes first although it is no container, then the containers in their listed
  // order. The name is the id of the key property.
  EXPECT_EQ(g.group->GetKeys(), (std::vector<std::string>{"default", "both", "only_b"}));
  EXPECT_EQ(g.group->AbName(), "ab_group");
}

TEST(AbTests, AContainerThatSetsSomePropertiesAppliesTheDefaultsForTheOthersFirst) {
  Group g("both");
  // From a=2, b=2 the defaults bring both to 1 and the container then sets b to 3. Without the
  // defaults a would stay at 2, and the outcome would depend on which key was active before.
  g.group->SetKey("only_b");
  EXPECT_EQ(g.a->Value(), 1) << "the default, since the container leaves it";
  EXPECT_EQ(g.b->Value(), 3);
  g.group->SetKey("default");
  EXPECT_EQ(g.a->Value(), 1);
  EXPECT_EQ(g.b->Value(), 1);
  EXPECT_EQ(g.changes, (std::vector<std::string>{"only_b", "default"}));
  g.group->SetKey("default");
  EXPECT_EQ(g.changes.size(), 2u) << "the same key changes nothing";
}

TEST(AbTests, AnUnknownKeyFallsBackToTheDefaultKeyAndReportsItOnce) {
  Group g("both");
  Engine::LogCapture log;
  g.group->SetKey("nonsense");
  // The replacement is written back to the key property, so the model never keeps a key that no
  // container answers to. Listeners hear only "default", not the rejected key.
  EXPECT_EQ(g.key->Value(), "default");
  EXPECT_EQ(g.a->Value(), 1);
  EXPECT_EQ(g.b->Value(), 1);
  EXPECT_EQ(g.changes, std::vector<std::string>{"default"});
  EXPECT_TRUE(log.Contains("unknown key \"nonsense\""));

  // An unknown key authored as the start value is fixed when the group wakes.
  Group woken("gone");
  EXPECT_EQ(woken.key->Value(), "default");
  EXPECT_EQ(woken.a->Value(), 1);
  // Waking with a known key reports nothing, but here waking itself changes the key, so that
  // change is reported once.
  EXPECT_EQ(woken.changes, std::vector<std::string>{"default"});
}

// ---- consumers

TEST(AbTests, TheAdFeatureCanvasShowsWhileTheStartLevelIsNotNegative) {
  auto raw = std::make_shared<Members::StringProperty>();
  // The first of the three parts is the start level, here -1, so the canvas has to be off as soon
  // as the object wakes.
  raw->SetValueWithoutNotify("-1;1;0");
  Engine::SceneObject* object = Engine::SceneObject::Create("Feature");
  object->SetActive(false);
  auto* canvas = object->AddComponent<Engine::UI::Canvas>();
  auto* switcher = object->AddComponent<AdFeatureCanvasSwitcher>();
  switcher->_rawParams.SetReference(raw);
  object->SetActive(true);
  EXPECT_FALSE(canvas->enabled());
  // Zero already counts as on: the limit is not negative, rather than positive.
  raw->SetValue("0;1;0");
  EXPECT_TRUE(canvas->enabled());
  Engine::LogCapture log;
  raw->SetValue("three");
  EXPECT_TRUE(log.Contains(std::string(AdFeatureCanvasSwitcher::ParamsRejectedLine), Engine::LogLevel::Error));
  EXPECT_TRUE(canvas->enabled()) << "the last good parameters stay";
  object->SetActive(false);
  // A start level of -3 would switch the canvas off if the switcher were still subscribed.
  raw->SetValue("-3;1;0");
  EXPECT_TRUE(canvas->enabled()) << "not listening while disabled";
}

TEST(AbTests, TheBackgroundBuildingsFollowTheirBoolValue) {
  auto enabled = std::make_shared<Members::BoolProperty>();
  Engine::SceneObject* object = Engine::SceneObject::Create("Buildings");
  auto* test = object->AddComponent<BGBuildingsTest>();
  test->_enabled.SetReference(enabled);
  // The property is false by default. One frame lets the component start and switch its own object
  // off.
  Frames(1);
  EXPECT_FALSE(object->activeSelf());
  // The object is inactive at this point and still reacts, so the subscription has to outlast
  // deactivation. Dropping it on disable, as the canvas switcher does, would leave the buildings
  // off for good.
  enabled->SetValue(true);
  EXPECT_TRUE(object->activeSelf());
  enabled->SetValue(false);
  EXPECT_FALSE(object->activeSelf());
}

// The A/B tab: one folded group per visible A/B group, toggles acting as a
// radio choice over the group's keys.
#include <gtest/gtest.h>

#include "debug/game/ab_tests_tab.hpp"
#include "integrations/game/ab_group.hpp"
#include "integrations/game/ab_tests_manager.hpp"
#include "platform/gameanalytics/gameanalytics_client.hpp"
#include "tests/debug/panel_fixture.hpp"
#include "tests/integrations/game/analytics_support.hpp"

namespace DebugTests {
namespace {

using Game::Scripts::Runtime::DebugPanelABTests;
using namespace Game::Scripts::Integrations;
namespace Members = Tarnwick::MVVM::Runtime::Members;

// Makes a key property as the groups use it: the guid is the name the tab shows as the group's
// title, and the value is the chosen key. The value is set without notifying, as it is a starting
// state and not a change.
std::shared_ptr<Members::StringProperty> Key(const std::string& guid, const std::string& value) {
  auto member = std::make_shared<Members::StringProperty>();
  member->_guid.SetUserDefinedID(guid);
  member->SetValueWithoutNotify(value);
  return member;
}

class AbTestsTab : public PanelFixture {
 protected:
  // Three groups under the manager: a visible one with keys default/fast/slow,
  // a hidden one and one whose key the platform force-disables.
  void MakeHub() {
    // Call this before BuildTab. The tab finds its groups through the manager and stays empty
    // without one.
    GameIntTest::Hub::Options options;
    options.addChildren = [&](Engine::SceneObject* root) {
      Engine::SceneObject* object = Engine::SceneObject::Create("ABTests");
      object->transform()->SetParent(root->transform());
      auto* manager = object->AddComponent<ABTestsManager>();
      manager->_model = Engine::Asset::CreateInstance<Tarnwick::MVVM::Runtime::DataModel>();
      auto preset = std::make_shared<StringValue>();
      // The preset refers to the very property that the third group gets below, which is how the
      // manager can tell that this group is disabled.
      preset->Property.SetReference(disabledKey);
      manager->_androidForceDisable = {DefaultValueEntry{preset}};
      auto addGroup = [&](const std::shared_ptr<Members::StringProperty>& key, bool hidden,
                          std::vector<std::string> keys) {
        Engine::SceneObject* g = Engine::SceneObject::Create("Group");
        g->transform()->SetParent(object->transform());
        auto* group = g->AddComponent<AbGroup>();
        group->_ab.SetReference(key);
        group->_isHidden = hidden;
        for (auto& k : keys) group->_variables.push_back(AbGroupEntriesContainer{k, {}});
        return Engine::Ref<AbGroup>(group);
      };
      // The list leaves out default: the tab offers it as a first choice of its own, so two keys
      // here give three toggles.
      speed = addGroup(speedKey, false, {"fast", "slow"});
      addGroup(hiddenKey, true, {"x"});
      addGroup(disabledKey, false, {"y"});
    };
    hub = std::make_unique<GameIntTest::Hub>(options);
  }
  DebugPanelABTests* BuildTab() {
    Build([&](Engine::SceneObject& o) { tab = o.AddComponent<DebugPanelABTests>(); });
    return tab;
  }
  std::vector<D::GroupElement*> Groups() const { return GroupsOf(*tab); }
  // Values come in the order of the toggles, so for the speed group the positions are default,
  // fast, slow.
  std::vector<bool> States(D::GroupElement& group) const {
    std::vector<bool> out;
    for (const auto& toggle : group.Query<UI::Toggle>()) out.push_back(toggle->value());
    return out;
  }

  std::shared_ptr<Platform::GameAnalytics::GameAnalyticsStandIn> ga = Platform::GameAnalytics::GameAnalyticsControl();
  std::shared_ptr<Members::StringProperty> speedKey = Key("ab_speed", "default");
  std::shared_ptr<Members::StringProperty> hiddenKey = Key("ab_hidden", "default");
  std::shared_ptr<Members::StringProperty> disabledKey = Key("ab_disabled", "default");
  std::unique_ptr<GameIntTest::Hub> hub;
  Engine::Ref<AbGroup> speed;
  DebugPanelABTests* tab = nullptr;
};

TEST_F(AbTestsTab, WithoutTheManagerTheTabIsEmpty) {
  BuildTab();
  EXPECT_EQ(tab->GetTabPriority(), 150);
  EXPECT_TRUE(Groups().empty());
}

TEST_F(AbTestsTab, OnlyVisibleGroupsThatAreNotForceDisabledGetAGroup) {
  MakeHub();
  BuildTab();
  auto groups = Groups();
  // Three groups exist under the manager; the hidden one and the force-disabled one are dropped,
  // which leaves speed.
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_NE(groups[0]->expander(), nullptr);
  EXPECT_EQ(groups[0]->expander()->text(), "ab_speed");
  EXPECT_FALSE(groups[0]->Expanded());
  std::vector<std::string> labels;
  for (const auto& toggle : groups[0]->Query<UI::Toggle>()) labels.push_back(toggle->label());
  EXPECT_EQ(labels, (std::vector<std::string>{"default", "fast", "slow"}));
  // The key still holds default, so the first toggle is on.
  EXPECT_EQ(States(*groups[0]), (std::vector<bool>{true, false, false}));
}

TEST_F(AbTestsTab, TheTogglesActAsARadioChoiceThatNeverEmpties) {
  MakeHub();
  BuildTab();
  // The list of groups is a temporary, but it holds pointers, so the reference to the element
  // stays valid after it is gone.
  D::GroupElement& group = *Groups().at(0);
  auto toggles = group.Query<UI::Toggle>();
  // One press does two things: it writes fast to the key and switches the toggle for default off.
  toggles[1]->SetValue(true);
  EXPECT_EQ(speedKey->Value(), "fast");
  EXPECT_EQ(States(group), (std::vector<bool>{false, true, false}));

  // The toggle switches itself off, and the tab has to put it back on; otherwise no toggle would
  // show the key that is still in force.
  toggles[1]->SetValue(false);  // pressing the chosen key again
  EXPECT_EQ(speedKey->Value(), "fast");
  EXPECT_EQ(States(group), (std::vector<bool>{false, true, false}));

  // Set through the group and not through a toggle, so the toggles have to follow the key's value
  // and not just each other.
  speed->SetKey("slow");  // a change from elsewhere
  EXPECT_EQ(States(group), (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace DebugTests

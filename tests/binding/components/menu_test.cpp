/*
 * Checks how a menu group coordinates its menus: main menus exclude each other, overlays stack,
 * the escape key closes overlays, and an opened menu puts its request into a shared property.
 * MakeGroup opens a world build and wires the menus; Start ends the build and runs one frame, so
 * settings that must exist before the menus wake go between the two calls. Results are read from
 * the menus' open state, the shared property's keys and a common log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "binding/models/data_model.hpp"
#include "engine/input.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"
#include "binding/components/menu_group.hpp"
#include "binding/components/shared_content_element_property.hpp"

namespace {

namespace MVVM = Tarnwick::MVVM::Runtime;
using namespace Tarnwick::Components::Runtime;
using Tarnwick::SharedContents::Runtime::SharedContentElementProperty;
using Tarnwick::SharedContents::Runtime::StatableSharedContentRequest;

// Records what happened to it.
class TestMenu final : public Menu {
 public:
  void OnOpen() override { log->push_back(name() + " open"); }
  void OnClose() override { log->push_back(name() + " close"); }
  // Both callbacks dereference this without a check, so it has to be set before the menu first
  // opens or closes.
  std::vector<std::string>* log = nullptr;
};

class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    // The local shared pointer ends with SetUp, so the raw pointer in bar relies on the model or
    // the reference, which were handed the member, to keep it alive.
    auto member = std::make_shared<SharedContentElementProperty>();
    member->_guid._guid = "6d7e8f9a-0b1c-4d2e-8f3a-4b5c6d7e8f9a";
    bar = member.get();
    model = Engine::Asset::CreateInstance<MVVM::DataModel>();
    model->AddMember(member);
    barReference.SetReference(member);
  }

  // A group with one menu per entry, each child authored active; the group
  // and its menus wake together.
  MenuGroup* MakeGroup(const std::vector<std::pair<std::string, MenuType>>& menus, bool closeAll = true) {
    // The build is still open on return; Start ends it. Until then a test can set fields such as
    // _openAtStart before anything wakes.
    Engine::World::Get().BeginBuild();
    Engine::SceneObject* root = Engine::SceneObject::Create("menus");
    group = root->AddComponent<MenuGroup>();
    group->_closeAllAtStart = closeAll;
    for (const auto& [name, type] : menus) {
      Engine::SceneObject* o = Engine::SceneObject::Create(name);
      o->transform()->SetParent(root->transform(), false);
      auto* menu = o->AddComponent<TestMenu>();
      menu->SetName(name);
      menu->log = &log;
      menu->_type = type;
      StatableSharedContentRequest request(barReference, name);
      menu->_sharedContent = {request};
      byName.push_back(menu);
    }
    group->RefreshItems();
    return group;
  }
  void Start() {
    Engine::World::Get().EndBuild();
    Engine::Player::Current().RunFrame();
  }
  TestMenu* M(int i) { return byName[static_cast<std::size_t>(i)]; }
  int SiblingIndex(int i) { return M(i)->transform()->GetSiblingIndex(); }

  MVVM::DataModel* model = nullptr;
  SharedContentElementProperty* bar = nullptr;
  MVVM::Property<> barReference;
  MenuGroup* group = nullptr;
  std::vector<TestMenu*> byName;
  std::vector<std::string> log;
};

TEST_F(Menus, TheStartMenuAloneReachesTheSharedContents) {
  MakeGroup({{"A", MenuType::Main}, {"B", MenuType::Main}, {"O", MenuType::Overlay}});
  // Set before Start because the choice is applied while the group starts. The expected log shows
  // the order: the three menus are closed first, B included, and then B is opened.
  group->_openAtStart = Tarnwick::Core::Runtime::Optional<Engine::Ref<Menu>>(Engine::Ref<Menu>(M(1)));
  Start();
  EXPECT_FALSE(M(0)->_opened());
  EXPECT_TRUE(M(1)->_opened());
  EXPECT_FALSE(M(2)->_opened());
  EXPECT_EQ(bar->ShowRequestsKeys(), (std::vector<std::string>{"B"})) << "menus closed at start send nothing";
  EXPECT_EQ(log, (std::vector<std::string>{"A close", "B close", "O close", "B open"}));
  EXPECT_EQ(group->openedItems().size(), 1u);
}

TEST_F(Menus, MainMenusExcludeEachOtherWhileOverlaysStay) {
  MakeGroup({{"A", MenuType::Main}, {"B", MenuType::Main}, {"O", MenuType::Overlay}, {"K", MenuType::Overlay}});
  Start();
  M(3)->_keepOnTop = true;
  M(0)->Open();
  M(2)->Open();
  M(3)->Open();
  log.clear();
  M(1)->Open();
  EXPECT_FALSE(M(0)->_opened()) << "main A closed";
  EXPECT_TRUE(M(1)->_opened());
  EXPECT_TRUE(M(2)->_opened()) << "overlay O stays open";
  EXPECT_EQ(log, (std::vector<std::string>{"A close", "B open"}));
  // The siblings were authored as A, B, O, K at 0 to 3. Opening B lifts it from 1 to 2, past O,
  // while K keeps 3 because of _keepOnTop.
  EXPECT_EQ(SiblingIndex(3), 3) << "the overlay that keeps on top is above B again";
  EXPECT_EQ(SiblingIndex(1), 2);
  // The keys follow the opening order A, O, K, B with A's taken out, so closing A also withdrew
  // its request.
  EXPECT_EQ(bar->ShowRequestsKeys(), (std::vector<std::string>{"O", "K", "B"}));
  EXPECT_EQ(group->openedItems().size(), 4u) << "A was closed directly, so the group still lists it";

  log.clear();
  const int before = SiblingIndex(1);
  EXPECT_FALSE(M(1)->Open(group->items())) << "already open";
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(SiblingIndex(1), before);
}

TEST_F(Menus, OpeningAnOverlayClosesNothing) {
  MakeGroup({{"A", MenuType::Main}, {"O", MenuType::Overlay}});
  Start();
  M(0)->Open();
  M(1)->Open();
  EXPECT_TRUE(M(0)->_opened());
  EXPECT_TRUE(M(1)->_opened());
  EXPECT_EQ(SiblingIndex(1), 1);
}

TEST_F(Menus, AnItemWithoutAGroupRaisesOnlyItsAuthoredEvents) {
  Engine::SceneObject* o = Engine::SceneObject::Create("lonely");
  auto* menu = o->AddComponent<TestMenu>();
  menu->SetName("lonely");
  menu->log = &log;
  o->SetActive(false);
  int authored = 0, code = 0;
  menu->_onOpen.AddListener([&] { ++authored; });
  menu->_onClose.AddListener([&] { ++authored; });
  menu->onOpened.Add([&] { ++code; });
  menu->onClosed.Add([&] { ++code; });
  menu->Open();
  EXPECT_TRUE(o->activeSelf());
  menu->Close();
  EXPECT_FALSE(o->activeSelf());
  // One counter serves both authored events, so 2 stands for one open and one close; the code-side
  // events stay silent because no group has connected them.
  EXPECT_EQ(authored, 2);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"lonely open", "lonely close"}));
}

TEST_F(Menus, TheGroupConnectsTheCodeSideEvents) {
  MakeGroup({{"A", MenuType::Main}});
  Start();
  int opened = 0, closed = 0;
  M(0)->onOpened.Add([&] { ++opened; });
  M(0)->onClosed.Add([&] { ++closed; });
  M(0)->Open();
  M(0)->Close();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
  // Calling Close on the menu takes it off the group's list, unlike a main menu closed because
  // another one opened, which stays listed.
  EXPECT_TRUE(group->openedItems().empty());
}

TEST_F(Menus, TheBackKeyClosesOpenOverlaysOnly) {
  MakeGroup({{"A", MenuType::Main}, {"O", MenuType::Overlay}, {"P", MenuType::Overlay}, {"Q", MenuType::Overlay}});
  Start();
  M(3)->_closeOnEscape = false;
  for (int i = 0; i < 4; ++i) M(i)->Open();
  Engine::Input::SetKey(Engine::KeyCode::Escape, true);
  Engine::Player::Current().RunFrame();
  EXPECT_TRUE(M(0)->_opened()) << "never a main menu";
  EXPECT_FALSE(M(1)->_opened());
  EXPECT_FALSE(M(2)->_opened()) << "every open overlay closes on the same press";
  EXPECT_TRUE(M(3)->_opened());
  // The key is still down from the frame before, so the next frame sees no new press and the
  // reopened overlay stays.
  M(1)->Open();
  Engine::Player::Current().RunFrame();
  EXPECT_TRUE(M(1)->_opened()) << "a held key goes down once";
}

TEST_F(Menus, WithoutClosingAtStartAuthoredActiveMenusCountAsOpen) {
  MakeGroup({{"A", MenuType::Main}, {"B", MenuType::Main}}, false);
  Start();
  EXPECT_TRUE(M(0)->_opened());
  EXPECT_TRUE(M(1)->_opened());
  // Close has to come first: Open on a menu that is already open does nothing and would leave B
  // open too.
  M(0)->Close();
  M(0)->Open();
  EXPECT_FALSE(M(1)->_opened()) << "opening A closes the other open main menu";
}

}  // namespace

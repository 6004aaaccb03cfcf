// Level changes behind the transition screen: the uncovering one frame after
// the level's load, a single armed uncovering, commands that load nothing,
// the level buttons' states, the switch to another level manager, and the
// menu opened a frame late.
#include "meta/startup/world_graph_with_transition.hpp"

#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "tests/meta/startup/startup_support.hpp"

using namespace StartupTests;
using Game::Scripts::Runtime::DelayedMenuOpener;
using Game::Scripts::Runtime::WorldGraphEventWithTransitionInvokeButton;
using Game::Scripts::Runtime::WorldsManager;

namespace {

using LevelTransitionTest = StartupTest;

// Frames until the transition screen is covered and idle (the load may run).
int UntilCovered(const TransitionRig& rig) {
  // All three conditions are needed: an active screen may still be fading, and the pause between
  // the cover and the indicator could look idle if the indicator's object were not checked.
  return FramesUntil([&] { return rig.Active() && rig.loading->activeSelf() && !rig.screen->IsPlaying(); });
}

// Level B is asked for through the screen, and listeners on both sides of the load record what the
// view looked like at that moment.
TEST_F(LevelTransitionTest, TheScreenUncoversOneFrameAfterTheLevelLoaded) {
  StartUp();
  TransitionRig rig = MakeTransition(0.2f, 0.1f);
  std::vector<std::string> seen;
  std::uint64_t loadedFrame = 0;
  // Runs as the load begins; "covered" needs the screen to be up and its animation finished, so a
  // load started during the fade would be logged as "open".
  Manager::Level().BeforeLoad.Add([&](Manager*, SceneHandle* h) {
    seen.push_back("load " + h->name() + (rig.Active() && !rig.screen->IsPlaying() ? " covered" : " open"));
  });
  Manager::Level().AfterLoad.Add([&](Manager*, SceneHandle* h, Engine::Scene) {
    loadedFrame = Engine::Time::frameCount();
    seen.push_back("loaded " + h->name());
  });
  WorldGraphWithTransition::LoadNextLevel();
  EXPECT_FALSE(Manager::IsLoading()) << "nothing loads before the view is covered";
  // FramesUntil returns as soon as the condition holds, without another frame, so the check for
  // the covered view still sees the frame in which B was loaded.
  ASSERT_GE(FramesUntil([&] { return loadedFrame != 0; }), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"load B covered", "loaded B"}));
  EXPECT_FALSE(rig.screen->IsPlaying()) << "still covered in the frame of the load";
  Frame();
  EXPECT_TRUE(rig.screen->IsPlaying()) << "uncovering from the next frame";
  ASSERT_GE(FramesUntil([&] { return !rig.Active(); }), 0);
  EXPECT_FALSE(rig.loader->IsWaitingForLevel());
  EXPECT_EQ(Manager::Level().Handle(), b);
}

TEST_F(LevelTransitionTest, TwoRequestsBeforeALoadArmOneUncovering) {
  StartUp();
  TransitionRig rig = MakeTransition(0.2f, 0.1f);
  // Taken as a baseline because other objects may listen too; the test is only about what the
  // requests add.
  const std::size_t listeners = Manager::Level().AfterLoad.Count();
  int first = 0, second = 0;
  // The second arrives while the first still covers: the first never reports.
  WorldGraphWithTransition::ShowAndWaitLevel([&] { ++first; });
  // The cover takes 12 frames at 0.2 s, so after one frame the first request is still under way.
  Frame();
  WorldGraphWithTransition::ShowAndWaitLevel([&] { ++second; });
  ASSERT_GE(UntilCovered(rig), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // Another after the cover is complete replaces the armed one.
  WorldGraphWithTransition::ShowAndWaitLevel([&] { ++second; });
  ASSERT_GE(UntilCovered(rig), 0);
  EXPECT_EQ(second, 2);
  // Three requests were made but one listener was added. A listener per request would uncover more
  // than once and would outlive the load.
  EXPECT_EQ(Manager::Level().AfterLoad.Count(), listeners + 1);

  // Called on the manager directly, past the transition screen: a load from another source still
  // releases the armed uncovering.
  manager->LoadNextLevel();
  Settle();
  // The listener removes itself when it has served, which brings the count back to the baseline.
  EXPECT_EQ(Manager::Level().AfterLoad.Count(), listeners);
  ASSERT_GE(FramesUntil([&] { return !rig.Active(); }), 0);
  // A later load finds nothing armed: the screen stays away.
  manager->LoadNextLevel();
  Settle();
  Engine::Player::Current().RunFrames(5);
  EXPECT_FALSE(rig.Active());
}

// The uncovering waits for a loaded level. If the command starts no load, that event never comes,
// so the screen has to notice and uncover by itself.
TEST_F(LevelTransitionTest, ACommandThatLoadsNothingUncoversAgain) {
  struct Case {
    const char* name;
    bool startUp;
    bool startAtLast;
    // The command receives the fixture so that a case can build a manager with it; the cases that
    // need nothing from it ignore the argument.
    std::function<void(LevelTransitionTest&)> command;
  };
  const Case cases[] = {
      {"next level after the last", true, true, [](LevelTransitionTest&) { WorldGraphWithTransition::LoadNextLevel(); }},
      {"reload without a level manager", false, false,
       [](LevelTransitionTest&) { WorldGraphWithTransition::ReloadLevel(); }},
      {"switch to a manager without a graph", true, false,
       [](LevelTransitionTest& t) {
         auto* broken = t.MakeManager("broken", nullptr);
         Persistent("Worlds")->AddComponent<WorldsManager>()->LoadManager(broken);
       }},
  };
  for (const Case& kase : cases) {
    SCOPED_TRACE(kase.name);
    Engine::Statics::ResetAll();
    SetUp();
    // The saved level must be set before StartUp, which reads it. C has no successor in the graph,
    // so the request for a next level finds nothing to load.
    if (kase.startAtLast) next->SetValue(c->GUID());
    // Without the start-up no level manager is current, which is what the reload case needs.
    if (kase.startUp) StartUp();
    TransitionRig rig = MakeTransition(0.2f, 0.1f);
    Engine::LogCapture log;
    kase.command(*this);
    // 120 frames leave room for covering and uncovering, at 12 frames for each 0.2 s fade plus 6
    // for each indicator fade.
    ASSERT_GE(FramesUntil([&] { return !rig.Active(); }, 120), 0) << "the view is not left covered";
    EXPECT_FALSE(rig.loader->IsWaitingForLevel());
    EXPECT_TRUE(log.Contains("no level load started"));
  }
}

TEST_F(LevelTransitionTest, ButtonsFollowTheLoadsAndTheLastLevelHasNoNext) {
  // The type is set while the object is inactive, so the button already has it when it wakes.
  auto button = [](WorldGraphEventWithTransitionInvokeButton::Type type) {
    auto* object = Persistent("Button");
    object->SetActive(false);
    auto* b = object->AddComponent<WorldGraphEventWithTransitionInvokeButton>();
    b->_type = type;
    object->SetActive(true);
    return b;
  };
  using Type = WorldGraphEventWithTransitionInvokeButton::Type;
  WorldGraphEventWithTransitionInvokeButton* reload = button(Type::Reload);
  WorldGraphEventWithTransitionInvokeButton* loadNext = button(Type::LoadNext);
  // Gives one text for both buttons, reload first. The alpha is cut to three characters, so
  // 0.500000 reads as "0.5" and a disabled pair as "off 0.5 off 0.5 ".
  const auto state = [&] {
    std::string out;
    for (auto* b : {reload, loadNext})
      out += (b->_canvasGroup->interactable ? "on " : "off ") + std::to_string(b->_canvasGroup->alpha).substr(0, 3) + " ";
    return out;
  };
  EXPECT_EQ(state(), "off 0.5 off 0.5 ") << "no level manager yet";
  Engine::LogCapture log;
  loadNext->Call();
  EXPECT_EQ(log.entries().size(), 1u) << "only a log line";

  std::vector<std::string> duringLoad;
  // Samples the buttons at the start of the load, when both must be off, as a check after StartUp
  // would only show the final state.
  Manager::Level().BeforeLoad.Add([&](Manager*, SceneHandle*) { duringLoad.push_back(state()); });
  StartUp();
  EXPECT_EQ(duringLoad, (std::vector<std::string>{"off 0.5 off 0.5 "}));
  EXPECT_EQ(state(), "on 1.0 on 1.0 ") << "on A, with B next";

  TransitionRig rig = MakeTransition(0.1f, 0.1f);
  ASSERT_TRUE(loadNext->gameObject()->GetComponent<Engine::UI::Button>()->Click());
  EXPECT_TRUE(rig.Active()) << "behind the transition screen";
  ASSERT_GE(FramesUntil([&] { return Manager::Level().Handle() == b && !Manager::IsLoading(); }), 0);
  EXPECT_EQ(state(), "on 1.0 on 1.0 ");
  // A load that does not come from the buttons must update them as well. On C only the reload
  // stays usable.
  manager->LoadNextLevel();
  Settle();
  EXPECT_EQ(Manager::Level().Handle(), c);
  EXPECT_EQ(state(), "on 1.0 off 0.5 ") << "the last level has no next one";
  EXPECT_FALSE(loadNext->gameObject()->GetComponent<Engine::UI::Button>()->Click()) << "not interactable";
}

TEST_F(LevelTransitionTest, SwitchingManagersLoadsTheOtherGraphsLevelBehindTheScreen) {
  StartUp();
  SceneHandle* x = MakeHandle("X");
  SceneHandle* y = MakeHandle("Y");
  x->_guid._guid = "guid-X";
  y->_guid._guid = "guid-Y";
  // X and Y have to be in the build list beside the first graph's scenes before the switch can
  // load them.
  SetBuild({a, b, c, ea, x, y});
  // MakeManager gives every manager the same value sources, so this one also reads the level
  // stored for the first graph. The stored id of B is not in X -> Y, and the entry X is used
  // instead.
  auto* other = MakeManager("other", MakeGraph(x, {{x, {y}}, {y, {}}}));
  // The stored level belongs to the first graph: the other one starts at its entry.
  next->SetValue(b->GUID());
  TransitionRig rig = MakeTransition(0.1f, 0.1f);
  Persistent("Worlds")->AddComponent<WorldsManager>()->LoadManager(other);
  EXPECT_EQ(Manager::CurrentManager(), manager) << "nothing changes before the view is covered";
  ASSERT_GE(FramesUntil([&] { return Manager::Level().Handle() == x && !Manager::IsLoading(); }), 0);
  EXPECT_EQ(Manager::CurrentManager(), other);
  // The level of the previous graph has to be unloaded, or both would be in play at once.
  EXPECT_FALSE(SceneManager::GetSceneFromHandle(a).isLoaded());
  ASSERT_GE(FramesUntil([&] { return !rig.Active(); }), 0);
}

TEST_F(LevelTransitionTest, AMenuOpensOneFrameLate) {
  auto* object = Persistent("Menu");
  auto* menu = object->AddComponent<Tarnwick::Components::Runtime::Menu>();
  // Puts the menu in a known closed state, so the later check can only pass through the delayed
  // opening.
  menu->Close_Internal();
  auto* opener = object->AddComponent<DelayedMenuOpener>();
  opener->DelayedOpen();
  EXPECT_FALSE(menu->_opened());
  Frame();
  EXPECT_TRUE(menu->_opened());
}

}  // namespace

/*
 * Tests the level overlay and the level buttons against a chain of two levels, A then B, each with
 * its own environment scene. The fixture only prepares content, so a test can attach the overlay
 * or create buttons first and then call StartUp to load level A. Loading is spread over frames, so
 * tests step the player by hand and check the state either at a chosen frame or after ten frames,
 * when it has settled. Overlay clicks are queued and take effect in the next frame, while a
 * button's own Click is called directly.
 */
#include <gtest/gtest.h>

#include "engine/imgui.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "framework/scenes/scene_manager.hpp"
#include "framework/scenes/world_graph_event_invoke_button.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "framework/scenes/world_graph_manager_gui.hpp"
#include "tests/framework/scenes/level_fixtures.hpp"

using namespace SceneTests;
using Engine::GUIRecord;
using Engine::LogLevel;
using Game::Scripts::Runtime::WorldGraphEventInvokeButton;
using Tarnwick::SceneManagement::Runtime::Debug::WorldGraphManagerGUI;

namespace {

using Manager = WorldGraphManager;

void Frame() { Engine::Player::Current().RunFrame(); }

class LevelDebugTest : public ::testing::Test {
 protected:
  // Builds content without starting the scene manager, so a test that never calls StartUp runs
  // with no current level manager.
  void SetUp() override {
    a = MakeHandle("A");
    b = MakeHandle("B");
    ea = MakeHandle("EA");
    eb = MakeHandle("EB");
    a->_environment = ea;
    b->_environment = eb;
    // Environments are scenes of their own and need an entry in the build list next to the levels.
    SetBuild({a, b, ea, eb});
    auto* settings = Engine::Asset::CreateInstance<WorldGraphProjectSettings>();
    settings->_executeInitSequence = settings->_useGraphManagers = true;
    manager = Engine::Asset::CreateInstance<Manager>();
    manager->SetName("levels");
    // B has no outgoing link, which makes it the end of the chain and leaves nothing to load after
    // it.
    manager->_worldGraph = MakeGraph(a, {{a, {b}}, {b, {}}});
    manager->_loadFromSave = true;
    // The second source is the completion counter. The fixture keeps a pointer to it so that tests
    // can read what the manager writes.
    manager->_references = {Constant<std::string>(""), completed, Constant<std::int32_t>(0)};
    settings->_managers = {manager};
    // The overlay and buttons live in a persistent user-interface object.
    ui = Engine::SceneObject::Create("ui");
    Engine::DontDestroyOnLoad(ui);
  }
  // An ASSERT that fails in here leaves this helper only; the calling test carries on.
  void StartUp() {
    SceneManager::Init();
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_TRUE(Manager::Level().Loaded());
  }
  // The object stays inactive while the component is added and its _type set, so by the time it is
  // activated the button already has its final type.
  WorldGraphEventInvokeButton* MakeButton(WorldGraphEventInvokeButton::Type type) {
    auto* o = Engine::SceneObject::Create("button");
    Engine::DontDestroyOnLoad(o);
    o->SetActive(false);
    auto* button = o->AddComponent<WorldGraphEventInvokeButton>();
    button->_type = type;
    o->SetActive(true);
    return button;
  }
  // Joins the labels of the last drawn frame, each followed by a bar, and skips the buttons:
  // "Loaded level scene: A|Loaded level handle: A|" and so on.
  static std::string Labels() {
    std::string out;
    for (const auto& c : GUIRecord::LastFrame())
      if (c.kind == GUIRecord::Control::Kind::Label) out += c.text + "|";
    return out;
  }

  SceneHandle *a, *b, *ea, *eb;
  Manager* manager;
  Engine::SceneObject* ui;
  // gtest creates a new fixture for each test, so the count starts from 0 every time.
  std::shared_ptr<ConstantValueSource<std::int32_t>> completed = Constant<std::int32_t>(0);
};

TEST_F(LevelDebugTest, OverlayDrawsItsColumnAndStatus) {
  ui->AddComponent<WorldGraphManagerGUI>();
  Frame();
  // Held as a copy, because later frames replace the recorded one.
  const auto drawn = GUIRecord::LastFrame();
  // Has to be an ASSERT: the loop indexes texts by the number of drawn controls, and a ninth would
  // read past its end.
  ASSERT_EQ(drawn.size(), 8u);
  const char* texts[] = {"Load next",
                         "Reload",
                         "Complete",
                         "Loaded level scene: ",
                         "Loaded level handle: ",
                         "Loaded environment scene: ",
                         "Loaded environment handle: ",
                         "Current graph manager: "};
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].text, texts[i]);
    EXPECT_EQ(drawn[i].kind, i < 3 ? GUIRecord::Control::Kind::Button : GUIRecord::Control::Kind::Label);
    // Rows are 100 high with a gap of 10, hence the step of 110: the first starts at 160, the
    // fourth at 490 and the last at 930.
    EXPECT_EQ(drawn[i].rect, (Engine::Rect{50.f, 160.f + 110.f * static_cast<float>(i), 800.f, 100.f}));
    EXPECT_EQ(drawn[i].fontSize, 36);
  }
  // The shared skin still has its size of 0 although the overlay drew at 36, so other users of the
  // skin are not affected.
  EXPECT_EQ(Engine::GUI::skin().label.fontSize, 0) << "the styles are copies";

  // Without a current manager the button's command raises; the frame goes on.
  Engine::LogCapture log;
  GUIRecord::QueueClick("Complete");
  Frame();
  EXPECT_TRUE(log.Contains("No WorldGraphManager instance is active.", LogLevel::Exception));
  Frame();
  EXPECT_EQ(GUIRecord::LastFrame().size(), 8u);
}

TEST_F(LevelDebugTest, OverlayLogsLevelEventsAndItsButtonsRunTheCommands) {
  // Attached before StartUp so that it also hears the events of the first load.
  ui->AddComponent<WorldGraphManagerGUI>();
  Engine::LogCapture log;
  StartUp();
  Frame();
  EXPECT_EQ(Labels(),
            "Loaded level scene: A|Loaded level handle: A|Loaded environment scene: EA|Loaded environment handle: EA|"
            "Current graph manager: levels|");

  GUIRecord::QueueClick("Complete");
  Frame();
  EXPECT_EQ(completed->Value(), 1);
  GUIRecord::QueueClick("Load next");
  Frame();
  // The click was handled within that one frame, and loading is already under way at its end.
  EXPECT_TRUE(Manager::IsLoading());
  Frame();
  Frame();  // both old scenes unloaded, the new environment requested
  // The environment's handle is known as soon as its load is requested, but its scene only once it
  // has loaded, so EB shows up in one label and not in the other.
  EXPECT_EQ(Labels(),
            "Loaded level scene: |Loaded level handle: |Loaded environment scene: |Loaded environment handle: EB|"
            "Current graph manager: |")
      << "no manager between the unload and the next scene";
  // Level B has to be fully loaded before Reload is pressed, or there would be no current manager
  // to run the command.
  for (int i = 0; i < 10; ++i) Frame();
  GUIRecord::QueueClick("Reload");
  Frame();
  for (int i = 0; i < 10; ++i) Frame();

  std::vector<std::string> lines;
  for (const auto& e : log.entries())
    if (e.message.starts_with("<b><color=yellow>")) {
      EXPECT_EQ(e.level, LogLevel::Info);
      EXPECT_TRUE(e.context.empty());
      // Cuts off the coloured manager name, leaving just the event text to compare.
      lines.push_back(e.message.substr(std::string("<b><color=yellow>levels</color></b>: ").size()));
    }
  // The environment comes before its level in each load. A reload announces itself and then
  // repeats all four load events, with no completion events in between.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Before environment loaded. Handle EA", "After environment loaded. Handle EA, scene EA",
                       "Before level loaded. Handle A", "After level loaded. Handle A, scene A",
                       "Before level completed. Handle A, scene A", "After level completed. Handle A, scene A",
                       "Before environment loaded. Handle EB", "After environment loaded. Handle EB, scene EB",
                       "Before level loaded. Handle B", "After level loaded. Handle B, scene B",
                       "Before level reload. Handle B, scene B", "Before environment loaded. Handle EB",
                       "After environment loaded. Handle EB, scene EB", "Before level loaded. Handle B",
                       "After level loaded. Handle B, scene B"}));

  // Disabled, the overlay hears nothing more.
  ui->GetComponent<WorldGraphManagerGUI>()->SetEnabled(false);
  // Empties the log so that the count below covers CompleteLevel alone. It is called on the
  // manager directly, since a disabled overlay offers no button to click.
  log.Clear();
  manager->CompleteLevel();
  EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(LevelDebugTest, ButtonsFadeWhileTheLevelLoadsAndWhenTheirCommandCannotRun) {
  auto* next = MakeButton(WorldGraphEventInvokeButton::Type::LoadNext);
  auto* complete = MakeButton(WorldGraphEventInvokeButton::Type::Complete);
  // Puts both properties in one string, with alpha cut to three characters: a usable button reads
  // "1/1.0" and a faded one "0/0.5".
  auto state = [](WorldGraphEventInvokeButton* button) {
    const auto* group = button->GetComponent<Engine::UI::CanvasGroup>();
    return std::to_string(group->interactable) + "/" + std::to_string(group->alpha).substr(0, 3);
  };
  EXPECT_EQ(state(next), "0/0.5") << "no manager yet";
  Engine::LogCapture log;
  // With no manager, Call logs an information line and returns, unlike the overlay's command,
  // which raises.
  next->Call();
  EXPECT_TRUE(
      log.Contains("<b>WorldGraphEventInvokeButton</b>: can't invoke event, current manager is null", LogLevel::Info));

  std::vector<std::string> atLevelBeforeLoad;
  // Takes the state from inside the event, since by the end of a frame the moment may have passed.
  // It runs for every level load, so the last element belongs to B.
  Manager::Level().BeforeLoad.Add([&](Manager*, SceneHandle*) { atLevelBeforeLoad.push_back(state(next)); });
  StartUp();
  EXPECT_EQ(state(next), "1/1.0");
  EXPECT_EQ(state(complete), "1/1.0");

  ASSERT_TRUE(next->GetComponent<Engine::UI::Button>()->Click());
  Frame();
  EXPECT_EQ(state(next), "1/1.0") << "the unload and the environment load keep the last state";
  for (int i = 0; i < 10; ++i) Frame();
  // An ASSERT, because the checks that follow hold only at the end of the chain.
  ASSERT_EQ(Manager::Level().Handle(), b);
  EXPECT_EQ(atLevelBeforeLoad.back(), "0/0.5") << "greyed from the level's before-load on";
  EXPECT_EQ(state(next), "0/0.5") << "B is the last level of the chain";
  // Click returns false here because the button is faded and not interactable; the complete button
  // still works on the same level.
  EXPECT_FALSE(next->GetComponent<Engine::UI::Button>()->Click());
  EXPECT_EQ(state(complete), "1/1.0");
  ASSERT_TRUE(complete->GetComponent<Engine::UI::Button>()->Click());
  EXPECT_EQ(completed->Value(), 1);

  // The cast yields a type that the button has no command for. Both running the command and
  // refreshing the state must reject it.
  complete->_type = static_cast<WorldGraphEventInvokeButton::Type>(7);
  EXPECT_THROW(complete->Call(), Engine::ArgumentOutOfRangeError);
  EXPECT_THROW(complete->UpdateState(), Engine::ArgumentOutOfRangeError);
}

}  // namespace

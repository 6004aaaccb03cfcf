// What the SDK debug menu keeps in stored settings (its flags and font size,
// the widget's position, also across a restart), the widget's tap and drag,
// and the frame-rate counter.
#include <gtest/gtest.h>

#include "debug/sdk/settings.hpp"
#include "debug/sdk/widget.hpp"
#include "engine/prefs.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/world.hpp"
#include "tests/debug/sdk/support.hpp"

namespace SdkDebugTest {
namespace {

using Sdk::Configuration::DebugSettings;
using Sdk::DebugPanel::DebugWidget;
using Sdk::DebugPanel::FpsCounter;
using Engine::PlayerPrefs;
using Engine::UI::ExecuteEvents;
using Engine::UI::PointerEventData;

// Saved to the file and read back, as after a restart.
void Restart() {
  // The order matters: Unload drops the values held in memory, so whatever was not saved first
  // would be lost, and the next read has to come from the file.
  PlayerPrefs::Save();
  PlayerPrefs::Unload();
}

TEST(SdkDebugSettings, KeepFoldingFontSizeAndModulesAcrossARestart) {
  // With nothing stored, both flags read false and the font size is 30.
  EXPECT_FALSE(DebugSettings::IsFold());
  EXPECT_EQ(DebugSettings::FontSize(), 30);
  EXPECT_FALSE(DebugSettings::IsDebugModules());

  DebugSettings::SetIsFold(true);
  DebugSettings::SetFontSize(42);
  DebugSettings::SetIsDebugModules(true);
  Restart();
  EXPECT_TRUE(DebugSettings::IsFold());
  EXPECT_EQ(DebugSettings::FontSize(), 42);
  EXPECT_TRUE(DebugSettings::IsDebugModules());
  // The fallback of -1 lies outside the values written, so an absent key cannot be mistaken for a
  // stored one.
  EXPECT_EQ(PlayerPrefs::GetInt("DebugFolding", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("DebugFontSize", -1), 42);
  EXPECT_EQ(PlayerPrefs::GetInt("DebugModules", -1), 1);

  DebugSettings::SetIsFold(false);
  Restart();
  EXPECT_FALSE(DebugSettings::IsFold());
  // Turning a flag off stores 0 and does not remove the key, which would have given -1 here.
  EXPECT_EQ(PlayerPrefs::GetInt("DebugFolding", -1), 0);
}

TEST(SdkDebugSettings, StoredValuesAreReadAsTheyMean) {
  struct Case {
    int stored;
    bool flag;
    int fontSize;
  };
  // Flags are true above 0; a font size of 0 or less is no size.
  for (const Case& c : {Case{2, true, 2}, Case{1, true, 1}, Case{0, false, 30}, Case{-4, false, 30}}) {
    // One number goes under all three keys: 2 reads as true and as size 2, while -4 reads as false
    // and gives the default size of 30.
    PlayerPrefs::SetInt("DebugFolding", c.stored);
    PlayerPrefs::SetInt("DebugModules", c.stored);
    PlayerPrefs::SetInt("DebugFontSize", c.stored);
    EXPECT_EQ(DebugSettings::IsFold(), c.flag) << c.stored;
    EXPECT_EQ(DebugSettings::IsDebugModules(), c.flag) << c.stored;
    EXPECT_EQ(DebugSettings::FontSize(), c.fontSize) << c.stored;
  }
  // Another type under the key reads as absent.
  PlayerPrefs::SetString("DebugFontSize", "big");
  // The float is 1 on purpose: if it were converted to an integer the flag would read true, so
  // false shows that the type has to match.
  PlayerPrefs::SetFloat("DebugFolding", 1.f);
  EXPECT_EQ(DebugSettings::FontSize(), 30);
  EXPECT_FALSE(DebugSettings::IsFold());
}

class SdkDebugWidget : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    canvas = Engine::SceneObject::Create("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    canvas->AddComponent<Engine::UI::RectTransform>();
    // Added before the widget, so the widget starts behind it and index 0 can only come from the
    // widget moving itself to the front.
    Engine::SceneObject::Create("Sibling")->transform()->SetParent(canvas->transform(), false);
    widget = MakeWidget();
  }

  DebugWidget* MakeWidget() {
    Engine::SceneObject* object = Engine::SceneObject::Create("Widget");
    // Kept inactive until the fields are set, so that the widget finds its panel and default
    // position when it is activated at the end.
    object->SetActive(false);
    object->transform()->SetParent(canvas->transform(), false);
    auto* rect = object->AddComponent<Engine::UI::RectTransform>();
    // Anchored to the middle of the right edge. On the 1080 by 1920 screen that is (1080, 960), so
    // the default offset of (-100, 200) puts the pivot at (980, 1160), the point where the taps
    // and drags below begin.
    rect->anchorMin = rect->anchorMax = Engine::Vector2(1.f, 0.5f);
    rect->sizeDelta = Engine::Vector2(120.f, 120.f);
    auto* w = object->AddComponent<DebugWidget>();
    w->_panel = rect;
    w->_defaultPosition = Engine::Vector2(-100.f, 200.f);
    object->SetActive(true);
    return w;
  }

  // Calls one pointer handler through the event system. The event data is new each time, so
  // anything remembered between press, drag and release has to live in the widget.
  void Send(void (DebugWidget::*step)(PointerEventData&), Engine::Vector2 at) {
    PointerEventData data;
    data.position = at;
    ExecuteEvents::Execute(widget->gameObject(), data, step);
  }
  void Tap() {
    Send(&DebugWidget::OnPointerDown, {980.f, 1160.f});
    Send(&DebugWidget::OnPointerUp, {980.f, 1160.f});
  }
  // As the event system sends them: the release comes before the end of the drag.
  void Drag(Engine::Vector2 to) {
    Send(&DebugWidget::OnPointerDown, {980.f, 1160.f});
    Send(&DebugWidget::OnDrag, {700.f, 900.f});
    Send(&DebugWidget::OnDrag, to);
    Send(&DebugWidget::OnPointerUp, to);
    Send(&DebugWidget::OnEndDrag, to);
  }
  // Searches the world and does not ask Menu(), because that call would itself build the menu and
  // make the answer true every time.
  static bool MenuBuilt() {
    for (const auto& object : Engine::World::Get().objects())
      if (!object->destroyed() && object->GetComponent<Sdk::DebugPanel::DebugCoreView>()) return true;
    return false;
  }
  Engine::Vector2 Anchored() const { return widget->_panel->anchoredPosition; }

  Engine::SceneObject* canvas = nullptr;
  DebugWidget* widget = nullptr;
};

TEST_F(SdkDebugWidget, StartsAtItsDefaultPlaceFirstAmongItsSiblings) {
  EXPECT_EQ(Anchored(), Engine::Vector2(-100.f, 200.f));
  EXPECT_EQ(widget->transform()->GetSiblingIndex(), 0);
  // Taking the default place stores nothing; a position is written once the widget has been
  // dragged.
  EXPECT_FALSE(PlayerPrefs::HasKey(DebugWidget::PositionX));
}

TEST_F(SdkDebugWidget, ATapOpensTheMenu) {
  Tap();
  // Has to come before Menu() below, which would build the menu even if the tap had done nothing.
  ASSERT_TRUE(MenuBuilt());
  EXPECT_TRUE(Menu().DebugObject()->activeSelf());
  EXPECT_EQ(Anchored(), Engine::Vector2(-100.f, 200.f));
}

TEST_F(SdkDebugWidget, ADragMovesItStoresThePlaceAndOpensNothing) {
  Drag({300.f, 400.f});
  // The release arrives before the end of the drag, so the widget must already know at that point
  // that this was no tap.
  EXPECT_FALSE(MenuBuilt());
  // The pivot under the pointer: 300 - 1080 and 400 - 960 from the anchor.
  EXPECT_EQ(widget->_panel->position(), Engine::Vector2(300.f, 400.f));
  EXPECT_EQ(Anchored(), Engine::Vector2(-780.f, -560.f));
  // What is stored is the offset from the anchor and not the point on the screen.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(DebugWidget::PositionX), -780.f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(DebugWidget::PositionY), -560.f);

  Tap();
  EXPECT_TRUE(MenuBuilt()) << "a press after a drag is a tap again";
}

TEST_F(SdkDebugWidget, ComesBackWhereItWasDraggedAfterARestart) {
  Drag({300.f, 400.f});
  Engine::Destroy(widget->gameObject());
  // Finishes the teardown of the old widget, so the new one can take its place from the stored
  // values alone.
  Frames(1);
  Restart();
  widget = MakeWidget();
  EXPECT_EQ(Anchored(), Engine::Vector2(-780.f, -560.f));

  // Goes back to the default even though a dragged position is stored.
  widget->ResetPosition();
  EXPECT_EQ(Anchored(), Engine::Vector2(-100.f, 200.f));
}

// The axes fall back separately: with text under X and 50 under Y the result is (-100, 50), and
// with 10 under X and no Y it is (10, 200).
TEST_F(SdkDebugWidget, StoredPlacesThatAreNoNumbersGiveTheDefault) {
  Engine::Destroy(widget->gameObject());
  Frames(1);
  PlayerPrefs::SetString(DebugWidget::PositionX, "left");
  PlayerPrefs::SetFloat(DebugWidget::PositionY, 50.f);
  widget = MakeWidget();
  EXPECT_EQ(Anchored(), Engine::Vector2(-100.f, 50.f));
  Engine::Destroy(widget->gameObject());
  Frames(1);
  PlayerPrefs::SetFloat(DebugWidget::PositionX, 10.f);
  PlayerPrefs::DeleteKey(DebugWidget::PositionY);
  widget = MakeWidget();
  EXPECT_EQ(Anchored(), Engine::Vector2(10.f, 200.f));
}

class SdkFpsCounter : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::SceneObject* object = Engine::SceneObject::Create("Fps");
    text = object->AddComponent<Engine::UI::Text>();
    counter = object->AddComponent<FpsCounter>();
    // The label is assigned after both components exist but before the first frame, when the
    // counter begins to write to it.
    counter->_counter = text;
  }
  void Frame(float seconds) { Engine::Player::Current().RunFrame(seconds); }
  Engine::UI::Text* text = nullptr;
  FpsCounter* counter = nullptr;
};

// The label changes on frames 1, 4, 7 and 10 and keeps its text in between. The rate is the number
// of queued frames divided by their total time, with at most five queued: frame 7 gives 5 / 0.24 =
// 20.8, shown as 21, and frame 10 gives 5 / 0.16 = 31.25, shown as 31.
TEST_F(SdkFpsCounter, ShowsTheLastFiveFramesOnEveryThirdFrame) {
  struct Step {
    float seconds;
    std::string shown;
  };
  const std::vector<Step> steps = {
      {0.1f, "10"},  // 1 / 0.1
      {0.1f, "10"},  {0.05f, "10"},
      {0.04f, "14"},  // 4 / 0.29 = 13.8, to the nearest whole number
      {0.05f, "14"}, {0.05f, "14"},
      {0.05f, "21"},  // the first two dropped: 5 / (0.05 + 0.04 + 0.05 + 0.05 + 0.05)
      {0.02f, "21"}, {0.02f, "21"},
      {0.02f, "31"},  // 5 / (0.05 + 0.05 + 0.02 + 0.02 + 0.02)
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Frame(steps[i].seconds);
    EXPECT_EQ(text->text(), steps[i].shown) << "frame " << i + 1;
  }
  // Ten frames have run, but the queue stays at its limit of five.
  EXPECT_EQ(counter->QueuedFrames(), 5);
}

TEST_F(SdkFpsCounter, FramesOfNoDurationNeverDivide) {
  // The total time is 0, so there is no rate to work out and the label stays empty.
  Frame(0.f);
  Frame(0.f);
  EXPECT_EQ(text->text(), "") << "no rate yet";
  // 3 / 0.5 = 6. As nothing has been shown so far, the counter does not wait for the next third
  // frame.
  Frame(0.5f);
  EXPECT_EQ(text->text(), "6") << "3 frames over half a second, shown at once";
  // Three frames later the last five are 0, 0.5, 4, 4 and 4 seconds: 5 / 12.5 = 0.4, which rounds
  // to 0 and clears the label.
  Frame(4.f);
  Frame(4.f);
  Frame(4.f);
  EXPECT_EQ(text->text(), "") << "below half a frame per second shows nothing";
}

}  // namespace
}  // namespace SdkDebugTest

// The canvas controls: where a rectangle's pivot lies on the screen, how many
// lines a label takes, whole-number sliders and dropdown choices.
#include <gtest/gtest.h>

#include "engine/player.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace {

using Engine::Vector2;
using namespace Engine::UI;

// The fixture's name hides the component of the same name inside its tests, so the component is
// written out as Engine::UI::Canvas where it is meant.
class Canvas : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& settings = Engine::Player::Current().settings();
    settings.screenWidth = 1000;
    settings.screenHeight = 2000;
    root = Engine::SceneObject::Create("Canvas");
    canvas = root->AddComponent<Engine::UI::Canvas>();
    root->AddComponent<RectTransform>();
  }
  // Hangs a new rectangle under `parent`. Its anchoredPosition is left as created, so a test that
  // wants an offset sets it afterwards.
  RectTransform* Child(Engine::SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                       Vector2 pivot = {0.5f, 0.5f}) {
    Engine::SceneObject* object = Engine::SceneObject::Create("Rect");
    object->transform()->SetParent(parent->transform(), false);
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = size;
    rect->pivot = pivot;
    return rect;
  }
  Engine::SceneObject* root = nullptr;
  Engine::UI::Canvas* canvas = nullptr;
};

TEST_F(Canvas, APivotsScreenPlaceFollowsAnchorsAndScale) {
  // A top bar across the screen, 200 units high, and a box at its right end.
  RectTransform* bar = Child(root, {0.f, 1.f}, {1.f, 1.f}, {0.f, 200.f}, {0.5f, 1.f});
  // The bar is 1000 wide and hangs from y = 2000 down to 1800. The box's anchor is the bar's lower
  // right corner, (1000, 1800), and the offset (-10, 20) puts its pivot at (990, 1820).
  RectTransform* box = Child(bar->gameObject(), {1.f, 0.f}, {1.f, 0.f}, {50.f, 50.f}, {1.f, 0.f});
  box->anchoredPosition = Vector2(-10.f, 20.f);
  EXPECT_EQ(bar->position(), Vector2(500.f, 2000.f));
  EXPECT_EQ(box->position(), Vector2(990.f, 1820.f));

  // The bar is now 400 pixels high and its lower edge is at 1600, so the box lands at (1000 - 20,
  // 1600 + 40).
  canvas->scaleFactor = 2.f;  // the canvas is 500 x 1000 units: offsets count twice
  EXPECT_EQ(bar->position(), Vector2(500.f, 2000.f));
  EXPECT_EQ(box->position(), Vector2(980.f, 1640.f));

  // SetPosition takes screen pixels and stores canvas units: the move from (980, 1640) to (100,
  // 100) is (-880, -1540) pixels, or (-440, -770) units at scale 2.
  box->SetPosition(Vector2(100.f, 100.f));
  EXPECT_EQ(box->position(), Vector2(100.f, 100.f));
  EXPECT_EQ(box->anchoredPosition, Vector2(-10.f - 440.f, 20.f - 770.f));
  auto* own = root->GetComponent<RectTransform>();
  own->SetPosition(Vector2(3.f, 3.f));
  EXPECT_EQ(own->position(), Vector2(500.f, 1000.f)) << "the canvas stays over the screen";
}

TEST_F(Canvas, ALabelWrapsAtItsRectangle) {
  RectTransform* rect = Child(root, {0.f, 0.f}, {0.f, 0.f}, {150.f, 40.f});
  auto* text = rect->gameObject()->AddComponent<Text>();
  text->fontSize = 20;  // 10 pixels per character
  struct Case {
    std::string text;
    int lines;
  };
  // A line of 150 pixels holds 15 characters, so 31 need 15 + 15 + 1. Tags take no room, an empty
  // text still has one line, and each trailing newline opens another: 16 characters give two lines
  // and the two newlines make it four.
  for (const Case& c : {Case{"", 1}, Case{std::string(15, 'a'), 1}, Case{std::string(16, 'a'), 2},
                        Case{std::string(31, 'a'), 3}, Case{"one\ntwo", 2}, Case{"<b>" + std::string(15, 'a') + "</b>", 1},
                        Case{std::string(16, 'a') + "\n\n", 4}}) {
    text->SetText(c.text);
    EXPECT_EQ(text->lineCount(), c.lines) << c.text;
  }
  rect->sizeDelta = Vector2(0.f, 40.f);
  text->SetText(std::string(500, 'a'));
  EXPECT_EQ(text->lineCount(), 1) << "no width: no wrapping";
}

TEST(CanvasSlider, WholeNumbersRoundHalvesToEven) {
  Engine::SceneObject* object = Engine::SceneObject::Create("Slider");
  auto* slider = object->AddComponent<Slider>();
  slider->SetMaxValue(10.f);
  std::vector<float> heard;
  slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
  slider->SetValue(2.6f);
  slider->SetWholeNumbers(true);
  EXPECT_EQ(slider->value(), 3.f);
  slider->SetValue(2.5f);
  EXPECT_EQ(slider->value(), 2.f);
  slider->SetValue(3.5f);
  EXPECT_EQ(slider->value(), 4.f);
  // Rounds to 4, the value already held, so no event follows the one from 3.5. Switching to whole
  // numbers did raise one, for 2.6 becoming 3.
  slider->SetValue(4.4f);
  EXPECT_EQ(heard, (std::vector<float>{2.6f, 3.f, 2.f, 4.f}));
}

TEST(CanvasDropdown, TheChoiceStaysAmongTheOptions) {
  Engine::SceneObject* object = Engine::SceneObject::Create("Dropdown");
  auto* dropdown = object->AddComponent<Dropdown>();
  std::vector<int> heard;
  dropdown->onValueChanged.Add([&](int v) { heard.push_back(v); });
  dropdown->SetValue(3);
  EXPECT_EQ(dropdown->value(), 0) << "no options: nothing to choose";
  dropdown->AddOptions({"a", "b", "c"});
  // A choice out of range moves to the nearest end: 7 becomes 2, the last of three, and -2 becomes
  // 0. The earlier SetValue(3) without options raised no event, so these two are all that is
  // heard.
  dropdown->SetValue(7);
  dropdown->SetValue(-2);
  EXPECT_EQ(heard, (std::vector<int>{2, 0}));
  dropdown->SetValueWithoutNotify(1);
  EXPECT_EQ(dropdown->captionText(), "b");
  dropdown->ClearOptions();
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(dropdown->captionText(), "");
}

}  // namespace

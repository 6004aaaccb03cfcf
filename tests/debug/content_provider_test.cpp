/*
 * Tests the content an options tab builds and the floating widgets that go with the debug panel.
 * BuildWith stores a test's build function in a provider on a new scene object; the panel's
 * start-up runs it through PopulateContent before BuildWith returns, so elements captured inside
 * can be checked straight after. Later steps drive those elements with clicks, pointer events and
 * whole frames. Positions and sizes settle only with a layout, so frames or a Layout call come
 * before they are read or pressed.
 */
#include <gtest/gtest.h>

#include "debug/options_provider.hpp"
#include "debug/widgets.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"
#include "tests/debug/panel_fixture.hpp"

namespace DebugTests {

// A tab that builds what a test asks for.
class BuildingProvider final : public D::OptionsProvider {
  ENGINE_OBJECT(BuildingProvider, D::OptionsProvider)
 public:
  std::function<void(BuildingProvider&)> build;
  void PopulateContent() override {
    // An empty function is allowed and leaves the tab without content of its own; the open panel
    // widget test passes {} for that.
    if (build) build(*this);
  }
};
ENGINE_REGISTER(BuildingProvider, "DebugTests.BuildingProvider", "DebugTests")

namespace {

using D::GroupOptions;
using D::StyleClasses;

class ProviderTest : public PanelFixture {
 protected:
  // The function is moved into the component right after it is added, which is early enough
  // because PopulateContent runs later in the same build. Tests capture their locals by reference,
  // so the function and the callbacks it registers may run only while the test body does.
  BuildingProvider* BuildWith(std::function<void(BuildingProvider&)> build, bool hideAtStart = false) {
    BuildingProvider* provider = nullptr;
    Build(
        [&](Engine::SceneObject& o) {
          provider = o.AddComponent<BuildingProvider>();
          provider->build = std::move(build);
        },
        hideAtStart);
    return provider;
  }
};

TEST_F(ProviderTest, GroupsNestAndCarryTheirClasses) {
  D::GroupElement *folded = nullptr, *row = nullptr;
  std::shared_ptr<UI::Button> inner, outer;
  // The capture has to exist before the build, because the surplus EndGroup logs its error while
  // the content is being populated.
  Engine::LogCapture log;
  auto* p = BuildWith([&](BuildingProvider& b) {
    // The false starts the group folded. The button that follows lands in this group and the
    // horizontal group opens inside it, so it takes two EndGroup calls to get back to the main
    // group.
    folded = b.BeginGroup(GroupOptions::Expandable, "A", false);
    inner = b.AddButton("in", nullptr);
    row = b.BeginGroup(GroupOptions::Horizontal | GroupOptions::Borderless);
    b.EndGroup();
    b.EndGroup();
    outer = b.AddButton("out", nullptr);
    // Only the main group is left here and it cannot be ended: the call returns null and logs an
    // error.
    EXPECT_EQ(b.EndGroup(), nullptr);
  });
  EXPECT_TRUE(log.Contains("EndGroup called more times than BeginGroup", Engine::LogLevel::Error));
  ASSERT_NE(folded, nullptr);
  // The title becomes part of the element name, Group plus A; the untitled row below is plain
  // Group.
  EXPECT_EQ(folded->name(), "GroupA");
  ASSERT_NE(folded->expander(), nullptr);
  EXPECT_EQ(folded->expander()->name(), "Expander");
  EXPECT_TRUE(folded->expander()->ClassListContains(StyleClasses::expander));
  EXPECT_EQ(folded->expander()->text(), "A");
  EXPECT_FALSE(folded->Expanded());
  // Controls go into the content container and not into the group element itself, so a parent
  // check has to name the container.
  EXPECT_EQ(inner->parent(), &folded->GroupContentContainer());
  EXPECT_EQ(folded->GroupContentContainer().name(), "ContentContainer");

  EXPECT_EQ(row->name(), "Group");
  EXPECT_TRUE(row->ClassListContains(StyleClasses::group));
  // The two flags act in different places: Borderless marks the group element, Horizontal marks
  // its content container.
  EXPECT_TRUE(row->ClassListContains(StyleClasses::borderless));
  EXPECT_TRUE(row->ClassListContains(StyleClasses::noTitle));
  EXPECT_TRUE(row->GroupContentContainer().ClassListContains(StyleClasses::horizontalGroup));
  EXPECT_EQ(outer->parent(), &p->MainGroupElement()->GroupContentContainer());
  EXPECT_TRUE(outer->ClassListContains(StyleClasses::button));
  EXPECT_TRUE(p->MainGroupElement()->ClassListContains(StyleClasses::mainGroup));
  EXPECT_TRUE(p->MainGroupElement()->ClassListContains(StyleClasses::noTitle));
}

TEST_F(ProviderTest, TitledGroupsAndScopes) {
  D::GroupElement* titled = nullptr;
  D::GroupElement* empty = nullptr;
  BuildWith([&](BuildingProvider& b) {
    {
      // The scope's destructor ends the group, so the brace has to close before the next
      // BeginGroup, or that group would nest inside this one.
      BuildingProvider::Group scope(b, GroupOptions::Vertical, "Title");
      titled = b.GetCurrentGroup();
    }
    empty = b.BeginGroup(GroupOptions::None, "");
    b.EndGroup();
    EXPECT_EQ(b.GetCurrentGroup(), b.MainGroupElement()) << "the scope closed its group";
  });
  ASSERT_NE(titled, nullptr);
  // The title label is the group's first child. The cast gives null for another element type, and
  // the assert then stops the test before the pointer is used.
  auto* title = dynamic_cast<UI::Label*>(titled->ElementAt(0));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->name(), "Label");
  EXPECT_EQ(title->text(), "Title");
  EXPECT_TRUE(title->ClassListContains(StyleClasses::groupTitle));
  EXPECT_FALSE(titled->ClassListContains(StyleClasses::noTitle));
  EXPECT_TRUE(titled->GroupContentContainer().ClassListContains(StyleClasses::verticalGroup));
  EXPECT_TRUE(empty->ClassListContains(StyleClasses::noTitle));
}

TEST_F(ProviderTest, ControlsKeepTheirDefaultsAndCallBack) {
  std::vector<bool> toggled;
  std::vector<int> picked;
  int presses = 0;
  // The choices function reads this by reference, so raising it later changes what the next read
  // returns without touching the control.
  std::size_t choiceCount = 2;
  std::shared_ptr<UI::Toggle> toggle;
  std::shared_ptr<UI::DropdownField> dropdown;
  std::shared_ptr<UI::RepeatButton> repeat;
  BuildWith([&](BuildingProvider& b) {
    toggle = b.AddToggle("t", true, [&](bool v) { toggled.push_back(v); });
    // The last argument is the starting index. Setting it must not reach the callback, hence the
    // check for an empty picked list below.
    dropdown = b.AddDropdown(
        "d", [&] { return std::vector<std::string>(choiceCount, "x"); }, [&](int i) { picked.push_back(i); }, 1);
    repeat = b.AddRepeatButton("r", [&] { ++presses; });
    auto space = b.AddFlexGrowSpace(0.1f);
    EXPECT_EQ(space->style().flexGrow, 0.1f);
  });
  EXPECT_TRUE(toggle->value());
  EXPECT_TRUE(toggled.empty()) << "the default value is set before the callback";
  toggle->SetValue(false);
  EXPECT_EQ(toggled, std::vector<bool>{false});
  EXPECT_TRUE(toggle->ClassListContains(StyleClasses::toggle));

  EXPECT_EQ(dropdown->index(), 1);
  EXPECT_TRUE(picked.empty());
  EXPECT_EQ(dropdown->choices.size(), 2u);
  // Index 4 exists only once the list is read again: the first read gave 2 choices and the press
  // gives 5, so the press comes before SetIndex.
  choiceCount = 5;
  UI::PointerEvent press;
  dropdown->pointerDown.Raise(press);
  EXPECT_EQ(dropdown->choices.size(), 5u) << "choices are read again on a press";
  dropdown->SetIndex(4);
  EXPECT_EQ(picked, std::vector<int>{4});

  EXPECT_EQ(repeat->delay(), 500);
  EXPECT_EQ(repeat->interval(), 100);
  // Held for a second of real time: at 0.5 s, then every 0.1 s.
  Frame();
  // Read after a frame, when layout has placed the button; one unit in from the corner is then
  // inside it.
  const Engine::Rect at = repeat->worldBound();
  document->panel().PointerDown(Engine::Vector2(at.x + 1.f, at.y + 1.f));
  for (int i = 0; i < 60; ++i) Frame();
  // Presses fall at 0.5, 0.6, 0.7, 0.8, 0.9 and 1.0 s, which makes six in 60 frames.
  EXPECT_EQ(presses, 6);
  document->panel().PointerUp(Engine::Vector2(at.x + 1.f, at.y + 1.f));
  // Half a second more would add about five presses if the repeat went on after the release.
  Frames(30);
  EXPECT_EQ(presses, 6);
}

TEST_F(ProviderTest, LabelAutoFitFitsTheWidth) {
  // Hides the fixture's member of the same name. This test does not call Build, so the local panel
  // is the only one laid out.
  UI::Panel panel;  // "abcde" measures 50 x 20 at a font size of 20
  auto shared = std::make_shared<D::LabelAutoFit>();
  shared->SetText("abcde");
  shared->style().width = UI::Length::Px(100.f);
  shared->style().height = UI::Length::Px(30.f);
  shared->style().fontSize = 20.f;
  shared->style().position = UI::Position::Absolute;
  panel.visualTree().Add(shared);
  panel.Layout();
  // 20 x 100 / 50 = 40, limited by the height.
  EXPECT_EQ(shared->style().fontSize.value_or(0.f), 30.f);
  EXPECT_EQ(*shared->style().width, UI::Length::Px(100.f)) << "the inline width comes back";

  // Scaling to a width of 0 would take the font size down to 0, so such a label keeps the 20 it
  // was given.
  auto zero = std::make_shared<D::LabelAutoFit>();
  zero->style().width = UI::Length::Px(0.f);
  zero->style().fontSize = 20.f;
  panel.visualTree().Add(zero);
  panel.Layout();
  EXPECT_EQ(zero->style().fontSize.value_or(0.f), 20.f) << "a zero width is left alone";
}

TEST_F(ProviderTest, TheOpenPanelWidgetTogglesOnATapAndMovesOnADrag) {
  // Hidden: the open panel would take the touches above the widgets layer.
  auto* p = BuildWith({}, /*hideAtStart=*/true);
  panel->ToggleDrawing();
  Frame();
  auto* header = p->openWidgetHeaderButton();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->name(), "OptionsHeader-OpenPanelWidget");
  EXPECT_EQ(header->parent(), &panel->GetContentsHeader()->RightContainer()) << "the Options tab is selected";

  header->Click();
  EXPECT_TRUE(header->ClassListContains(StyleClasses::selected));
  auto* widget = p->openPanelWidget();
  ASSERT_EQ(widget->parent(), panel->WidgetsContent());
  widget->style().width = UI::Length::Px(100.f);
  widget->style().height = UI::Length::Px(100.f);
  Frames(2);
  // The screen is 1000 wide: the widget's 100 and a margin of 20 leave 880 for the left edge. The
  // widget's width enters into this, so it is set before the frames run.
  EXPECT_EQ(widget->style().left->value, 1000.f - 100.f - 20.f);
  EXPECT_EQ(widget->style().top->value, 20.f);
  panel->ToggleDrawing();
  Frame();

  UI::Panel& ui = document->panel();
  // The widget covers x 880 to 980 and y 20 to 120, so this point grabs it 20 to the right of its
  // corner and 30 below it.
  const Engine::Vector2 at(900.f, 50.f);
  ui.PointerDown(at);
  EXPECT_TRUE(widget->IsCaptured());
  EXPECT_EQ(widget->Q("RayZone")->style().display, UI::DisplayStyle::Flex);
  ui.PointerUp(at);
  EXPECT_TRUE(panel->IsEnabledPanel()) << "a tap toggles";
  EXPECT_EQ(widget->Q("RayZone")->style().display, UI::DisplayStyle::None);
  // The tap opened the panel, which has to be hidden again or it would take the next press.
  panel->ToggleDrawing();
  Frame();

  // A drag moves without toggling, and may leave the screen.
  ui.PointerDown(at);
  ui.PointerMove(Engine::Vector2(-500.f, 3000.f));
  ui.PointerUp(Engine::Vector2(-500.f, 3000.f));
  EXPECT_FALSE(panel->IsEnabledPanel()) << "a drag does not toggle";
  // The grab offset is kept: -500 - 20 = -520 here and 3000 - 30 = 2970 below, with no clamping to
  // the screen.
  EXPECT_EQ(widget->style().left->value, -500.f - (900.f - 880.f));
  EXPECT_EQ(widget->style().top->value, 3000.f - (50.f - 20.f));
  Frame();
  const Engine::Rect r = widget->worldBound();
  ui.PointerDown(Engine::Vector2(r.x + 5.f, r.y + 5.f));
  ui.PointerUp(Engine::Vector2(r.x + 5.f, r.y + 5.f));
  EXPECT_TRUE(panel->IsEnabledPanel()) << "the next tap toggles again";

  // Off and on again: back in the top-right corner.
  header->Click();
  EXPECT_EQ(widget->parent(), nullptr);
  EXPECT_FALSE(header->ClassListContains(StyleClasses::selected));
  header->Click();
  Frames(2);
  EXPECT_EQ(widget->style().left->value, 880.f);
}

TEST_F(ProviderTest, AnotherTabTakesTheHeaderButtonButLeavesTheWidget) {
  BuildingProvider* options = nullptr;
  CountingProvider* other = nullptr;
  Build([&](Engine::SceneObject& o) {
    options = o.AddComponent<BuildingProvider>();
    other = o.AddComponent<CountingProvider>();
    other->priority = 200;
  });
  // The click puts the widget into the panel's widgets layer, where a tab change does not reach
  // it; the header button is shown only while its own tab is selected.
  options->openWidgetHeaderButton()->Click();
  TabOf(other).Click();
  Frame();
  EXPECT_EQ(options->openWidgetHeaderButton()->parent(), nullptr);
  EXPECT_EQ(options->openPanelWidget()->parent(), panel->WidgetsContent());
  TabOf(options).Click();
  EXPECT_EQ(options->openWidgetHeaderButton()->parent(), &panel->GetContentsHeader()->RightContainer());
}

TEST_F(ProviderTest, PressingAWidgetBringsItToTheFront) {
  Build([](Engine::SceneObject&) {}, /*hideAtStart=*/true);
  auto a = std::make_shared<D::Widgets::DragableWidgetElement>();
  auto b = std::make_shared<D::Widgets::DragableWidgetElement>();
  for (auto* w : {a.get(), b.get()}) {
    w->style().width = UI::Length::Px(50.f);
    w->style().height = UI::Length::Px(50.f);
    w->style().left = UI::Length::Px(0.f);
    w->style().top = UI::Length::Px(0.f);
  }
  panel->WidgetsContent()->Add(a);
  panel->WidgetsContent()->Add(b);
  // Both widgets were at the origin with b on top. Moved to x 40, b no longer covers the point at
  // 10, so the press hits a alone.
  b->style().left = UI::Length::Px(40.f);
  document->Layout();
  document->panel().PointerDown(Engine::Vector2(10.f, 10.f));
  // Later children are drawn above earlier ones, so the front is the last index.
  EXPECT_EQ(panel->WidgetsContent()->ElementAt(1), a.get());
  document->panel().PointerUp(Engine::Vector2(10.f, 10.f));
}

TEST_F(ProviderTest, FrameRateWidgetsShowDashesUntilASample) {
  // These starting values count as no sample yet: -1 for the current rate, the largest int for the
  // minimum and 0 for the maximum and the average.
  Tarnwick::MVVM::Runtime::LocalProperty<int> fps{-1}, min{2147483647}, max{0}, avg{0};
  Build();
  auto extended = std::make_shared<D::Widgets::ExtendedFPSWidget>(fps, min, max, avg);
  panel->WidgetsContent()->Add(extended);
  for (const char* name : {"FPS", "MinFPS", "MaxFPS", "AvgFPS"})
    EXPECT_EQ(extended->Q<UI::Label>(name)->text(), "---") << name;
  EXPECT_EQ(extended->Q("AdditionalContent")->childCount(), 3u);
  EXPECT_EQ(extended->Q<UI::Label>("ExtendedTitle")->text(), "min: ");
  EXPECT_EQ(extended->style().top->value, 20.f);
  fps.SetValue(58);
  min.SetValue(50);
  EXPECT_EQ(extended->Q<UI::Label>("FPS")->text(), "58");
  EXPECT_EQ(extended->Q<UI::Label>("MinFPS")->text(), "50");
  extended->RemoveFromHierarchy();
  fps.SetValue(10);
  EXPECT_EQ(extended->Q<UI::Label>("FPS")->text(), "58") << "a widget off screen does not follow";

  auto minimal = std::make_shared<D::Widgets::MinimalisticFPSWidget>(fps);
  // The property changed to 10 before this widget was added, so the label takes the current value
  // on entering the hierarchy and does not wait for the next change.
  panel->WidgetsContent()->Add(minimal);
  EXPECT_EQ(minimal->Q<UI::Label>("FPS")->text(), "10");
  EXPECT_EQ(minimal->ElementAt(0)->name(), "RayZone");
  minimal->RemoveFromHierarchy();  // before the properties go
}

}  // namespace
}  // namespace DebugTests

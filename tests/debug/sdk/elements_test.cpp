// The element factory of the SDK debug menu: sections found or made per
// leaf, each element's set-up order, state updates every frame or on
// request, sliders, infos that size themselves, and folding sections.
#include <gtest/gtest.h>

#include <limits>

#include "debug/sdk/elements.hpp"
#include "engine/log.hpp"
#include "tests/debug/sdk/support.hpp"

namespace SdkDebugTest {
namespace {

using namespace Sdk::DebugElements;
using Base::SliderSetup;
using Strings = std::vector<std::string>;

// Used for two different parameters of the Create calls: first whether the element updates itself
// every frame, then whether it is active. Their position in the call decides which one is meant.
const auto Always = [] { return true; };
const auto Never = [] { return false; };

class SdkDebugElements : public MenuFixture {
 protected:
  // Shown, on the Application page, so elements there run their frames.
  void SetUp() override {
    MenuFixture::SetUp();
    Menu().SetDebugActive(true);
    Menu().OpenTab("Application");
  }
};

// Three calls name "Game" but only the first makes the section; the later ones find it. "Fourth"
// therefore lands behind "Second", although "Other" was made in between.
TEST_F(SdkDebugElements, ElementsGoToTheirSectionInCreationOrder) {
  Menu().CreateButton("Application", "Game", "First", {}, {}, [] {});
  Menu().CreateInfo("Application", "Game", "Second", "text");
  Menu().CreateStatus("Application", "Other", "Third", true, {}, {});
  Menu().CreateInfo("Application", "Game", "Fourth", "text");

  Strings sections;
  for (Engine::Transform* child : Page("Application")->_contentParent->transform()->children())
    sections.push_back(std::string(child->gameObject()->GetComponent<ContentSection>()->Label()));
  EXPECT_EQ(sections, (Strings{"Game", "Other"}));

  Strings game;
  // Walks the children in transform order and takes the label from whichever component each one
  // carries, so buttons and infos are compared in one sequence.
  for (Engine::Transform* child : Section("Application", "Game")->Container()->transform()->children()) {
    auto* g = child->gameObject();
    if (auto* b = g->GetComponent<DebugButton>()) game.push_back(b->_label->text());
    if (auto* i = g->GetComponent<DebugInfo>()) game.push_back(i->_labelField->text());
  }
  EXPECT_EQ(game, (Strings{"First", "Second", "Fourth"}));
  EXPECT_EQ(Elements<DebugStatus>("Application", "Other").size(), 1u);
  EXPECT_EQ(Section("Modules", "Game"), nullptr) << "sections belong to one page";
}

TEST_F(SdkDebugElements, OnlyLeafTabsTakeElements) {
  Engine::LogCapture log;
  // Two inner tabs and one unknown name: all three get the same error, as only leaves have a page
  // to hold elements.
  for (const char* tab : {"Commands", "Base", "Nowhere"}) {
    Menu().CreateButton(tab, "Game", "Press", {}, {}, [] {});
    EXPECT_TRUE(log.Contains(std::string("Velmora:E: No menu data for tab ") + tab +
                             "! Please check DebugConfig configuration"))
        << tab;
  }
  Menu().UpdateTab("Configuration");
  EXPECT_TRUE(log.Contains("Velmora:E: No menu data for tab Configuration! Please check DebugConfig configuration"));
  std::size_t buttons = 0;
  // Counts over every page, so a button that was put on some other page after the error would
  // still be found.
  for (const auto& [label, page] : Menu().Builder()->Content())
    buttons += page->gameObject()->GetComponentsInChildren<DebugButton>(true).size();
  EXPECT_EQ(buttons, 0u);
}

TEST_F(SdkDebugElements, AButtonFollowsItsActivityAndRunsItsAction) {
  bool usable = false;
  int clicks = 0;
  // Never switches auto-update off; the second function is the activity. It reads usable by
  // reference, so changing the variable alone changes nothing until the activity is asked again.
  Menu().CreateButton("Application", "Game", "Press", Never, [&] { return usable; }, [&] { ++clicks; });
  DebugButton* button = Elements<DebugButton>("Application", "Game").at(0);
  EXPECT_EQ(button->_label->text(), "Press");
  EXPECT_FALSE(button->_button->Click()) << "the activity applies at creation";
  usable = true;
  Frames(2);
  EXPECT_FALSE(button->_button->Click()) << "no auto-update: the state waits for UpdateTab";
  Menu().UpdateTab("Application");
  EXPECT_TRUE(button->_button->Click());
  EXPECT_EQ(clicks, 1);
  button->Remove();
  // The button object is still used after Remove, so Remove may cut the action off but must not
  // free the object on the spot.
  button->_button->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(SdkDebugElements, StatusAndToggleTakeTheInitialValueAfterTheActivity) {
  // The activity applies first, then the initial value: it wins until the next update.
  Menu().CreateStatus("Application", "Game", "Status", false, Never, Always);
  std::vector<bool> heard;
  Menu().CreateToggle("Application", "Game", "Toggle", false, Never, Always, [&](bool on) { heard.push_back(on); });
  DebugStatus* status = Elements<DebugStatus>("Application", "Game").at(0);
  // A toggle is also a DebugStatus, so this lookup returns both elements in creation order. The
  // cast confirms that the second one is the toggle.
  auto* toggle = dynamic_cast<DebugToggle*>(Elements<DebugStatus>("Application", "Game").at(1));
  ASSERT_NE(toggle, nullptr);
  // Both were created with initial value false and an activity that returns true. Had the activity
  // been applied last, they would read "Active" here.
  for (DebugStatus* s : {status, static_cast<DebugStatus*>(toggle)}) {
    EXPECT_FALSE(s->IsActive);
    EXPECT_EQ(s->_value->text(), "Inactive");
    EXPECT_EQ(s->_image->color(), s->_offColor);
  }
  EXPECT_EQ(status->_label->text(), "Status");

  ASSERT_TRUE(toggle->_button->Click());
  EXPECT_TRUE(toggle->IsActive);
  EXPECT_EQ(toggle->_value->text(), "Active");
  EXPECT_EQ(toggle->_image->color(), (Engine::Color{0.f, 1.f, 0.f, 1.f}));
  toggle->_button->Click();
  // The action gets the state after the flip: false to true on the first click, back to false on
  // the second.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));

  // The activity returns true, so the update turns both on again. For the toggle this is a change
  // of state without a click, and the action must stay silent.
  Menu().UpdateTab("Application");
  EXPECT_TRUE(status->IsActive);
  EXPECT_TRUE(toggle->IsActive);
  EXPECT_TRUE(heard.size() == 2u) << "an update runs no toggle action";
}

TEST_F(SdkDebugElements, AnAutoUpdatedStatusFollowsItsActivityEveryFrame) {
  bool state = false;
  Menu().CreateStatus("Application", "Game", "Follows", false, Always, [&] { return state; });
  Menu().CreateStatus("Application", "Game", "Waits", false, Never, [&] { return state; });
  // Both elements share one state and differ only in auto-update, so any difference between them
  // comes from that flag.
  auto statuses = Elements<DebugStatus>("Application", "Game");
  state = true;
  Frames(1);
  EXPECT_TRUE(statuses[0]->IsActive);
  EXPECT_FALSE(statuses[1]->IsActive);
  state = false;
  Frames(1);
  EXPECT_FALSE(statuses[0]->IsActive);
  state = true;
  // Hidden before the frame runs, so the state that is now true cannot reach the first element.
  Menu().SetDebugActive(false);
  Frames(1);
  EXPECT_FALSE(statuses[0]->IsActive) << "a hidden element does not update";
  Menu().UpdateTab("Application");
  EXPECT_TRUE(statuses[1]->IsActive) << "UpdateTab reaches hidden elements";
}

// Start values are forced into the range: 15 becomes 10 in 0..10, and -9 becomes -5 in -5..5. With
// whole numbers on, 2.6 becomes 3, and NaN falls back to the minimum. The text has one decimal and
// rounds halves up, so 0.25 shows as "0.3".
TEST_F(SdkDebugElements, ASliderIsSetUpBeforeItHearsItsOwnAction) {
  struct Case {
    SliderSetup setup;
    float value;
    std::string text;
  };
  const std::vector<Case> cases = {
      {SliderSetup(0.f, 10.f, 7.f, true), 7.f, "7.0"},
      {SliderSetup(0.f, 10.f, 15.f), 10.f, "10.0"},
      {SliderSetup(-5.f, 5.f, -9.f, true), -5.f, "-5.0"},
      {SliderSetup(0.f, 10.f, 2.6f, false, true), 3.f, "3.0"},
      {SliderSetup(0.f, 1.f, 0.25f), 0.25f, "0.3"},
      {SliderSetup(2.f, 4.f, std::numeric_limits<float>::quiet_NaN(), true), 2.f, "2.0"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    std::vector<float> heard;
    // A section per case, so at(0) finds this case's slider and not the one from the round before.
    const std::string section = "Slider " + std::to_string(i);
    // The action refers to a vector that ends with this round. That holds because no frame runs in
    // the loop and earlier sliders are not touched again.
    Menu().CreateSlider("Application", section, "Level", c.setup, Never, Always,
                        [&heard](float v) { heard.push_back(v); });
    DebugSlider* slider = Elements<DebugSlider>("Application", section).at(0);
    EXPECT_FLOAT_EQ(slider->_slider->value(), c.value) << i;
    EXPECT_EQ(slider->_valueTextField->text(), c.text) << i;
    EXPECT_EQ(slider->_label->text(), "Level");
    EXPECT_TRUE(heard.empty()) << "the start value never reaches the element's action";
    // Going to the minimum first makes the step to the maximum a real change, even for the case
    // that already starts at its maximum. Otherwise heard could be empty when back() is called.
    slider->_slider->SetValue(c.setup.Min);
    slider->_slider->SetValue(c.setup.Max);
    EXPECT_EQ(heard.back(), c.setup.Max) << i;
  }
}

TEST_F(SdkDebugElements, ASliderShowsItsValueBeforeTheActionHearsIt) {
  std::string seen;
  Menu().CreateSlider("Application", "Game", "Speed", SliderSetup(0.f, 3.f, 1.f), Never, Always, {});
  DebugSlider* slider = Elements<DebugSlider>("Application", "Game").at(0);
  // Added after creation, so it runs behind the listener the element set up for itself. It reads
  // the text at the moment of the change: 2.25 must already show as "2.3", not the start value's
  // text.
  slider->_slider->onValueChanged.Add([&](float) { seen = slider->_valueTextField->text(); });
  slider->_slider->SetValue(2.25f);
  EXPECT_EQ(seen, "2.3");
}

TEST_F(SdkDebugElements, AnInactiveSliderHidesUntilTheTabUpdates) {
  bool usable = false;
  // Auto-update is on here, yet it can't bring the slider back: a false activity switches off the
  // object itself, and with it the frames in which it would ask again. Only UpdateTab, which also
  // reaches inactive elements, ends that state.
  Menu().CreateSlider("Application", "Game", "Volume", SliderSetup(0.f, 1.f, 0.5f), Always, [&] { return usable; }, {});
  DebugSlider* slider = Elements<DebugSlider>("Application", "Game").at(0);
  EXPECT_FALSE(slider->gameObject()->activeSelf());
  EXPECT_FALSE(slider->_slider->interactable);
  usable = true;
  Frames(2);
  EXPECT_FALSE(slider->gameObject()->activeSelf()) << "a hidden slider runs no frames";
  Menu().UpdateTab("Application");
  EXPECT_TRUE(slider->gameObject()->activeSelf());
  EXPECT_TRUE(slider->_slider->interactable);
}

TEST_F(SdkDebugElements, InfosTakeTheirTextAndSizeItToFit) {
  int version = 1;
  Menu().CreateInfo("Application", "Game", "Fixed", "short");
  // This form takes a function for the text. It is called once at creation, giving "v1", and again
  // each frame while auto-update is on.
  Menu().CreateInfo("Application", "Game", "Live", [&] { return "v" + std::to_string(version); }, Always);
  auto infos = Elements<DebugInfo>("Application", "Game");
  EXPECT_EQ(infos[0]->_infoField->text(), "short");
  EXPECT_EQ(infos[1]->_infoField->text(), "v1");
  version = 2;
  Frames(1);
  EXPECT_EQ(infos[1]->_infoField->text(), "v2");

  // 648 pixels wide at 15 pixels per character: 44 characters take two lines.
  infos[0]->DisplayInfo("Fixed", std::string(44, 'x'));
  EXPECT_FALSE(infos[0]->_infoField->resizeTextForBestFit) << "the fit waits a frame";
  Frames(1);
  EXPECT_TRUE(infos[0]->_infoField->resizeTextForBestFit);
  // 43 * 15 = 645 pixels fit on one line, so best fit must be switched off again and not just left
  // on from the longer text.
  infos[0]->DisplayInfo("Fixed", std::string(43, 'x'));
  Frames(1);
  EXPECT_FALSE(infos[0]->_infoField->resizeTextForBestFit);
  // Seven characters are far from filling the width; the line break alone makes two lines.
  infos[0]->DisplayInfo("Fixed", "one\ntwo");
  Frames(1);
  EXPECT_TRUE(infos[0]->_infoField->resizeTextForBestFit);
}

TEST_F(SdkDebugElements, DropdownsAndInputFieldsHearOnlyLaterChanges) {
  std::vector<int> picks;
  std::vector<std::string> texts;
  // The start index 1 is applied before the action is attached, so picks stays empty until the
  // first SetValue below.
  Menu().CreateDropdown("Application", "Game", "Level", {"Info", "Warning", "Error"}, 1,
                        [&](int i) { picks.push_back(i); });
  Menu().CreateInputField("Application", "Game", "User", "anna", [&](const std::string& t) { texts.push_back(t); });
  DebugDropdown* dropdown = Elements<DebugDropdown>("Application", "Game").at(0);
  DebugInputField* field = Elements<DebugInputField>("Application", "Game").at(0);
  EXPECT_EQ(dropdown->_label->text(), "Level");
  ASSERT_EQ(dropdown->_dropdown->options().size(), 3u) << "the template's options are replaced";
  EXPECT_EQ(dropdown->_dropdown->value(), 1);
  EXPECT_EQ(dropdown->_dropdown->captionText(), "Warning");
  EXPECT_EQ(field->_inputField->text(), "anna");
  EXPECT_TRUE(picks.empty());
  EXPECT_TRUE(texts.empty());
  dropdown->_dropdown->SetValue(2);
  dropdown->_dropdown->SetValue(9);  // past the options: the last one, already chosen
  field->_inputField->SetText("bob");
  // One entry for two calls: 9 is cut to index 2, which is the current value, so no change is
  // reported.
  EXPECT_EQ(picks, (std::vector<int>{2}));
  EXPECT_EQ(texts, (Strings{"bob"}));

  // With no options there is no last index to fall back on, so the start value 4 becomes 0.
  Menu().CreateDropdown("Application", "Other", "Empty", {}, 4, {});
  EXPECT_EQ(Elements<DebugDropdown>("Application", "Other").at(0)->_dropdown->value(), 0);
}

TEST_F(SdkDebugElements, SectionsFoldToAFixedHeight) {
  Menu().CreateInfo("Application", "Game", "Version", "1");
  ContentSection* section = Section("Application", "Game");
  Engine::UI::RectTransform* container = section->Container();
  auto* fitter = container->gameObject()->GetComponent<Engine::UI::ContentSizeFitter>();
  EXPECT_EQ(section->_foldSignField->text(), "-");
  EXPECT_TRUE(fitter->enabled());
  // A height unlike the folded one, so the checks below can tell whether it was replaced.
  container->sizeDelta.y = 640.f;
  // Marks are counted from here because creating the section may already have caused some.
  const int marks = container->layoutRebuildMarks();
  const int parentMarks = container->parentRect()->layoutRebuildMarks();

  ASSERT_TRUE(section->_foldButton->Click());
  EXPECT_TRUE(section->IsFolded());
  EXPECT_EQ(section->_foldSignField->text(), "+");
  EXPECT_FALSE(fitter->enabled());
  // Folding works in two steps: the click switches the fitter off and marks the container, then
  // the next frame sets the height and marks the parent. The fitter has to be off first, as it
  // would otherwise size the container to its content again.
  EXPECT_EQ(container->layoutRebuildMarks(), marks + 1);
  EXPECT_FLOAT_EQ(container->sizeDelta.y, 640.f) << "the height follows a frame later";
  Frames(1);
  EXPECT_FLOAT_EQ(container->sizeDelta.y, 100.f);
  EXPECT_EQ(container->parentRect()->layoutRebuildMarks(), parentMarks + 1);

  // Direct call, with the same effect as a click on the fold button.
  section->ToggleFold();
  EXPECT_EQ(section->_foldSignField->text(), "-");
  EXPECT_TRUE(fitter->enabled());
  Frames(1);
  EXPECT_FLOAT_EQ(container->sizeDelta.y, 100.f) << "unfolding leaves the size to the fitter";
}

TEST_F(SdkDebugElements, AHiddenSectionFoldsWhenShown) {
  Menu().CreateInfo("Application", "Game", "Version", "1");
  ContentSection* section = Section("Application", "Game");
  auto* fitter = section->Container()->gameObject()->GetComponent<Engine::UI::ContentSizeFitter>();
  Menu().SetDebugActive(false);
  // The request is kept while the section is hidden: the fitter is untouched now and goes off when
  // the menu is shown, without a second call.
  section->SetFolding(true);
  EXPECT_TRUE(fitter->enabled()) << "applied only while active";
  Menu().SetDebugActive(true);
  EXPECT_FALSE(fitter->enabled());
  EXPECT_EQ(section->_foldSignField->text(), "+");
  // The height still takes one frame after showing, just as it does after a click.
  Frames(1);
  EXPECT_FLOAT_EQ(section->Container()->sizeDelta.y, 100.f);
}

}  // namespace
}  // namespace SdkDebugTest

// Haptic presets behind the switch, and the localisation stand-in with
// named parameters and the language-change event.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "platform/haptics/haptics.hpp"
#include "platform/localization/localization.hpp"
#include "platform/localization/localize.hpp"
#include "platform/services/stand_in.hpp"

#if TW_ALLOC_COUNTER
#include "bench/alloc_counter.hpp"
#endif

using Platform::Haptics::HapticPreset;
using Platform::Services::CallRecord;

namespace {

// Reads the call record, filtered to Play, so switch changes leave no entry in this list.
std::vector<std::string> PlayedPresets() {
  std::vector<std::string> out;
  for (const auto& call : CallRecord::Calls("Haptics", "Play")) out.push_back(call.args["preset"]);
  return out;
}

TEST(Haptics, PresetsAreRecordedInOrderAndSilencedByTheSwitch) {
  EXPECT_EQ(static_cast<int>(HapticPreset::LightImpact), 4) << "the presets keep their order";
  EXPECT_EQ(static_cast<int>(HapticPreset::None), 9);
  EXPECT_TRUE(Platform::Haptics::HapticsEnabled()) << "on by default";

  Platform::Haptics::Play(HapticPreset::LightImpact);
  Platform::Haptics::Play(HapticPreset::None);
  Platform::Haptics::Play(HapticPreset::Failure);
  Platform::Haptics::SetHapticsEnabled(false);
  Platform::Haptics::Play(HapticPreset::HeavyImpact);
  // 42 lies outside the named presets. It is played while the switch is off, so this shows that it
  // leaves no record there, not what it does when haptics are on.
  Platform::Haptics::Play(static_cast<HapticPreset>(42));
  Platform::Haptics::SetHapticsEnabled(true);
  Platform::Haptics::Play(HapticPreset::Selection);

  // Of six plays three are recorded: None is dropped even with the switch on, and the two made
  // while it was off are dropped as well.
  EXPECT_EQ(PlayedPresets(), (std::vector<std::string>{"LightImpact", "Failure", "Selection"}));
  // The switch itself is recorded both times, also when it turns haptics off.
  EXPECT_EQ(CallRecord::Count("Haptics", "SetEnabled"), 2u);
}

// A hit or a death vibrates in a frame: the record takes the call without a
// heap allocation, and reads back like any other (also written to the file).
TEST(Haptics, AVibrationIsRecordedWithoutAllocating) {
  // Making the client may allocate, so one play comes before the count is taken; it is also entry
  // 0 of the record read below.
  Platform::Haptics::Play(HapticPreset::Selection);  // the stand-in made
#if TW_ALLOC_COUNTER
  const std::size_t before = Bench::ThreadAllocationCount();
  for (int i = 0; i < 50; ++i) Platform::Haptics::Play(i % 2 ? HapticPreset::HeavyImpact : HapticPreset::SoftImpact);
  EXPECT_EQ(Bench::ThreadAllocationCount() - before, 0u);
#else
  // Without the counter the same fifty plays still run, so the checks below hold in both builds.
  for (int i = 0; i < 50; ++i) Platform::Haptics::Play(i % 2 ? HapticPreset::HeavyImpact : HapticPreset::SoftImpact);
#endif
  const std::vector<std::string> played = PlayedPresets();
  // One play before the loop and fifty in it make 51. Index 1 is the loop's i = 0, even and so
  // SoftImpact; index 50 is i = 49, odd and so HeavyImpact.
  ASSERT_EQ(played.size(), 51u);
  EXPECT_EQ(played[1], "SoftImpact");
  EXPECT_EQ(played[50], "HeavyImpact");
  const auto calls = CallRecord::Calls("Haptics", "Play");
  EXPECT_EQ(calls.back().sequence, 51u);
  // Compared as a whole string, so the order of the keys is fixed along with the values. No frame
  // has run in this test, hence frame 0.
  EXPECT_EQ(calls.back().ToJson().dump(), R"({"seq":51,"frame":0,"thread":"main","client":"Haptics","method":"Play","args":{"preset":"HeavyImpact"}})");
}

TEST(Haptics, TheSwitchStartsAsTheAnswersSayAndPresetsAreAuthoredByName) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "haptics";
  std::filesystem::create_directories(folder / "platform");
  std::ofstream(folder / "platform" / "haptics.json") << R"({"enabled": false})";
  // The folder is set before haptics are first used in this test, so the switch takes its starting
  // value from the file.
  Engine::Content::SetFolder(folder);
  EXPECT_FALSE(Platform::Haptics::HapticsEnabled());
  Platform::Haptics::Play(HapticPreset::Success);
  EXPECT_TRUE(PlayedPresets().empty());

  const Engine::TypeInfo& type = Engine::TypeOf<HapticPreset>();
  ASSERT_EQ(type.fullName, "Platform.Haptics.HapticPreset");
  std::filesystem::remove_all(folder);
}

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Own folder per test: tests run in parallel processes.
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("localization-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_ / "platform");
    // Each term covers one case: Day has both languages, Win lacks German, and Odd holds a name
    // without a value and a brace that is never closed. English, the first language listed, is the
    // default.
    std::ofstream(folder_ / "platform" / "localization.json") << R"({
      "languages": ["English", "German"],
      "terms": {"Day": {"English": "Day {day} of {days}", "German": "Tag {day} von {days}"},
                "Win": {"English": "x{factor}!"},
                "Odd": {"English": "{unknown} {day"}}})";
    Engine::Content::SetFolder(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

TEST_F(LocalizationTest, ALabelShowsItsTermWithNamedParameters) {
  auto* object = Engine::SceneObject::Create("Caption");
  // Inactive until the term and the parameters are set, so activation alone has to produce the
  // first text.
  object->SetActive(false);
  auto* label = object->AddComponent<Engine::UI::Text>();
  auto* params = object->AddComponent<Platform::Localization::LocalizationParamsManager>();
  auto* localize = object->AddComponent<Platform::Localization::Localize>();
  localize->term = "Day";
  params->parameters = {{"day", "3"}};
  object->SetActive(true);
  EXPECT_EQ(label->text(), "Day 3 of {days}") << "a parameter without a value stays visible";

  // The label changes at once, with no frame run and no new SetTerm.
  params->SetParameterValue("days", "7");
  EXPECT_EQ(label->text(), "Day 3 of 7");
  // Parameters are filled in a single pass. Were the result read again, the inserted {days} would
  // turn into 7 and the label would show "Day 7 of 7".
  params->SetParameterValue("day", "{days}");
  EXPECT_EQ(label->text(), "Day {days} of 7") << "a value is not read as a parameter again";
  EXPECT_EQ(params->GetParameterValue("days"), "7");

  localize->SetTerm("Odd");
  EXPECT_EQ(label->text(), "{unknown} {day") << "unknown and unclosed names stay as written";
  localize->SetTerm("Missing");
  EXPECT_EQ(label->text(), "Missing") << "a term without a text shows the term";
}

TEST_F(LocalizationTest, ChangingTheLanguageRelocalisesEnabledLabelsOnly) {
  using Platform::Localization::LocalizationManager;
  int changes = 0;
  LocalizationManager::OnLocalizeEvent().Add([&] { ++changes; });

  auto* object = Engine::SceneObject::Create("Caption");
  auto* label = object->AddComponent<Engine::UI::Text>();
  auto* params = object->AddComponent<Platform::Localization::LocalizationParamsManager>();
  params->parameters = {{"day", "1"}, {"days", "7"}, {"factor", "2"}};
  auto* localize = object->AddComponent<Platform::Localization::Localize>();
  // The object is active from the start and the parameters were assigned directly, so it is
  // SetTerm that puts the text on the label.
  localize->SetTerm("Day");
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");

  LocalizationManager::SetCurrentLanguage("German");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(label->text(), "Tag 1 von 7");
  localize->SetTerm("Win");
  EXPECT_EQ(label->text(), "x2!") << "the default language's text when German has none";

  // The term is changed while the component is disabled, so a label that still followed the
  // language would now read "Day 1 of 7" instead of keeping "x2!".
  localize->SetEnabled(false);
  localize->term = "Day";
  LocalizationManager::SetCurrentLanguage("English");
  EXPECT_EQ(label->text(), "x2!") << "a disabled label is not relocalised";
  // Klingon is not among the listed languages, so English stays current and setting English again
  // is no change either. The two events counted are the earlier switches to German and back.
  LocalizationManager::SetCurrentLanguage("Klingon");
  LocalizationManager::SetCurrentLanguage("English");
  EXPECT_EQ(changes, 2) << "an unknown or unchanged language raises nothing";
}

}  // namespace

#include "platform/browser/url_opener.hpp"

namespace {

TEST(OpenUrl, OnlyWebAndStoreLinksReachTheBrowser) {
  struct Case {
    const char* url;
    bool opened;
  };
  // The scheme decides, and its letter case does not matter. A web scheme with nothing after it,
  // an empty text and a link holding a line break are refused as well.
  const Case cases[] = {{"https://play.example.com/store/apps/details?id=game", true},
                        {"HTTP://example.com", true},
                        {"market://details?id=game", true},
                        {"file:///data/data/game/saves", false},
                        {"javascript:alert(1)", false},
                        {"https://", false},
                        {"", false},
                        {"https://example.com/\nInjected", false}};
  std::size_t expected = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(Platform::Browser::OpenURL(c.url), c.opened) << c.url;
    if (c.opened) ++expected;
  }
  // Refused links leave no record, so three of the eight cases appear. The size is asserted first
  // because calls[0] must exist for the line after it.
  const auto calls = CallRecord::Calls("Browser", "OpenURL");
  ASSERT_EQ(calls.size(), expected);
  EXPECT_EQ(calls[0].args["url"], cases[0].url);
}

TEST_F(LocalizationTest, ARememberedLanguageIsCurrentAfterARestart) {
  using Platform::Localization::LocalizationManager;
  // Replaces the file from SetUp before the manager is used in this test. The codes come back in
  // the order of the languages, with an empty text holding the place of Klingon's number 7.
  std::ofstream(folder_ / "platform" / "localization.json", std::ios::trunc) << R"({
      "languages": ["English", "German", "Klingon"],
      "codes": {"English": "en", "German": "de", "Klingon": 7}})";
  EXPECT_EQ(LocalizationManager::LanguageCodes(), (std::vector<std::string>{"en", "de", ""}))
      << "a code that is no text is none";
  // Without the second argument the choice lasts only until Reset, which here plays the part of a
  // restart.
  LocalizationManager::SetCurrentLanguage("German");
  LocalizationManager::Reset();
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English") << "not remembered";

  LocalizationManager::SetCurrentLanguage("German", true);
  // Saved and then unloaded, so the language found after Reset has to come from the stored
  // preferences and not from values still in memory.
  Engine::PlayerPrefs::Save();
  Engine::PlayerPrefs::Unload();
  LocalizationManager::Reset();
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "German");

  // A remembered language the terms no longer list gives the default.
  std::ofstream(folder_ / "platform" / "localization.json", std::ios::trunc) << R"({"languages": ["English"]})";
  // Reset makes the manager read the rewritten file. German is still the remembered choice, but it
  // is not listed any more, so English is used.
  LocalizationManager::Reset();
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
  // A file without codes still gives one entry for each language, so both lists keep the same
  // length.
  EXPECT_EQ(LocalizationManager::LanguageCodes(), (std::vector<std::string>{""}));
}

}  // namespace

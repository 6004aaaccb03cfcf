/*
 * Checks the system information tab at three depths: the formatting of byte counts, the alignment
 * of titles and values in text lines, and the tab as built inside a panel. Entries pair a title
 * with a fixed or computed value; the provider groups them into categories whose labels take their
 * text from those entries. The last part needs a panel with a second provider, because the refresh
 * button sits in the header only while its own tab is open.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "debug/system_info_provider.hpp"
#include "engine/time.hpp"
#include "tests/debug/panel_fixture.hpp"

namespace DebugTests {
namespace {

using D::SystemInfoProvider;
using Entry = SystemInfoProvider::InfoEntry;

TEST(SystemInfo, ReadableBytes) {
  struct Case {
    std::int64_t bytes;
    const char* text;
  };
  // Units step by 1024 and show up to three decimals without trailing zeros: one TB plus one GB is
  // 1025 / 1024 = 1.001 TB. LLONG_MAX holds 8191 whole PB, and 8191 / 1024 is 7.999; dividing by
  // the full size of an EB would round to 8. LLONG_MIN cannot be negated in 64 bits, so it needs
  // care of its own.
  const Case cases[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1 KB"},
      {1536, "1.5 KB"},
      {-2048, "-2 KB"},
      {(15ll << 30) / 2, "7.5 GB"},
      {1ll << 20, "1 MB"},
      {(1ll << 40) + (1ll << 30), "1.001 TB"},
      {1ll << 50, "1 PB"},
      {LLONG_MAX, "7.999 EB"},
      {LLONG_MIN, "-8 EB"},  // no signed absolute value
  };
  for (const Case& c : cases) EXPECT_EQ(SystemInfoProvider::GetBytesReadable(c.bytes), c.text) << c.bytes;
}

TEST(SystemInfo, LinesAlignOnTheLongestTitleInUtf16Units) {
  // The longest title has 16 units and is followed by two spaces, so the others get 18 minus their
  // length: "CPU" gets 15 and "Broken" 12. The fifth title takes 6 bytes in UTF-8 but 3 UTF-16
  // units, so it is padded like "CPU"; counting bytes would give 12 spaces.
  const std::vector<std::shared_ptr<Entry>> entries = {
      Entry::Create("Operating System", std::string("Linux")),  // 16 units
      Entry::Create("CPU", std::int64_t{8}),
      Entry::Create("On", true),
      Entry::Create("Off", false),
      Entry::Create("\xC3\x97\xF0\x9F\x98\x80", std::string("v")),  // 1 + 2 units
      Entry::Create("Broken", [] () -> SystemInfoProvider::Value { throw std::logic_error("no"); }),
  };
  const auto lines = Entry::CollectFormatedInfos(entries);
  ASSERT_EQ(lines.size(), entries.size());
  EXPECT_EQ(lines[0].second, "<color=#BCBCBC>Operating System:</color>  Linux");
  EXPECT_EQ(lines[1].second, "<color=#BCBCBC>CPU:</color>" + std::string(15, ' ') + "8");
  EXPECT_EQ(lines[2].second, "<color=#BCBCBC>On:</color>" + std::string(16, ' ') + "\u2713");
  EXPECT_EQ(lines[3].second, "<color=#BCBCBC>Off:</color>" + std::string(15, ' ') + "\u00D7");
  EXPECT_EQ(lines[4].second, "<color=#BCBCBC>\xC3\x97\xF0\x9F\x98\x80:</color>" + std::string(15, ' ') + "v");
  // A value that throws is turned into text on its own line, so the other entries still come out.
  EXPECT_EQ(lines[5].second, "<color=#BCBCBC>Broken:</color>" + std::string(12, ' ') + "InfoEntry error (std::logic_error)");
  // Each line carries a pointer to its entry, which ties the text back to where it came from.
  EXPECT_EQ(lines[1].first, entries[1].get());
}

class SystemTab : public PanelFixture {};

TEST_F(SystemTab, CategoriesLiveValuesAndTheRefreshButton) {
  SystemInfoProvider* info = nullptr;
  CountingProvider* other = nullptr;
  Build([&](Engine::SceneObject& o) {
    info = o.AddComponent<SystemInfoProvider>();
    other = o.AddComponent<CountingProvider>();
    other->priority = 100;
  });
  const auto& categories = info->categories();
  // A lower bound and not an exact number, so further categories do not break the test.
  ASSERT_GE(categories.size(), 7u);
  for (std::size_t i = 0; i < categories.size(); ++i) {
    auto& c = *categories[i];
    EXPECT_EQ(c.name(), "SystemInfo-Group");
    EXPECT_TRUE(c.ClassListContains(D::StyleClasses::systemInfoGroup));
    EXPECT_EQ(c.ElementAt(0)->name(), "Title");
    EXPECT_TRUE(c.ElementAt(1)->ClassListContains(D::StyleClasses::horizontalSplitLine));
    const bool last = i + 1 == categories.size();
    // A spacer closes each category except the last.
    EXPECT_EQ(c.ElementAt(c.childCount() - 1)->name() == "Space", !last) << i;
  }
  EXPECT_EQ(static_cast<UI::Label*>(categories[0]->ElementAt(0))->text(), "System");

  // Resolution is live.
  auto lineOf = [&](const std::string& title) {
    // Finds a line by its entry's title and reads the text now on its label; an unknown title
    // gives an empty string.
    for (auto& c : categories)
      for (auto& d : c->elements())
        if (d.Entry->Title == title) return d.Label->text();
    return std::string();
  };
  EXPECT_NE(lineOf("Resolution").find("1000x2000"), std::string::npos);
  EXPECT_NE(lineOf("Loaded Scenes"), "x");

  // The button is looked for in the panel header only after a frame has run.
  Frame();
  ASSERT_NE(info->refreshButton(), nullptr);
  EXPECT_EQ(info->refreshButton()->name(), "SystemInfo-Refresh");
  EXPECT_EQ(info->refreshButton()->parent(), &panel->GetContentsHeader()->RightContainer());
  // The new width has to reach the label through the refresh click below, while the height keeps
  // its value.
  Engine::Player::Current().settings().screenWidth = 800;
  const std::string playTime = lineOf("Play Time");
  // Lets time pass, so that the play time differs when the values are read again.
  Frames(3);
  info->refreshButton()->Click();
  EXPECT_NE(lineOf("Resolution").find("800x2000"), std::string::npos);
  EXPECT_NE(lineOf("Play Time"), playTime);

  TabOf(other).Click();
  Frame();
  EXPECT_EQ(info->refreshButton()->parent(), nullptr) << "another tab takes the button out";
}

}  // namespace
}  // namespace DebugTests

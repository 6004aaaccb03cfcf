#include "framework/core/string_ext.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarnwick::Core::Runtime {
namespace {

TEST(StringExt, IsNullOrEmpty) {
  const std::string empty, text = "x";
  EXPECT_TRUE(StringExt::IsNullOrEmpty(nullptr));
  EXPECT_TRUE(StringExt::IsNullOrEmpty(&empty));
  EXPECT_FALSE(StringExt::IsNullOrEmpty(&text));
  EXPECT_TRUE(StringExt::IsNullOrEmpty(std::string_view()));
  EXPECT_FALSE(StringExt::IsNullOrEmpty("a"));
}

TEST(StringExt, Tags) {
  EXPECT_EQ(StringExt::Bold("x"), "<b>x</b>");
  EXPECT_EQ(StringExt::Italic("x"), "<i>x</i>");
  EXPECT_EQ(StringExt::Size("x", 24), "<size=24>x</size>");
  EXPECT_EQ(StringExt::Size("x", -3), "<size=-3>x</size>");
  EXPECT_EQ(StringExt::Color("x", "red"), "<color=red>x</color>");
  EXPECT_EQ(StringExt::Color("x", Engine::Color(1.f, 0.5f, 0.f, 0.2f)), "<color=#ff8000>x</color>");
  EXPECT_EQ(StringExt::Bold(StringExt::Italic("")), "<b><i></i></b>");
}

TEST(StringExt, NamedColours) {
  using Tag = std::string (*)(std::string_view);
  const std::vector<std::pair<Tag, std::string>> cases{
      {&StringExt::Green, "#00ff00"},   {&StringExt::Red, "#ff0000"},    {&StringExt::Blue, "#0000ff"},
      {&StringExt::Yellow, "#ffeb04"},  {&StringExt::Magenta, "#ff00ff"}, {&StringExt::Orange, "#ff8000"},
      {&StringExt::Cyan, "#00ffff"},
  };
  for (const auto& [tag, hex] : cases) EXPECT_EQ(tag("x"), "<color=" + hex + ">x</color>");
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime

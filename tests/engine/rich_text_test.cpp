/*
 * Checks how markup tags in log text become plain text or ANSI escapes, first by running a table
 * of strings through both converters, then by sending one warning through the log's terminal sink.
 * The second test points stderr at a pipe and then at a pseudo-terminal, so the same message takes
 * both paths. One capture lives through both writes and shows that the stored text is the raw one.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/log.hpp"
#include "engine/rich_text.hpp"

using namespace Engine;

namespace {

const std::string kReset = "\x1b[0m";
const std::string kBold = "\x1b[1m";
const std::string kItalic = "\x1b[3m";
const std::string kYellow = "\x1b[38;2;255;255;0m";

TEST(RichText, TagsAreStrippedOrRenderedAndOtherTextIsKept) {
  // A recognised style tag emits a reset followed by the codes of the styles still open, so
  // closing the colour inside bold gives reset, then bold. An unknown colour name still gives the
  // reset but no colour, and the size tag gives nothing.
  const struct {
    std::string text, stripped, ansi;
  } cases[] = {
      {"<b><color=yellow>level_manager</color></b>: loaded", "level_manager: loaded",
       kReset + kBold + kReset + kBold + kYellow + "level_manager" + kReset + kBold + kReset + ": loaded"},
      {"<i>a</i> <size=20>b</size>", "a b", kReset + kItalic + "a" + kReset + " b"},
      {"<color=#FF000080>red</color>", "red", kReset + "\x1b[38;2;255;0;0m" + "red" + kReset},
      {"<color=\"#00ff00\">x", "x", kReset + "\x1b[38;2;0;255;0m" + "x" + kReset},  // closed at the end
      {"<color=nosuch>x</color>", "x", kReset + "x" + kReset},
      {"<color=red><color=blue>in</color>out</color>", "inout",
       kReset + "\x1b[38;2;255;0;0m" + kReset + "\x1b[38;2;0;0;255m" + "in" + kReset + "\x1b[38;2;255;0;0m" + "out" + kReset},
      {"1 < 2 and <unknown> and <b", "1 < 2 and <unknown> and <b", "1 < 2 and <unknown> and <b"},
      {"</b>stray", "stray", kReset + "stray"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RichText::Strip(c.text), c.stripped) << c.text;
    EXPECT_EQ(RichText::ToAnsi(c.text), c.ansi) << c.text;
  }
}

// What the terminal sink writes for one log line when stderr is `fd`.
std::string TerminalLine(int fd, int readFrom, const std::string& message) {
  // Flushed before the swap so that text already buffered goes to the old stderr, and again before
  // the restore so that the line reaches fd.
  std::fflush(stderr);
  const int saved = ::dup(2);
  ::dup2(fd, 2);
  Log::SetTerminalEnabled(true);
  Log::SetTerminalLevel(LogLevel::Warning);
  Debug::LogWarning(message);
  std::fflush(stderr);
  Log::SetTerminalEnabled(false);
  ::dup2(saved, 2);
  ::close(saved);
  ::fcntl(readFrom, F_SETFL, ::fcntl(readFrom, F_GETFL) | O_NONBLOCK);  // nothing written never hangs
  char buffer[512];
  // With O_NONBLOCK an empty pipe returns -1, which becomes an empty string below.
  const ssize_t n = ::read(readFrom, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

TEST(RichText, TheConsoleRendersOnATerminalAndStripsElsewhereWhileCapturesKeepTheTags) {
  const std::string message = "<b><color=yellow>level_manager</color></b>: After level completed.";
  LogCapture capture;

  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  EXPECT_EQ(TerminalLine(pipeFds[1], pipeFds[0], message), "[Warning] level_manager: After level completed.\n");
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);

  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const std::string shown = TerminalLine(slave, master, message);
  ::close(master);
  ::close(slave);
  // Searched for parts, not compared whole, because a terminal may rewrite the newline.
  EXPECT_NE(shown.find(kBold + kYellow + "level_manager" + kReset), std::string::npos) << shown;
  EXPECT_EQ(shown.find("<b>"), std::string::npos) << shown;

  ASSERT_EQ(capture.entries().size(), 2u);
  EXPECT_EQ(capture.entries()[0].message, message) << "captured text keeps its tags";
}

}  // namespace

/*
 * Checks a calendar date-time value by sending civil fields through its constructor, its text form
 * and its field readers and comparing what comes back. Further cases feed the parser malformed
 * text, count days across a year's end, and replace the local clock's source and UTC offset so
 * that the current time is a known value.
 */
#include <gtest/gtest.h>

#include "engine/local_date_time.hpp"

namespace {

using Engine::LocalDateTime;

TEST(LocalDateTime, TextRoundTripsAndCalendarFieldsRead) {
  struct Case {
    int y, mo, d, h, mi, s;
    const char* text;
  };
  // The rows take in a leap day, the first and last supported-looking years, and a moment before
  // 1970, where a count from the Unix epoch is negative.
  const Case cases[] = {
      {2026, 12, 25, 21, 9, 59, "12/25/2026 21:09:59"},
      {2024, 2, 29, 0, 0, 0, "02/29/2024 00:00:00"},
      {1, 1, 1, 0, 0, 1, "01/01/0001 00:00:01"},
      {1969, 12, 31, 23, 59, 59, "12/31/1969 23:59:59"},
      {9999, 12, 31, 23, 59, 59, "12/31/9999 23:59:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto date = LocalDateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
    // An empty result has to end the test here, because the lines below dereference it.
    ASSERT_TRUE(date);
    EXPECT_EQ(date->ToText(), c.text);
    EXPECT_EQ(LocalDateTime::Parse(c.text), date);
    EXPECT_EQ(date->Year(), c.y);
    EXPECT_EQ(date->Month(), c.mo);
    EXPECT_EQ(date->Day(), c.d);
    EXPECT_EQ(date->Hour(), c.h);
    EXPECT_EQ(date->Minute(), c.mi);
    EXPECT_EQ(date->Second(), c.s);
  }
  EXPECT_EQ(LocalDateTime().ToText(), "01/01/0001 00:00:00");
  EXPECT_TRUE(LocalDateTime().IsZero());
}

TEST(LocalDateTime, ParseRefusesEverythingButTheOneForm) {
  for (const char* text : {"", "garbage", "2026-12-25 21:09:59", "12/25/2026 21:09", "13/01/2026 00:00:00",
                           "02/30/2026 00:00:00", "12/25/2026 24:00:00", "12/25/2026 21:09:60", "1a/25/2026 21:09:59",
                           "12/25/2026 21:09:59 ", "+1/25/2026 21:09:59", "12/25/0000 21:09:59"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(LocalDateTime::Parse(text));
  }
}

TEST(LocalDateTime, DaysCountOnDatesAndTheClockReadsWithItsOffset) {
  const auto late = *LocalDateTime::FromCivil(2026, 12, 31, 23, 59);
  const auto early = *LocalDateTime::FromCivil(2027, 1, 1, 0, 1);
  // The two times are two minutes apart but on neighbouring dates, so the difference is 1: the
  // time of day plays no part.
  EXPECT_EQ(early.DayNumber() - late.DayNumber(), 1);
  EXPECT_EQ(late.Date(), *LocalDateTime::FromCivil(2026, 12, 31));
  EXPECT_EQ(late.AddDays(1).Date(), early.Date());

  const auto instant = std::chrono::system_clock::time_point(std::chrono::seconds(1767225600));  // 2026-01-01 00:00 UTC
  Engine::LocalClock::SetSource([instant] { return instant; });
  // The offset is in seconds: five hours back from midnight UTC gives 19:00 on the day before.
  Engine::LocalClock::SetUtcOffset([](Engine::LocalClock::TimePoint) { return -5 * 3600L; });
  EXPECT_EQ(LocalDateTime::Now().ToText(), "12/31/2025 19:00:00");
  EXPECT_EQ(LocalDateTime::Now().ToTimePoint(), instant);
}

}  // namespace

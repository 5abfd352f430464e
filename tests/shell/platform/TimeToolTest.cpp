#include "shell/platform/TimeTool.h"

#include <gtest/gtest.h>

#include "support/TestEngine.h"

namespace orbix {
namespace {

TEST(TimeTool, FormatSecondsIntoPatterns) {
  struct Case {
    std::string (*format)(int, std::string_view);
    int seconds;
    std::string_view pattern;
    std::string_view expected;
  };
  const Case cases[] = {
      {&TimeTool::FormatSecondToHMS, 3725, "{0}:{1}:{2}", "01:02:05"},
      {&TimeTool::FormatSecondToHMS, 0, "{0}:{1}:{2}", "00:00:00"},
      {&TimeTool::FormatSecondToHMS, 360000, "{0}:{1}:{2}", "100:00:00"},  // hours not capped
      {&TimeTool::FormatSecondToDHM, 90061, "{0}d {1}h {2}m", "01d 01h 01m"},
      {&TimeTool::FormatSecondToDHM, 100 * 86400 + 59, "{0}/{1}/{2}", "100/00/00"},
      {&TimeTool::FormatSecondToHM, 7322, "{0}:{1}", "02:02"},
      {&TimeTool::FormatSecondToMMSS, 3725, "{0}:{1}", "62:05"},  // minutes not capped
      {&TimeTool::FormatSecondToMMSS, 65, "{1}s of {0}m", "05s of 01m"},
      {&TimeTool::FormatSecondToHMS, 3725, "{3}", "{3}"},  // a pattern that does not fit is kept
  };
  for (const Case& c : cases) EXPECT_EQ(c.format(c.seconds, c.pattern), c.expected) << c.pattern;
}

TEST(TimeTool, ConversionsFollowTheEngineClockAndItsZone) {
  testing::TestEngine engine;
  engine.Clock().SetUtcOffset(3600);
  engine.Clock().SetUtcMillis(1'700'000'000'500);
  EXPECT_EQ(TimeTool::GetUtcSecond(), 1'700'000'000u);

  // 1970-01-01 01:00:10 local is 10 s after the epoch in a UTC+1 zone.
  DateTime local = DateTime::FromCivil(1970, 1, 1, 1, 0, 10);
  EXPECT_EQ(TimeTool::GetUtcSecond(local), 10u);
  EXPECT_EQ(TimeTool::GetSecond(local), 3610u);
  EXPECT_EQ(TimeTool::GetUtcSecond(DateTime::FromCivil(1969, 12, 31)), 0u);
  EXPECT_EQ(TimeTool::GetDatetimeFromUtcsecond(10), local);
  EXPECT_EQ(TimeTool::UtcsecondToMDYHMS(10, "MM/dd/yyyy HH:mm:ss"), "01/01/1970 01:00:10");
  EXPECT_EQ(TimeTool::GetCurDate(), DateTime::FromCivil(2023, 11, 14, 0, 0, 0));
}

TEST(TimeTool, FormatDateTimeTokens) {
  DateTime dt = DateTime::FromCivil(2026, 3, 7, 15, 4, 9, 45);
  EXPECT_EQ(TimeTool::FormatDateTime(dt, "yyyy-MM-dd HH:mm:ss.fff"), "2026-03-07 15:04:09.045");
  EXPECT_EQ(TimeTool::FormatDateTime(dt, "M/d/yy h:m:s tt"), "3/7/26 3:4:9 PM");
  EXPECT_EQ(TimeTool::FormatDateTime(dt, "'day' d \\a\\t HH"), "day 7 at 15");
}

TEST(TimeTool, IsSameDayAndMonthDates) {
  EXPECT_TRUE(TimeTool::IsSameDay(DateTime::FromCivil(2026, 5, 1, 0, 0, 0), DateTime::FromCivil(2026, 5, 1, 23, 59)));
  EXPECT_FALSE(TimeTool::IsSameDay(DateTime::FromCivil(2026, 5, 1), DateTime::FromCivil(2025, 5, 1)));
  EXPECT_FALSE(TimeTool::IsSameDay(DateTime::FromCivil(2026, 5, 1, 23, 59), DateTime::FromCivil(2026, 5, 2)));

  std::vector<DateTime> dates;
  TimeTool::GetDateByMonth(dates, 2024, 2);
  ASSERT_EQ(dates.size(), 29u);  // leap year
  EXPECT_EQ(dates.back(), DateTime::FromCivil(2024, 2, 29));
}

}  // namespace
}  // namespace orbix

#pragma once
// TimeTool: time conversions and duration texts. "Now" is the engine's clock (tests and
// the driver move it); local time is that clock's zone. Any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"

namespace orbix {

class TimeTool {
 public:
  // Unix time: whole seconds since 1970-01-01 00:00 UTC.
  static uint32_t GetUtcSecond();
  // Whole seconds from 1970-01-01 00:00 UTC, read on the local clock, to the local
  // `dateTime`. 0 for earlier dates.
  static uint32_t GetUtcSecond(DateTime dateTime);
  // Whole seconds from 1970-01-01 00:00 to `dateTime`, no zone conversion. 0 for earlier.
  static uint32_t GetSecond(DateTime dateTime);
  // The local date and time of a Unix time.
  static DateTime GetDatetimeFromUtcsecond(uint32_t utcSeconds);
  // That local date written with a custom format (see FormatDateTime).
  static std::string UtcsecondToMDYHMS(uint32_t utcSecond, std::string_view format);
  static bool IsSameDay(DateTime dt1, DateTime dt2);

  // Split `second` into days / hours / minutes / seconds (86400, 3600, 60 per unit), the
  // largest unit of each form not capped; each part two digits at least; inserted largest
  // first into {0}, {1}, {2} of timeText. A pattern that does not fit is logged and
  // returned as it is.
  static std::string FormatSecondToDHM(int second, std::string_view timeText);
  static std::string FormatSecondToHM(int second, std::string_view timeText);
  static std::string FormatSecondToHMS(int second, std::string_view timeText);
  static std::string FormatSecondToMMSS(int second, std::string_view timeText);

  // Appends the midnight of every day of that month (month 1-12) to `dates`.
  static void GetDateByMonth(std::vector<DateTime>& dates, int year, int month);
  // Today's local midnight.
  static DateTime GetCurDate();

  // Custom date format: yyyy yy MM M dd d HH H hh h mm m ss s fff ff f tt; text in single
  // quotes and a character after a backslash are copied; any other character as it is.
  static std::string FormatDateTime(DateTime dateTime, std::string_view format);
};

}  // namespace orbix

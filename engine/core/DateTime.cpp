/*
 * Converts between a count of milliseconds since 1970 and calendar fields. FromCivil and Parse
 * build the count, and the getters split it again on each call, so no broken-down date is cached.
 * Every split goes through FloorDiv, which keeps dates before 1970 on the right day.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cstdio>

namespace orbix {
namespace {

constexpr int64_t kMillisPerDay = 86'400'000;

// Rounds toward negative infinity, where plain division rounds toward zero. For -1 ms the quotient
// is 0 with a remainder, so 1 is subtracted and the result is day -1, 31 December 1969.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::chrono::year_month_day CivilOf(int64_t millis) {
  return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{FloorDiv(millis, kMillisPerDay)}}};
}

// Stays within 0 to 86,399,999 even for negative input: -1 gives 86,399,999, which reads as
// 23:59:59.999.
int64_t MillisOfDay(int64_t millis) { return millis - FloorDiv(millis, kMillisPerDay) * kMillisPerDay; }

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  using namespace std::chrono;
  // Normalise the month first so that month 13 or 0 rolls into the next or previous year.
  int y = year + (month - 1 >= 0 ? (month - 1) / 12 : -((12 - month) / 12));
  int m = ((month - 1) % 12 + 12) % 12 + 1;
  sys_days first = sys_days{year_month_day{std::chrono::year{y}, std::chrono::month{unsigned(m)}, std::chrono::day{1}}};
  // Counting days from the first of the month lets day 0 or 32 roll over without building an
  // invalid date.
  int64_t days = first.time_since_epoch().count() + (day - 1);
  int64_t millis = days * kMillisPerDay + int64_t(hour) * 3'600'000 + int64_t(minute) * 60'000 +
                   int64_t(second) * 1000 + millisecond;
  return DateTime(millis);
}

int DateTime::Year() const { return int(CivilOf(_millis).year()); }
int DateTime::Month() const { return int(unsigned(CivilOf(_millis).month())); }
int DateTime::Day() const { return int(unsigned(CivilOf(_millis).day())); }

int DateTime::DayOfYear() const {
  using namespace std::chrono;
  auto ymd = CivilOf(_millis);
  sys_days jan1 = sys_days{ymd.year() / January / 1};
  return int((sys_days{ymd} - jan1).count()) + 1;
}

int DateTime::Hour() const { return int(MillisOfDay(_millis) / 3'600'000); }
int DateTime::Minute() const { return int(MillisOfDay(_millis) / 60'000 % 60); }
int DateTime::Second() const { return int(MillisOfDay(_millis) / 1000 % 60); }
int DateTime::Millisecond() const { return int(MillisOfDay(_millis) % 1000); }
DateTime DateTime::Date() const { return DateTime(_millis - MillisOfDay(_millis)); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan{MillisOfDay(_millis)}; }

std::string DateTime::ToString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(), Second());
  return buf;
}

std::string DateTime::ToDateString() const {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", Year(), Month(), Day());
  return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // sscanf needs a terminated string, which a string_view does not guarantee.
  std::string s(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
  char sep = 0;
  int n = std::sscanf(s.c_str(), "%d-%d-%d%c%d:%d:%d.%d", &y, &mo, &d, &sep, &h, &mi, &sec, &ms);
  // Three fields are a bare date and seven or eight include a full time; a time that stops early,
  // such as "2024-05-06 07:08", is rejected.
  if (n != 3 && n < 7) return std::nullopt;
  if (n >= 4 && sep != ' ' && sep != 'T') return std::nullopt;
  // Second 60 is let through for leap seconds, and FromCivil carries it into the next minute.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 60)
    return std::nullopt;
  if (n < 8) ms = 0;
  return FromCivil(y, mo, d, h, mi, sec, ms);
}

}  // namespace orbix

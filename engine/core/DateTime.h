#pragma once
// DateTime: a calendar date and time of day without a time zone (a wall-clock reading).
//
// The game reasons in local wall-clock time: "same day", "a whole day later", "the
// midnight that began that day". DateTime holds milliseconds since 1970-01-01 00:00:00 of
// that wall clock, so the default value is the "never set" date the status store uses.
// Which zone a value is in is the caller's knowledge; Clock turns the real time into one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbix {

// A signed span of time in milliseconds.
struct TimeSpan {
  int64_t millis = 0;

  static constexpr TimeSpan FromSeconds(double s) { return TimeSpan{int64_t(s * 1000.0)}; }
  static constexpr TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
  static constexpr TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
  static constexpr TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }

  constexpr double TotalSeconds() const { return double(millis) / 1000.0; }
  constexpr double TotalMinutes() const { return TotalSeconds() / 60.0; }
  constexpr double TotalHours() const { return TotalSeconds() / 3600.0; }
  constexpr double TotalDays() const { return TotalSeconds() / 86400.0; }
  // Whole days, truncated toward zero.
  constexpr int64_t Days() const { return millis / 86'400'000; }

  friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return {a.millis + b.millis}; }
  friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return {a.millis - b.millis}; }
  friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
};

class DateTime {
 public:
  constexpr DateTime() = default;
  static constexpr DateTime FromMillis(int64_t millis) { return DateTime(millis); }
  // Month 1-12, day 1-31. Out-of-range fields roll over like a calendar would.
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0);

  constexpr int64_t Millis() const { return _millis; }
  int Year() const;
  int Month() const;
  int Day() const;
  // 1 for 1 January.
  int DayOfYear() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  // The midnight that began this day.
  DateTime Date() const;
  TimeSpan TimeOfDay() const;

  // "yyyy-MM-dd HH:mm:ss", the form stored in files and the database.
  std::string ToString() const;
  // "yyyy-MM-dd".
  std::string ToDateString() const;
  // Reads "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-ddTHH:mm:ss[.fff]".
  static std::optional<DateTime> Parse(std::string_view text);

  friend constexpr DateTime operator+(DateTime d, TimeSpan s) { return DateTime(d._millis + s.millis); }
  friend constexpr DateTime operator-(DateTime d, TimeSpan s) { return DateTime(d._millis - s.millis); }
  friend constexpr TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan{a._millis - b._millis}; }
  friend constexpr auto operator<=>(DateTime, DateTime) = default;

 private:
  constexpr explicit DateTime(int64_t millis) : _millis(millis) {}
  int64_t _millis = 0;
};

}  // namespace orbix

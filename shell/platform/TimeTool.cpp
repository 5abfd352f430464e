#include "shell/platform/TimeTool.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

Clock& CurrentClock() {
  if (Engine* engine = Engine::TryGet()) return engine->GetClock();
  static SystemClock fallback;
  return fallback;
}

uint32_t WholeSeconds(int64_t millis) {
  if (millis <= 0) return 0;
  int64_t seconds = millis / 1000;
  return seconds > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(seconds);
}

// At least two digits, sign in front: what "{0:D2}" writes.
std::string TwoDigits(int64_t value) {
  return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}

template <typename... Parts>
std::string Insert(std::string_view timeText, const Parts&... parts) {
  try {
    return fmt::vformat(timeText, fmt::make_format_args(parts...));
  } catch (const fmt::format_error& e) {
    VantLog::StaticError("TimeTool", "time pattern \"{0}\" does not fit: {1}", std::string(timeText),
                         std::string(e.what()));
    return std::string(timeText);
  }
}

int DaysInMonth(int year, int month) {
  DateTime first = DateTime::FromCivil(year, month, 1);
  DateTime next = DateTime::FromCivil(year, month + 1, 1);
  return int((next - first).Days());
}

size_t RunLength(std::string_view format, size_t i) {
  size_t n = 1;
  while (i + n < format.size() && format[i + n] == format[i]) ++n;
  return n;
}

}  // namespace

uint32_t TimeTool::GetUtcSecond() { return WholeSeconds(CurrentClock().UtcMillis()); }

uint32_t TimeTool::GetUtcSecond(DateTime dateTime) {
  DateTime epochLocal = CurrentClock().ToLocal(0);
  return WholeSeconds((dateTime - epochLocal).millis);
}

uint32_t TimeTool::GetSecond(DateTime dateTime) { return WholeSeconds(dateTime.Millis()); }

DateTime TimeTool::GetDatetimeFromUtcsecond(uint32_t utcSeconds) {
  return CurrentClock().ToLocal(int64_t(utcSeconds) * 1000);
}

std::string TimeTool::UtcsecondToMDYHMS(uint32_t utcSecond, std::string_view format) {
  return FormatDateTime(GetDatetimeFromUtcsecond(utcSecond), format);
}

bool TimeTool::IsSameDay(DateTime dt1, DateTime dt2) {
  return dt1.Year() == dt2.Year() && dt1.DayOfYear() == dt2.DayOfYear();
}

std::string TimeTool::FormatSecondToDHM(int second, std::string_view timeText) {
  int64_t s = second;
  return Insert(timeText, TwoDigits(s / 86400), TwoDigits(s % 86400 / 3600), TwoDigits(s % 3600 / 60));
}

std::string TimeTool::FormatSecondToHM(int second, std::string_view timeText) {
  int64_t s = second;
  return Insert(timeText, TwoDigits(s / 3600), TwoDigits(s % 3600 / 60));
}

std::string TimeTool::FormatSecondToHMS(int second, std::string_view timeText) {
  int64_t s = second;
  return Insert(timeText, TwoDigits(s / 3600), TwoDigits(s % 3600 / 60), TwoDigits(s % 60));
}

std::string TimeTool::FormatSecondToMMSS(int second, std::string_view timeText) {
  int64_t s = second;
  return Insert(timeText, TwoDigits(s / 60), TwoDigits(s % 60));
}

void TimeTool::GetDateByMonth(std::vector<DateTime>& dates, int year, int month) {
  if (month < 1 || month > 12) return;
  int days = DaysInMonth(year, month);
  for (int day = 1; day <= days; ++day) dates.push_back(DateTime::FromCivil(year, month, day));
}

DateTime TimeTool::GetCurDate() { return CurrentClock().NowLocal().Date(); }

std::string TimeTool::FormatDateTime(DateTime dt, std::string_view format) {
  std::string out;
  for (size_t i = 0; i < format.size();) {
    char c = format[i];
    if (c == '\'') {
      size_t close = format.find('\'', i + 1);
      if (close == std::string_view::npos) close = format.size();
      out.append(format.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    if (c == '\\' && i + 1 < format.size()) {
      out += format[i + 1];
      i += 2;
      continue;
    }
    size_t n = RunLength(format, i);
    int hour12 = dt.Hour() % 12 == 0 ? 12 : dt.Hour() % 12;
    switch (c) {
      case 'y':
        out += n <= 2 ? fmt::format("{:0{}}", dt.Year() % 100, n) : fmt::format("{:0{}}", dt.Year(), n);
        break;
      case 'M': out += fmt::format("{:0{}}", dt.Month(), std::min<size_t>(n, 2)); break;
      case 'd': out += fmt::format("{:0{}}", dt.Day(), std::min<size_t>(n, 2)); break;
      case 'H': out += fmt::format("{:0{}}", dt.Hour(), std::min<size_t>(n, 2)); break;
      case 'h': out += fmt::format("{:0{}}", hour12, std::min<size_t>(n, 2)); break;
      case 'm': out += fmt::format("{:0{}}", dt.Minute(), std::min<size_t>(n, 2)); break;
      case 's': out += fmt::format("{:0{}}", dt.Second(), std::min<size_t>(n, 2)); break;
      case 'f': {
        std::string ms = fmt::format("{:03}", dt.Millisecond());
        out += ms.substr(0, std::min<size_t>(n, 3));
        break;
      }
      case 't': out += dt.Hour() < 12 ? (n == 1 ? "A" : "AM") : (n == 1 ? "P" : "PM"); break;
      default: out.append(format.substr(i, n)); break;
    }
    i += n;
  }
  return out;
}

}  // namespace orbix

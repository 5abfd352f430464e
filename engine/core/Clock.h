#pragma once
// Clock: where wall-clock and calendar time come from.
//
// Engine time only moves with Engine::Step; the calendar (days, launch dates, install
// dates) comes from a Clock so tests and the automation driver can move days forward.
// SystemClock reads the machine; ManualClock is set and advanced by hand. Both are
// thread-safe to read.

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/DateTime.h"

namespace orbix {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since 1970-01-01 00:00 UTC.
  virtual int64_t UtcMillis() const = 0;
  // Offset of local time from UTC at the given instant, in seconds.
  virtual int32_t UtcOffsetSeconds(int64_t utcMillis) const = 0;

  DateTime NowUtc() const { return DateTime::FromMillis(UtcMillis()); }
  DateTime NowLocal() const {
    int64_t utc = UtcMillis();
    return DateTime::FromMillis(utc + int64_t(UtcOffsetSeconds(utc)) * 1000);
  }
  // Local wall-clock reading of a UTC instant.
  DateTime ToLocal(int64_t utcMillis) const {
    return DateTime::FromMillis(utcMillis + int64_t(UtcOffsetSeconds(utcMillis)) * 1000);
  }
  // UTC instant of a local wall-clock reading (uses the offset in force at that time).
  int64_t ToUtcMillis(DateTime local) const {
    int64_t guess = local.Millis() - int64_t(UtcOffsetSeconds(local.Millis())) * 1000;
    return local.Millis() - int64_t(UtcOffsetSeconds(guess)) * 1000;
  }
};

class SystemClock final : public Clock {
 public:
  int64_t UtcMillis() const override;
  int32_t UtcOffsetSeconds(int64_t utcMillis) const override;
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(int64_t utcMillis = 0, int32_t utcOffsetSeconds = 0)
      : _utcMillis(utcMillis), _offset(utcOffsetSeconds) {}
  // A clock standing at a local wall-clock reading.
  static std::shared_ptr<ManualClock> AtLocal(DateTime local, int32_t utcOffsetSeconds = 0) {
    return std::make_shared<ManualClock>(local.Millis() - int64_t(utcOffsetSeconds) * 1000, utcOffsetSeconds);
  }

  int64_t UtcMillis() const override { return _utcMillis.load(); }
  int32_t UtcOffsetSeconds(int64_t) const override { return _offset.load(); }

  void SetUtcMillis(int64_t utcMillis) { _utcMillis = utcMillis; }
  void SetLocal(DateTime local) { _utcMillis = local.Millis() - int64_t(_offset.load()) * 1000; }
  void SetUtcOffset(int32_t seconds) { _offset = seconds; }
  void Advance(TimeSpan span) { _utcMillis += span.millis; }

 private:
  std::atomic<int64_t> _utcMillis;
  std::atomic<int32_t> _offset;
};

}  // namespace orbix

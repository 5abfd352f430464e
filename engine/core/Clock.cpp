#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace orbix {

int64_t SystemClock::UtcMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemClock::UtcOffsetSeconds(int64_t utcMillis) const {
  std::time_t t = std::time_t(utcMillis / 1000);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return int32_t(local.tm_gmtoff);
}

}  // namespace orbix

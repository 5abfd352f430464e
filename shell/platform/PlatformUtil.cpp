#include "shell/platform/PlatformUtil.h"

#include <cmath>

namespace orbix {

GEnumDeviceType PlatformUtil::DeviceType() {
  if (_deviceType == GEnumDeviceType::None) _deviceType = CheckDeviceType(Engine::Get().Screen());
  return _deviceType;
}

GEnumDeviceType PlatformUtil::CheckDeviceType(const ScreenInfo& screen) {
  if (screen.height > 0 && double(screen.width) / double(screen.height) < 0.56) return GEnumDeviceType::LongPhone;
  if (screen.dpi > 0.0f) {
    double diagonalInches = std::hypot(double(screen.width), double(screen.height)) / double(screen.dpi);
    if (diagonalInches >= 7.0) return GEnumDeviceType::Pad;
  }
  return GEnumDeviceType::Phone;
}

}  // namespace orbix

#pragma once
// PlatformUtil: the game's view of the device it runs on.
//
// DeviceType() classifies the screen once (the first call) and caches the answer for the
// run: a narrow screen is a long phone, a large diagonal a pad, anything else a phone.

#include "engine/core/Engine.h"
#include "shell/platform/GEnumDeviceType.h"

namespace orbix {

class PlatformUtil {
 public:
  static GEnumDeviceType DeviceType();
  // The classification itself, without the cache.
  static GEnumDeviceType CheckDeviceType(const ScreenInfo& screen);
  // Forgets the cached class (a new engine, a new screen).
  static void ResetDeviceType() { _deviceType = GEnumDeviceType::None; }

 private:
  static inline GEnumDeviceType _deviceType = GEnumDeviceType::None;
};

}  // namespace orbix

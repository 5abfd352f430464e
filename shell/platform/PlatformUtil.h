#pragma once
// PlatformUtil: the game's view of the device it runs on, and its one entry point to the
// native helper (AndroidNativeInterface): permissions, sharing, rating, vibration, the
// device id, the install referrer.
//
// DeviceType() classifies the screen once (the first call) and caches the answer for the
// run: a narrow screen is a long phone, a large diagonal a pad, anything else a phone.
// The IDFV/IDFA operations belong to another platform and answer empty here.
// Main thread only.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "shell/platform/GEnumDeviceType.h"

namespace orbix {

class PlatformUtil {
 public:
  // Start-up: asks the native side for the install referrer, answered to the
  // OrbixNativeInterface object (created here when the scene has none).
  static void Init();

  static GEnumDeviceType DeviceType();
  // The classification itself, without the cache.
  static GEnumDeviceType CheckDeviceType(const ScreenInfo& screen);
  // Forgets the cached class (a new engine, a new screen).
  static void ResetDeviceType() { _deviceType = GEnumDeviceType::None; }

  // The default locale's country code ("US"), read from LC_ALL, LC_MESSAGES or LANG; none
  // when unset or without a country (C, POSIX).
  static std::optional<std::string> GetCurrentCountry();
  // The country of a POSIX locale name "ll_CC[.codeset][@modifier]", upper-cased.
  static std::optional<std::string> CountryOfLocale(std::string_view locale);

  static bool HaveNotificatoinPermission();
  static void RequestNotificationPermission();
  static void Vibrate(int time);
  static void Home();
  static void RateUs();
  // Opens an address in the browser (http and https only on the desktop).
  static void OpenURL(std::string_view url);
  static void ShowOption();
  static void ShareWithText(std::string_view des);
  // Empty when the native side gives none.
  static std::string GetUUIDInKeychain();
  static void RequestPhotoPermission();
  static bool HavePhotoWritePermission();
  // Makes the saved image at `url` visible in the gallery; path and bytes are not needed.
  static void RefreshScreenShot(std::string_view url, std::string_view path, std::span<const uint8_t> imageBytes);
  // The engine's folder of packaged read-only data.
  static std::string StreamingAssetsdPath();

  static std::string GetIDFV() { return {}; }
  static std::string GetIDFAStr() { return {}; }
  static int GetIDFAStatus() { return 0; }
  static void RequestIDFAAlert() {}

 private:
  static inline GEnumDeviceType _deviceType = GEnumDeviceType::None;
};

}  // namespace orbix

#include "shell/platform/PlatformUtil.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/resources/Resources.h"
#include "shell/platform/AndroidNativeInterface.h"
#include "shell/platform/OrbixNativeInterface.h"

namespace orbix {

void PlatformUtil::Init() {
  OrbixNativeInterface::Create(Engine::Get().GetScene());
  AndroidNativeInterface::Inst().InstallReferrer();
}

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

std::optional<std::string> PlatformUtil::GetCurrentCountry() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return CountryOfLocale(value);
  }
  return std::nullopt;
}

std::optional<std::string> PlatformUtil::CountryOfLocale(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  std::string_view country = locale.substr(underscore + 1);
  if (country.empty()) return std::nullopt;
  std::string result;
  for (char c : country) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
    result += char(std::toupper(static_cast<unsigned char>(c)));
  }
  return result;
}

bool PlatformUtil::HaveNotificatoinPermission() { return AndroidNativeInterface::Inst().HaveNotificatoinPermission(); }
void PlatformUtil::RequestNotificationPermission() { AndroidNativeInterface::Inst().RequestNotificationPermission(); }
void PlatformUtil::Vibrate(int time) { AndroidNativeInterface::Inst().Vibrate(time); }
void PlatformUtil::Home() { AndroidNativeInterface::Inst().Home(); }
void PlatformUtil::RateUs() { AndroidNativeInterface::Inst().RateUs(); }
void PlatformUtil::OpenURL(std::string_view url) { AndroidNativeInterface::Inst().OpenUrl(url); }
void PlatformUtil::ShowOption() { AndroidNativeInterface::Inst().ShowOption(); }
void PlatformUtil::ShareWithText(std::string_view des) { AndroidNativeInterface::Inst().ShareText(des); }
std::string PlatformUtil::GetUUIDInKeychain() { return AndroidNativeInterface::Inst().GetUUID().value_or(""); }
void PlatformUtil::RequestPhotoPermission() { AndroidNativeInterface::Inst().RequestWritePermission(); }
bool PlatformUtil::HavePhotoWritePermission() { return AndroidNativeInterface::Inst().HaveWritePermission(); }

void PlatformUtil::RefreshScreenShot(std::string_view url, std::string_view /*path*/,
                                     std::span<const uint8_t> /*imageBytes*/) {
  AndroidNativeInterface::Inst().ScanFile(url);
}

std::string PlatformUtil::StreamingAssetsdPath() { return Engine::Get().Res().Root().string(); }

}  // namespace orbix

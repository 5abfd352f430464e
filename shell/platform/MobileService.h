#pragma once
// MobileService: the device's identifiers: the push token, the stable device id (UUID),
// the vendor id (IDFV, empty off that other platform) and the advertising id (GoogleAdId,
// filled by the attribution service). Init reads the ids at start-up. Main thread only;
// lives for the engine run.

#include <string>

#include "core/app/VantSingleton.h"

namespace orbix {

class MobileService final : public VantSingleton<MobileService> {
 public:
  // UUID from PlatformUtil::GetUUIDInKeychain, IDFV from PlatformUtil::GetIDFV.
  void Init();

  const std::string& DeviceToken() const { return _deviceToken; }
  void SetDeviceToken(std::string token) { _deviceToken = std::move(token); }
  const std::string& UUID() const { return _UUID; }
  const std::string& IDFV() const { return _IDFV; }

  std::string GoogleAdId;

 private:
  friend class VantSingleton<MobileService>;
  MobileService() = default;

  std::string _deviceToken;
  std::string _UUID;
  std::string _IDFV;
};

}  // namespace orbix

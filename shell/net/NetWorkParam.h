#pragma once
// NetWorkParam: the payloads and the device header set of the product API.
//
// FeedBackParam builds the signed feedback document (keys in a fixed order, compact JSON);
// the signature is the MD5 of the decimal "time" followed by the signing salt, which is
// read from the build settings and never logged. Header() gathers the device ids and logs
// each as it goes (they are ids, not secrets). Main thread: both read engine services.
//
// The attribution ids come from whoever owns the attribution client, through
// SetAttributionIds; until then they are empty.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "shell/net/NetworkUtil.h"

namespace orbix {

class NetWorkParam {
 public:
  // The facts of the device that go into a feedback document; Current() reads them.
  struct DeviceFacts {
    std::string appVersion;
    std::string device;
    std::string sysversion;
    NetworkReachability network = NetworkReachability::NotReachable;
    std::string package;
    std::string installversion;
    std::string language;
    std::string country;
    int64_t time = 0;
  };
  static DeviceFacts CurrentFacts();

  // The feedback document for the current device, signed with GameConfig::MD5_Key.
  static std::string FeedBackParam(std::string_view email, std::string_view contentStr,
                                   const std::vector<std::string>& optionList);
  // The same from given facts and salt.
  static std::string FeedBackParam(std::string_view email, std::string_view contentStr,
                                   const std::vector<std::string>& optionList, const DeviceFacts& facts,
                                   std::string_view salt);

  // "NoNet", "Mobile Net" or "WIFI".
  static std::string_view NetworkTypeName(NetworkReachability reachability);

  // Whole seconds from 1970-01-01 00:00 taken as the device's local time to `utcTime`:
  // the Unix time minus the local offset (UTC+8 gives Unix time - 28800).
  static int64_t ConvertDateTimeToLong(DateTime utcTime);

  // The device header set of the product API.
  static std::map<std::string, std::string> Header();

  struct AttributionIds {
    std::string adid;
    std::string idfa;
  };
  static void SetAttributionIds(std::function<AttributionIds()> source);

  // The device model (DMI product name, else the machine type) and the OS description.
  static std::string DeviceModel();
  static std::string OperatingSystem();
};

}  // namespace orbix

#pragma once
// KaLogger: the ad layer's logger. Off until KaAdHandler::SetLoggerEnable(true); when on,
// D and E write "Debug [KA_AD_SDK] " and the message to the engine log (the ad layer logs
// errors at the same level as its debug lines). A process-wide switch, main thread only.

#include <string_view>

namespace orbix {

struct KaLogger {
  static constexpr std::string_view SdkTag = "KA_AD_SDK";
  static inline bool LogEnabled = false;

  static void D(std::string_view message);
  static void E(std::string_view message);
};

}  // namespace orbix

#pragma once
// AdServices: what the ad policy and the launch flow need from the hosted services: typed
// remote-config reads, analytics events and the connectivity check. The start-up wires
// the real services in; an empty function falls back to the built-in behaviour: the
// game's default remote values (DefaultRemoteValues), analytics written to the log, and
// the network taken as reachable. Main thread only.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace orbix {

struct AdServices {
  using Params = std::map<std::string, std::string>;

  std::function<int(std::string_view key)> getIntRemoteConfig;
  std::function<double(std::string_view key)> getDoubleRemoteConfig;
  std::function<std::string(std::string_view key)> getStringRemoteConfig;
  // The attribution service's event (no parameters, no revenue).
  std::function<void(std::string_view name)> logAdjustEvent;
  // The analytics service's event.
  std::function<void(std::string_view name, const Params& params)> logEvent;
  std::function<bool()> isInternetReachable;

  // Every empty function replaced by its fallback.
  AdServices WithFallbacks() const;

  // The game's defaults of the keys the ad layer reads, as text ("ad_md_style" = "2",
  // "openad_config" = "0,0,0,0,0,0", ...). An unknown key reads as 0 or "".
  static const std::map<std::string, std::string, std::less<>>& DefaultRemoteValues();
};

}  // namespace orbix

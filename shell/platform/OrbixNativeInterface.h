#pragma once
// OrbixNativeInterface: the scene object the native side answers to, by message:
// "SetDeviceToken" (the push token) and "InstallReferrrerCallBack" (the install referrer).
//
// The referrer text is "event" or "event&key,value|key,value": it marks the status key
// GetInstallReferrerInfo and logs the event (with the pairs as parameters) through the
// event logger. Malformed text never fails the caller. Main thread only.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace orbix {

class Scene;

class OrbixNativeInterface final : public Component {
 public:
  static constexpr std::string_view ObjectName = "OrbixNativeInterface";

  // Where referrer events go: the analytics service's LogEvent once it is wired; the
  // default writes the event to the log.
  using EventLogger = std::function<void(const std::string& name, const std::map<std::string, std::string>& params)>;
  static void SetEventLogger(EventLogger logger);

  // The persistent object with this component, created once per scene.
  static OrbixNativeInterface& Create(Scene& scene);

  void SetDeviceToken(std::string_view token);
  void InstallReferrrerCallBack(std::string_view trackerName);

 protected:
  void OnMessage(std::string_view name, std::string_view argument) override;
};

}  // namespace orbix

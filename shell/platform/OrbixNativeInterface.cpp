#include "shell/platform/OrbixNativeInterface.h"

#include "ads/services/AnalyticParams.h"
#include "ads/services/AnalyticService.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "progression/status/StatusUtil.h"
#include "shell/platform/MobileService.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

void LogToLog(const std::string& name, const std::map<std::string, std::string>& params) {
  std::string text;
  AnalyticParams converted;
  for (const auto& [key, value] : params) {
    text += (text.empty() ? "" : ",") + key + "=" + value;
    converted.emplace_back(key, AnalyticValue(value));
  }
  VantLog::StaticLog("OrbixNativeInterface", "install referrer event {0} {1}", name, text);
  AnalyticService::Instance().LogEvent(name, converted);
}

OrbixNativeInterface::EventLogger& Logger() {
  static OrbixNativeInterface::EventLogger logger = &LogToLog;
  return logger;
}

}  // namespace

void OrbixNativeInterface::SetEventLogger(EventLogger logger) { Logger() = logger ? std::move(logger) : &LogToLog; }

OrbixNativeInterface& OrbixNativeInterface::Create(Scene& scene) {
  if (SceneObject* existing = scene.FindByName(ObjectName))
    if (auto* receiver = existing->GetComponent<OrbixNativeInterface>()) return *receiver;
  SceneObject& object = scene.CreateObject(std::string(ObjectName));
  scene.DontDestroyOnLoad(object);
  return object.AddComponent<OrbixNativeInterface>();
}

void OrbixNativeInterface::OnMessage(std::string_view name, std::string_view argument) {
  if (name == "SetDeviceToken")
    SetDeviceToken(argument);
  else if (name == "InstallReferrrerCallBack")
    InstallReferrrerCallBack(argument);
}

void OrbixNativeInterface::SetDeviceToken(std::string_view token) {
  MobileService::Instance().SetDeviceToken(std::string(token));
  VantLog::Log(this, "", "DeviceToken:{0}", token);
}

void OrbixNativeInterface::InstallReferrrerCallBack(std::string_view trackerName) {
  StatusUtil::GetInstallReferrerInfo = true;
  try {
    std::vector<std::string_view> parts = Split(trackerName, '&');
    const std::string eventName(parts[0]);
    if (parts.size() < 2) {
      Logger()(eventName, {});
      return;
    }
    if (parts[1].empty()) return;
    std::map<std::string, std::string> params;
    for (std::string_view item : Split(parts[1], '|')) {
      std::vector<std::string_view> pieces = Split(item, ',');
      if (pieces.size() < 2) continue;
      // A repeated key spoils the whole referrer, as a failed parse does.
      if (!params.emplace(std::string(pieces[0]), std::string(pieces[1])).second) {
        VantLog::Warning(this, "", "install referrer repeats the key {0}", pieces[0]);
        return;
      }
    }
    Logger()(eventName, params);
  } catch (const std::exception& e) {
    VantLog::Warning(this, "", "install referrer not logged: {0}", e.what());
  }
}

}  // namespace orbix

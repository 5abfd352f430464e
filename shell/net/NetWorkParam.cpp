#include "shell/net/NetWorkParam.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SystemLanguage.h"
#include "progression/status/GameConfig.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/LanguageService.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/MobileService.h"
#include "shell/platform/PlatformUtil.h"
#include "shell/platform/Util.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

// The package id is not a secret; a build that ships under another id sets App.PackageName.
constexpr std::string_view kDefaultPackage = "com.orbix.game";

std::mutex gAttributionLock;
std::function<NetWorkParam::AttributionIds()> gAttribution;

NetWorkParam::AttributionIds Attribution() {
  std::lock_guard guard(gAttributionLock);
  return gAttribution ? gAttribution() : NetWorkParam::AttributionIds{};
}

std::string Trim(std::string text) {
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
  return text;
}

const Clock& CurrentClock() {
  if (Engine* engine = Engine::TryGet()) return engine->GetClock();
  static SystemClock fallback;
  return fallback;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return out;
}

}  // namespace

std::string NetWorkParam::DeviceModel() {
  std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
  std::string model;
  if (product && std::getline(product, model)) model = Trim(model);
  if (!model.empty()) return model;
  utsname info{};
  return uname(&info) == 0 ? std::string(info.machine) : std::string("Desktop");
}

std::string NetWorkParam::OperatingSystem() {
  utsname info{};
  if (uname(&info) != 0) return "Unknown";
  return std::string(info.sysname) + " " + info.release;
}

std::string_view NetWorkParam::NetworkTypeName(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "Mobile Net";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "WIFI";
    case NetworkReachability::NotReachable: break;
  }
  return "NoNet";
}

int64_t NetWorkParam::ConvertDateTimeToLong(DateTime utcTime) {
  // The epoch's local clock reading (08:00 at UTC+8) is the start: readings are
  // subtracted as they stand, so the answer is the Unix time minus the local offset.
  int64_t epochLocalReading = CurrentClock().ToLocal(0).Millis();
  // Truncated toward zero, as a whole-seconds cast does.
  return (utcTime.Millis() - epochLocalReading) / 1000;
}

NetWorkParam::DeviceFacts NetWorkParam::CurrentFacts() {
  const BuildSettings& settings = BuildSettings::Instance();
  DeviceFacts facts;
  facts.appVersion = settings.GetString("App.Version");
  facts.device = DeviceModel();
  std::string os = OperatingSystem();
  facts.sysversion = os.substr(0, os.find('/'));
  facts.network = NetworkUtil::Reachability();
  facts.package = settings.GetString("App.PackageName", kDefaultPackage);
  if (StatusUtil::Bound()) facts.installversion = StatusUtil::InstallVersion.Get();
  facts.language = Upper(LanguageService::Instance().SwitchLanguage());
  facts.country = PlatformUtil::GetCurrentCountry().value_or("");
  facts.time = ConvertDateTimeToLong(CurrentClock().NowUtc());
  return facts;
}

std::string NetWorkParam::FeedBackParam(std::string_view email, std::string_view contentStr,
                                        const std::vector<std::string>& optionList) {
  return FeedBackParam(email, contentStr, optionList, CurrentFacts(), GameConfig::MD5_Key());
}

std::string NetWorkParam::FeedBackParam(std::string_view email, std::string_view contentStr,
                                        const std::vector<std::string>& optionList, const DeviceFacts& facts,
                                        std::string_view salt) {
  using Ordered = nlohmann::ordered_json;
  Ordered option = Ordered::object();
  option["title"] = "1";
  option["answer"] = optionList;
  Ordered content = Ordered::object();
  content["title"] = "1";
  content["answer"] = Ordered::array({std::string(contentStr)});

  Ordered document = Ordered::object();
  document["option"] = Ordered::array({option});
  document["content"] = Ordered::array({content});
  document["appversion"] = facts.appVersion;
  document["device"] = facts.device;
  document["sysversion"] = facts.sysversion;
  document["networktype"] = NetworkTypeName(facts.network);
  document["email"] = std::string(email);
  document["time"] = facts.time;
  document["package"] = facts.package;
  document["installversion"] = facts.installversion;
  document["language"] = facts.language;
  document["country"] = facts.country;
  std::string signed_text = std::to_string(facts.time);
  signed_text += salt;
  document["signature"] = Util::CalculateMD5Hash(signed_text);
  // Typed text may hold broken UTF-8: replace it rather than fail the whole document.
  return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::map<std::string, std::string> NetWorkParam::Header() {
  const BuildSettings& settings = BuildSettings::Instance();
  const std::string version = settings.GetString("App.Version");
  AttributionIds attribution = Attribution();
  MobileService& mobile = MobileService::Instance();
  std::string language(SystemLanguageName(LanguageService::Instance().GetSystemLanguage()));

  VantLog::StaticLog("", "Header deviceModel: {0}", DeviceModel());
  VantLog::StaticLog("", "Header deviceName: {0}", DeviceModel());
  VantLog::StaticLog("", "Header OS: {0}", OperatingSystem());
  VantLog::StaticLog("", "Header country: {0}", language);
  VantLog::StaticLog("", "Header getAdid: {0}", attribution.adid);
  VantLog::StaticLog("", "Header DeviceToken: {0}", mobile.DeviceToken());
  VantLog::StaticLog("", "Header getIdfa: {0}", attribution.idfa);
  VantLog::StaticLog("", "Header IDFV: {0}", mobile.IDFV());
  VantLog::StaticLog("", "Header GoogleAdId: {0}", mobile.GoogleAdId);
  VantLog::StaticLog("", "Header UUID: {0}", mobile.UUID());

  return {
      {"h-os", "Android"},
      {"h-client", "Android/" + version},
      {"h-adjust-adid", attribution.adid},
      {"h-apple-push-token", mobile.DeviceToken()},
      {"h-idfa", attribution.idfa},
      {"h-idfv", mobile.IDFV()},
      {"h-gps-adid", mobile.GoogleAdId},
      {"h-android-id", mobile.UUID()},
  };
}

void NetWorkParam::SetAttributionIds(std::function<AttributionIds()> source) {
  std::lock_guard guard(gAttributionLock);
  gAttribution = std::move(source);
}

}  // namespace orbix

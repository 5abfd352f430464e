/*
 * Routes each event by name: the template tables decide whether the attribution service gets it,
 * while LogEvent also hands it to the hosted analytics. InitSDK has to run first, since it
 * subscribes to the AnalyticUtil callbacks, starts the services and, outside product builds, fills
 * the checklist that logging then ticks off. Attribution results come back through those
 * subscriptions and leave as a form post. The product flag and the checklist are the only state
 * kept here.
 */
#include "ads/services/AnalyticService.h"

#include <nlohmann/json.hpp>

#include "ads/services/AnalyticConfig.h"
#include "ads/services/FirebaseService.h"
#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "progression/text/TemplateService.h"
#include "shell/net/NetworkUtil.h"
#include "shell/platform/MobileService.h"
#include "shell/platform/TestManager.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

// application/x-www-form-urlencoded: unreserved characters stay, a space is "+".
std::string FormEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The worst case is three characters for each byte, so the string never has to grow.
  out.reserve(text.size() * 3);
  // Bytes are read as unsigned so that c >> 4 stays within 0 to 15 for UTF-8 text; a signed 0xC3
  // would give a negative index. That byte comes out as "%C3".
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out.push_back(char(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace

// The subscribed lambdas hold this, so both must be removed before the object goes.
AnalyticService::~AnalyticService() {
  AnalyticUtil::AdjustGetGoogleAdIdCallback.UnsubscribeOwner(this);
  AnalyticUtil::AdjustAttributionChangedCallback.UnsubscribeOwner(this);
}

void AnalyticService::InitSDK() {
  TestManager* test = TestManager::Instance();
  InitSDK(test ? test->Product : false);
}

void AnalyticService::InitSDK(bool isProduct) {
  _isProduct = isProduct;
  FirebaseService::Instance().InitSDK();
  // Dropping earlier subscriptions first keeps a second InitSDK from handling each callback twice.
  // Subscribing happens before InitAdjustSDK, which asks for the advertising id and may bring
  // results that would otherwise find no listener.
  AnalyticUtil::AdjustGetGoogleAdIdCallback.UnsubscribeOwner(this);
  AnalyticUtil::AdjustAttributionChangedCallback.UnsubscribeOwner(this);
  AnalyticUtil::AdjustGetGoogleAdIdCallback.Subscribe(this, [this](const std::string& id) { AdjustGetGoogleAdIdCallback(id); });
  AnalyticUtil::AdjustAttributionChangedCallback.Subscribe(
      this, [this](const AttributionMap& map) { AdjustAttributionChangedCallback(map); });
  const std::string token = AnalyticConfig::AdjustId();
  // A malformed token is reported but does not stop start-up. The message leaves out the value,
  // because the token is a credential.
  if (!AnalyticConfig::IsValidAdjustId(token))
    VantLog::Warning(this, "Adjust", "the attribution app token setting is not 12 lower-case letters");
  AnalyticUtil::Instance().InitAdjustSDK(token, _isProduct);
  // Marks from earlier runs are restored first. When nothing usable is stored, the list starts
  // from the full key table.
  if (!_isProduct) {
    LoadAnalyticItemDicStr();
    if (_allAnalyticItemDic.empty()) _allAnalyticItemDic = GAnalyticKey::AllKeyDic();
  }
  AnalyticUtil::Instance().InitFacebookSDK();
}

// [SECTION] Logging

void AnalyticService::LogEvent(std::string_view name, const AnalyticParams* params, bool revenue) {
  if (name.empty()) return;
  LogAdjustEvent(name, params, revenue);
  FirebaseService::Instance().LogEvent(name, params);
}

// The parameters live in a local vector and are passed by pointer, so they are valid only until
// the call returns. The revenue flag keeps its default of false.
void AnalyticService::LogEvent(std::string_view name, std::string key1, AnalyticValue value1) {
  AnalyticParams params{{std::move(key1), std::move(value1)}};
  LogEvent(name, &params);
}

void AnalyticService::LogEvent(std::string_view name, std::string key1, AnalyticValue value1, std::string key2,
                               AnalyticValue value2) {
  AnalyticParams params{{std::move(key1), std::move(value1)}, {std::move(key2), std::move(value2)}};
  LogEvent(name, &params);
}

void AnalyticService::LogAdjustEvent(std::string_view name, const AnalyticParams* params, bool revenue) {
  if (name.empty()) return;
  VantLog::Log(this, "Log", "LogEvent:{0}", name);
  // The name is ticked off before the token lookup, so an event without an attribution token still
  // counts as logged.
  if (!_isProduct) AddInDic(name);
  AdjustLogEvent(name, params, revenue);
}

void AnalyticService::AdjustLogEvent(std::string_view name, const AnalyticParams* params, bool revenue) {
  std::optional<std::string> token = AdjustToken(name);
  if (!token) return;
  AnalyticUtil::Instance().AdjustLogEvent(*token, params, revenue);
  VantLog::Log(this, "Adjust", "LogEvent:{0} Word:{1} Revenue:{2}", name, *token, revenue);
}

// A row with an empty AndroidWord does not end the search: the ad analytics table is tried next,
// and its word is used if it has one. When both tables hold a word, the first table wins.
std::optional<std::string> AnalyticService::AdjustToken(std::string_view name) const {
  const TemplateService& templates = TemplateService::Instance();
  if (const auto* row = templates.GetAnalyticTemplate().Find(name); row && !row->AndroidWord.empty())
    return row->AndroidWord;
  if (const auto* row = templates.GetAdanalyticTemplate().Find(name); row && !row->AndroidWord.empty())
    return row->AndroidWord;
  return std::nullopt;
}

// [SECTION] Checklist

void AnalyticService::AddInDic(std::string_view name) {
  // Only names already in the checklist are marked. An unknown name is logged and not added, which
  // shows up events missing from the key table.
  auto it = _allAnalyticItemDic.find(std::string(name));
  if (it == _allAnalyticItemDic.end()) {
    VantLog::Log(this, "Log", "Cannot find event name:{0}", name);
    return;
  }
  it->second.Logged = true;
}

void AnalyticService::SaveAnalyticItemDicStr() {
  Engine* engine = Engine::TryGet();
  // Without an engine there is no storage to write to, so the checklist stays in memory only.
  if (!engine) return;
  SaveFile& file = engine->GetStorage().File(kAnalyticFileName);
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [name, item] : _allAnalyticItemDic)
    json[name] = {{"Name", item.Name}, {"Necessary", item.Necessary}, {"Logged", item.Logged}};
  // The whole checklist is one JSON text under a single key, so each save replaces the previous
  // one; Sync follows Set so that it covers the new text.
  file.Set(key, json.dump());
  file.Sync();
}

void AnalyticService::LoadAnalyticItemDicStr() {
  // Cleared before any early return, so an empty map tells InitSDK that nothing was loaded.
  _allAnalyticItemDic.clear();
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  const std::string text = engine->GetStorage().File(kAnalyticFileName).Get(key, "");
  if (text.empty()) return;
  // With exceptions turned off, malformed text yields a discarded value. That is not an object, so
  // it takes the same path as a wrong shape.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  bool valid = json.is_object();
  for (auto it = json.begin(); valid && it != json.end(); ++it) {
    const nlohmann::json& entry = it.value();
    // The object test must come first, because value() throws on other types. The null default
    // makes a missing member fail its type test instead of being read, so {"Name":"a"} alone is
    // rejected.
    valid = entry.is_object() && entry.value("Name", nlohmann::json()).is_string() &&
            entry.value("Necessary", nlohmann::json()).is_boolean() && entry.value("Logged", nlohmann::json()).is_boolean();
    if (valid)
      _allAnalyticItemDic[it.key()] = {entry["Name"].get<std::string>(), entry["Necessary"].get<bool>(),
                                       entry["Logged"].get<bool>()};
  }
  // Loading is all or nothing: one bad entry ends the loop, and the entries accepted before it are
  // dropped too.
  if (!valid) {
    VantLog::Error(this, "Log", "the stored analytics checklist does not parse; a fresh one starts");
    _allAnalyticItemDic.clear();
  }
}

void AnalyticService::DeleteAnalyticItemDic() {
  if (Engine* engine = Engine::TryGet()) {
    SaveFile& file = engine->GetStorage().File(kAnalyticFileName);
    file.Clear();
    file.Sync();
  }
  // Reset even when there is no engine, so the list in memory is fresh in either case.
  _allAnalyticItemDic = GAnalyticKey::AllKeyDic();
}

// [SECTION] Attribution

void AnalyticService::GetDeviceToken(const std::string& token) { AnalyticUtil::Instance().SetDeviceToken(token); }

void AnalyticService::AdjustImpressDataLog(const std::map<std::string, std::string>& impression,
                                           const std::string& revenue) {
  VantLog::Log(this, "Log", "AdjustImpressDataLog");
  AnalyticUtil::Instance().AdjustImpressDataLog(impression, revenue);
}

void AnalyticService::AdjustGetGoogleAdIdCallback(const std::string& id) { MobileService::Instance().GoogleAdId = id; }

std::string AnalyticService::AttributionReferrer(std::string_view uuid, const AttributionMap& map) {
  // The ordered JSON type keeps members in insertion order; the plain one would sort them by name.
  // For UUID "u1" and a single pair network/x, the result is u1_{"network":"x"}.
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [name, value] : map) json[name] = value;
  return std::string(uuid) + "_" + json.dump();
}

std::string AnalyticService::AttributionPostBody(std::string_view packageName, std::string_view referrer) {
  // Both values are encoded because the referrer carries JSON: its opening brace and quote become
  // "%7B%22", and an "&" inside a value becomes "%26" instead of starting a new field.
  return "packagename=" + FormEncode(packageName) + "&referrer=" + FormEncode(referrer);
}

void AnalyticService::AdjustAttributionChangedCallback(const AttributionMap& map) {
  const std::string body =
      AttributionPostBody(AnalyticConfig::PackageName(), AttributionReferrer(MobileService::Instance().UUID(), map));
  NetworkUtil::HttpContent content{body, "application/x-www-form-urlencoded"};
  // Runs on a network worker: only logs.
  NetworkUtil::SendPostRequest<NetworkUtil::ResponseData>(
      AnalyticConfig::AttributionLogUrl(), content, [](std::shared_ptr<NetworkUtil::ResponseData> answer) {
        // A null answer is logged as a failed send; an answer whose ret is not 200 is logged as a
        // failed request. The lambda captures nothing, so it does not depend on this object still
        // existing when the worker runs it.
        if (!answer)
          VantLog::StaticLog("Adjust", "Attribution Request send Failed");
        else if (answer->ret == 200)
          VantLog::StaticLog("Adjust", "Attribution Request Succeed");
        else
          VantLog::StaticLog("Adjust", "Attribution Request Failed");
      });
}

// The lambdas capture nothing and look up the singletons when called, so the returned struct can
// be copied and kept without tying it to one instance.
AdServices AnalyticService::AdPolicyServices() {
  AdServices services;
  services.getIntRemoteConfig = [](std::string_view key) { return FirebaseService::Instance().GetIntRemoteConfig(key); };
  services.getDoubleRemoteConfig = [](std::string_view key) {
    return FirebaseService::Instance().GetDoubleRemoteConfig(key);
  };
  services.getStringRemoteConfig = [](std::string_view key) {
    return FirebaseService::Instance().GetStringRemoteConfig(key);
  };
  services.logAdjustEvent = [](std::string_view name) { Instance().LogAdjustEvent(name); };
  services.logEvent = [](std::string_view name, const AdServices::Params& params) {
    // Rebuilt as AnalyticParams in the same order, since the policy layer has its own parameter
    // type.
    AnalyticParams converted;
    for (const auto& [key, value] : params) converted.emplace_back(key, value);
    Instance().LogEvent(name, converted);
  };
  return services;
}

void AnalyticService::OnAPause(bool pause) { AnalyticUtil::Instance().OnAPause(pause); }

void AnalyticService::FBLogFirstInstalltEvent() { AnalyticUtil::Instance().FBLogFirstInstalltEvent(); }

}  // namespace orbix

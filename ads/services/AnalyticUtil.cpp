/*
 * Drives the attribution and social clients and turns the game's moments into named events. The
 * Log functions build typed parameters and hand them to AnalyticService, which finds the token and
 * calls back into AdjustLogEvent here. Client results travel the other way, through the two
 * callback events. InitAdjustSDK has to run before attribution events or ad revenue, which are
 * dropped until the client has started; the social client is created by whichever call needs it
 * first.
 */
#include "ads/services/AnalyticUtil.h"

#include <cctype>
#include <charconv>

#include "ads/services/AnalyticService.h"
#include "ads/services/LocalAttributionClient.h"
#include "ads/services/LocalSocialClient.h"
#include "shell/net/NetWorkParam.h"
#include "shell/platform/Util.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

// Accepts a number only if it takes up the whole text, whatever the locale. "1.5" gives 1.5, while
// "", " 1.5", "1.5 USD" and a number out of range give none.
std::optional<double> ParseAmount(std::string_view text) {
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

AnalyticUtil::~AnalyticUtil() {
  // The installed id provider captures this, so it is replaced with an empty one before the object
  // is destroyed.
  NetWorkParam::SetAttributionIds({});
  AdjustGetGoogleAdIdCallback.Clear();
  AdjustAttributionChangedCallback.Clear();
}

void AnalyticUtil::InitAdjustSDK(const std::string& appToken, bool isProduction) {
  // A repeated call reuses the existing client and starts it again with the new settings.
  if (!_adjust) _adjust = LocalAttributionClient::CreateDefault();
  AttributionSdk::Config config{appToken, isProduction, "Info"};
  AttributionSdk::Callbacks callbacks;
  // These callbacks hold this, so they must not run after the object is gone.
  callbacks.attributionChanged = [this](const AttributionSdk::Attribution& a) { AttributionChangedCallback(a); };
  callbacks.eventSuccess = [this](const std::string& token) { EventSuccessCallback(token); };
  callbacks.eventFailure = [this](const std::string& token, const std::string& message) {
    EventFailureCallback(token, message);
  };
  _adjust->Start(config, std::move(callbacks));
  VantLog::Log(this, "Adjust", "Init Succeed");
  // The product API's device headers carry the service's ids from now on.
  NetWorkParam::SetAttributionIds([this] {
    // The ids are read from the client each time they are asked for, so an id that arrives after
    // start-up is still picked up.
    return _adjust ? NetWorkParam::AttributionIds{_adjust->Adid(), _adjust->Idfa()} : NetWorkParam::AttributionIds{};
  });
  _adjust->GetGoogleAdId([this](const std::string& id) {
    VantLog::Log(this, "Adjust", "getGoogleAdId:{0}", id);
    AdjustGetGoogleAdIdCallback.Invoke(id);
  });
}

void AnalyticUtil::InitFacebookSDK() {
  if (!_facebook) _facebook = LocalSocialClient::CreateDefault();
  _facebook->Init([this] {
    VantLog::Log(this, "Facebook", "Init Succeed");
    VantLog::Log(this, "Facebook", "AppId:{0}", _facebook->AppId());
    _facebook->ActivateApp();
  });
}

// Only a resume does any work. It reports activation at once if the client is ready; otherwise it
// starts initialisation and reports from the completion callback. This also covers a resume that
// comes before InitFacebookSDK.
void AnalyticUtil::OnAPause(bool pause) {
  if (pause) return;
  if (!_facebook) _facebook = LocalSocialClient::CreateDefault();
  if (_facebook->IsInitialized()) {
    _facebook->ActivateApp();
    VantLog::Log(this, "Facebook", "Init On Use");
    return;
  }
  _facebook->Init([this] {
    _facebook->ActivateApp();
    VantLog::Log(this, "Facebook", "Init Restore");
  });
}

void AnalyticUtil::SetDeviceToken(const std::string& token) {
  // The token identifies the device: it goes to the SDK and never to the log.
  if (_adjust) _adjust->SetPushToken(token);
}

void AnalyticUtil::AdjustLogEvent(const std::string& token, const AnalyticParams* params, bool revenue) {
  if (!_adjust || !_adjust->IsStarted()) {
    VantLog::Warning(this, "Adjust", "SDK not started, event dropped. Token:{0}", token);
    return;
  }
  AttributionSdk::Event event{token, {}, std::nullopt, {}};
  if (params) {
    std::optional<double> amount;
    std::string currency;
    // Only a revenue event treats "revenue" and "currency" specially; otherwise they are ordinary
    // callback parameters. With the flag set, revenue 0.5, currency "USD" and id 3 give an amount
    // of 0.5 USD and one callback parameter, id "3".
    for (const auto& [key, value] : *params) {
      if (revenue && key == "revenue") {
        amount = ParseAmount(AnalyticValueText(value));
        if (!amount) VantLog::Error(this, "Adjust", "revenue is not a number: {0}", AnalyticValueText(value));
      } else if (revenue && key == "currency") {
        currency = AnalyticValueText(value);
      } else {
        event.callbackParams.emplace_back(key, AnalyticValueText(value));
      }
    }
    // Amount and currency may come in either order, so they are joined after the loop. If the
    // amount is zero or unreadable, or the currency is empty, the event is still sent, just
    // without revenue.
    if (amount && *amount != 0.0 && !currency.empty()) {
      event.revenue = amount;
      event.currency = currency;
    }
  }
  _adjust->TrackEvent(event);
}

void AnalyticUtil::FBLogFirstInstalltEvent() {
  if (!_facebook) _facebook = LocalSocialClient::CreateDefault();
  if (_facebook->IsInitialized()) {
    _facebook->LogAppEvent("first_open");
    return;
  }
  // Does not start the client itself: it keeps checking at this interval until another call has
  // initialised it. The Exists test matters because Instance() would create the singleton again
  // after shutdown.
  Util::Delay(kFirstInstallRetrySec, [] {
    if (Exists()) Instance().FBLogFirstInstalltEvent();
  });
}

void AnalyticUtil::AdjustImpressDataLog(const std::map<std::string, std::string>& impression, const std::string& revenue) {
  if (!_adjust || !_adjust->IsStarted()) {
    VantLog::Warning(this, "Adjust", "SDK not started, ad revenue dropped");
    return;
  }
  // A missing field becomes empty text, so incomplete impression data does not stop the revenue
  // from being recorded.
  auto field = [&impression](std::string_view name) {
    auto it = impression.find(std::string(name));
    return it == impression.end() ? std::string() : it->second;
  };
  // Unlike AdjustLogEvent, an unreadable amount drops the whole record, since the amount is its
  // point. Zero is passed on, and the currency is fixed to "USD".
  std::optional<double> amount = ParseAmount(revenue);
  if (!amount) {
    VantLog::Error(this, "Adjust", "ad revenue is not a number: {0}", revenue);
    return;
  }
  _adjust->TrackAdRevenue({std::string(kAdRevenueSource), *amount, "USD", field(AdRevenueInfo::networkName),
                           field(AdRevenueInfo::adUnitIdentifier), field(AdRevenueInfo::placement)});
}

void AnalyticUtil::EventSuccessCallback(const std::string& token) {
  VantLog::Log(this, "Adjust", "Tracked Success!: Token:{0}", token);
}

void AnalyticUtil::EventFailureCallback(const std::string& token, const std::string& message) {
  VantLog::Log(this, "Adjust", "Tracked Failed!: Token:{0} Msg:{1}", token, message);
}

void AnalyticUtil::AttributionChangedCallback(const AttributionSdk::Attribution& attribution) {
  VantLog::Log(this, "Adjust", "Attribution Changed");
  // Fields the client did not supply are left out rather than sent empty. The order of these calls
  // is the order of the members in the JSON that AnalyticService posts.
  AttributionMap map;
  AddIfNotNull(map, "trackerName", attribution.trackerName);
  AddIfNotNull(map, "trackerToken", attribution.trackerToken);
  AddIfNotNull(map, "network", attribution.network);
  AddIfNotNull(map, "campaign", attribution.campaign);
  AddIfNotNull(map, "adgroup", attribution.adgroup);
  AddIfNotNull(map, "creative", attribution.creative);
  AddIfNotNull(map, "clickLabel", attribution.clickLabel);
  AddIfNotNull(map, "adid", attribution.adid);
  for (const auto& [key, value] : map) VantLog::Log(this, "Adjust", "Key:{0}, Value:{1}", key, value);
  AdjustAttributionChangedCallback.Invoke(map);
}

void AnalyticUtil::AddIfNotNull(AttributionMap& map, std::string key, const std::optional<std::string>& value) {
  if (value) map.emplace_back(std::move(key), *value);
}

}  // namespace orbix

namespace orbix {

// [SECTION] The game's events

void AnalyticUtil::LogStageStart(int id) { AnalyticService::Instance().LogEvent(GAnalyticKey::stage_start, "id", id); }

void AnalyticUtil::LogStageEndSuc(int id, int quantity, float time, int step, int hintAmount) {
  // The values keep their own types, int as 32-bit and time as float, so the hosted analytics can
  // tell integers from reals.
  AnalyticParams params{{"id", id}, {"quantity", quantity}, {"time", time}, {"step", step}, {"hint_amount", hintAmount}};
  AnalyticService::Instance().LogEvent(GAnalyticKey::stage_end_suc, params);
}

void AnalyticUtil::LogStageEndFailed(int id, int quantity, float time, int cubeLeft, int hintAmount) {
  AnalyticParams params{
      {"id", id}, {"quantity", quantity}, {"time", time}, {"cube_left", cubeLeft}, {"hint_amount", hintAmount}};
  AnalyticService::Instance().LogEvent(GAnalyticKey::stage_end_failed, params);
}

bool AnalyticUtil::LogStageMilestone(int totalHighestLevel) {
  // Levels 1 to 15 each count, then only the tens from 20 to 100: 15 and 20 are logged, while 16,
  // 25 and 110 are not. Level 20 gives the event "stage_end_20". The result tells the caller
  // whether an event was sent.
  const bool milestone = (totalHighestLevel >= 1 && totalHighestLevel <= 15) ||
                         (totalHighestLevel >= 20 && totalHighestLevel <= 100 && totalHighestLevel % 10 == 0);
  if (!milestone) return false;
  AnalyticService::Instance().LogEvent("stage_end_" + std::to_string(totalHighestLevel));
  return true;
}

void AnalyticUtil::LogTutorial(int id, int durationSec) {
  AnalyticService::Instance().LogEvent(GAnalyticKey::tutorial, "id", id, "duration", durationSec);
}

void AnalyticUtil::LogGlassBlockShow(int type) {
  AnalyticService::Instance().LogEvent(GAnalyticKey::glass_block_show, "type", type);
}

void AnalyticUtil::LogOpenAdRestricted(std::string_view status) {
  // Copied into a string because the parameter variant has no string_view alternative.
  AnalyticService::Instance().LogEvent(GAnalyticKey::Ad_Open_restricted, "status", std::string(status));
}

void AnalyticUtil::LogConsentAnswer(bool gdpr) {
  // The answer picks the key by its place in the table: yes, then no.
  size_t yes = 0;
  while (yes < GAnalyticKey::AllKeys.size() && GAnalyticKey::AllKeys[yes] != GAnalyticKey::consent_gdpr_yes) ++yes;
  // The "no" key is found purely by position, as the entry right after "yes", so those two must
  // stay next to each other in AllKeys.
  AnalyticService::Instance().LogEvent(GAnalyticKey::KeyAt(gdpr ? yes : yes + 1));
}

void AnalyticUtil::LogAchievement(std::string_view typeName, int level) {
  std::string name = "ach_";
  // The cast to unsigned char is required, because tolower is undefined for negative values. Type
  // "Gold" at level 3 gives the event "ach_gold" with "ach" set to the text "3".
  for (char c : typeName) name.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  AnalyticService::Instance().LogEvent(name, "ach", std::to_string(level));
}

}  // namespace orbix

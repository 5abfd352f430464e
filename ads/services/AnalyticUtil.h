#pragma once
// AnalyticUtil: the layer over the attribution SDK and the social network's SDK: starts
// both, sends attribution events by token (callback parameters, revenue), ad revenue
// records and the push token, and turns the SDK's answers into log lines and the two
// static events below. The SDKs are set before start-up (tests, another platform);
// without them the desktop stand-ins are created (LocalAttributionClient,
// LocalSocialClient). Events sent before InitAdjustSDK are dropped with a log line.
// A lazily created singleton; main thread only. The static events are cleared when the
// instance goes.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/services/AnalyticParams.h"
#include "ads/services/AttributionSdk.h"
#include "ads/services/SocialSdk.h"
#include "core/app/VantSingleton.h"
#include "engine/events/Multicast.h"

namespace orbix {

// The attribution result's fields in their fixed order.
using AttributionMap = std::vector<std::pair<std::string, std::string>>;

class AnalyticUtil final : public VantSingleton<AnalyticUtil> {
 public:
  struct AdRevenueInfo {
    static constexpr std::string_view adUnitIdentifier = "adUnitIdentifier";
    static constexpr std::string_view networkName = "networkName";
    static constexpr std::string_view placement = "placement";
  };
  static constexpr std::string_view kAdRevenueSource = "applovin_max_sdk";
  static constexpr float kFirstInstallRetrySec = 5.0f;

  static inline Multicast<const std::string&> AdjustGetGoogleAdIdCallback;
  static inline Multicast<const AttributionMap&> AdjustAttributionChangedCallback;

  void SetAttributionSdk(std::unique_ptr<AttributionSdk> sdk) { _adjust = std::move(sdk); }
  void SetSocialSdk(std::unique_ptr<SocialSdk> sdk) { _facebook = std::move(sdk); }
  AttributionSdk* Attribution() const { return _adjust.get(); }
  SocialSdk* Social() const { return _facebook.get(); }

  void InitAdjustSDK(const std::string& appToken, bool isProduction);
  void InitFacebookSDK();
  void OnAPause(bool pause);
  void SetDeviceToken(const std::string& token);
  // With `revenue`, "revenue" (a number as text) and "currency" become the event's revenue
  // and the other parameters callback parameters; a revenue that is not a number is logged
  // and sent as none.
  void AdjustLogEvent(const std::string& token, const AnalyticParams* params, bool revenue);
  void FBLogFirstInstalltEvent();
  void AdjustImpressDataLog(const std::map<std::string, std::string>& impression, const std::string& revenue);

  void EventSuccessCallback(const std::string& token);
  void EventFailureCallback(const std::string& token, const std::string& message);
  void AttributionChangedCallback(const AttributionSdk::Attribution& attribution);

  static void AddIfNotNull(AttributionMap& map, std::string key, const std::optional<std::string>& value);

  // [SECTION] The game's events with parameters, one call per call site, all through
  // AnalyticService::LogEvent. Events without parameters are logged with their
  // GAnalyticKey directly.
  // stage_start: "id" = TotalNowLevel.
  static void LogStageStart(int id);
  // stage_end_suc: "id", "quantity" (entries of the level), "time" (play seconds),
  // "step" (steps used), "hint_amount" (rockets used).
  static void LogStageEndSuc(int id, int quantity, float time, int step, int hintAmount);
  // stage_end_failed: "id", "quantity", "time", "cube_left", "hint_amount".
  static void LogStageEndFailed(int id, int quantity, float time, int cubeLeft, int hintAmount);
  // stage_end_<n> for a level won the first time when n is 1-15 or a multiple of ten up
  // to 100; false (nothing logged) for any other level.
  static bool LogStageMilestone(int totalHighestLevel);
  // tutorial: "id" = the level, "duration" = whole seconds.
  static void LogTutorial(int id, int durationSec);
  // glass_block_show: "type" = 1 for coins, 2 for a bomb.
  static void LogGlassBlockShow(int type);
  // Ad_Open_restricted: "status" = the refusal's name.
  static void LogOpenAdRestricted(std::string_view status);
  // consent_gdpr_yes or the key after it, consent_gdpr_no.
  static void LogConsentAnswer(bool gdpr);
  // "ach_" + the lower-case type name, "ach" = the level as decimal text.
  static void LogAchievement(std::string_view typeName, int level);

 private:
  friend class VantSingleton<AnalyticUtil>;
  AnalyticUtil() = default;
  ~AnalyticUtil() override;

  std::unique_ptr<AttributionSdk> _adjust;
  std::unique_ptr<SocialSdk> _facebook;
};

}  // namespace orbix

#pragma once
// AnalyticService: the one entry point of the game's analytics. LogEvent fans an event out
// to the hosted analytics (FirebaseService, every event) and to the attribution service
// (AnalyticUtil, only events whose name has an attribution token in the template tables);
// LogAdjustEvent reaches the attribution service alone. It also starts both services,
// forwards the attribution result to the attribution-log endpoint, and records ad revenue.
//
// Non-product builds keep a checklist of which event names have been logged, stored as
// JSON under "analyticDic" in the save file "AnalyticsDicFile": loaded at start-up,
// written back when the app pauses or quits (LaunchManager calls SaveAnalyticItemDicStr).
// A lazily created singleton; main thread only. The attribution post's answer arrives on
// a network worker and is only logged.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ads/policy/AdServices.h"
#include "ads/services/AnalyticParams.h"
#include "ads/services/AnalyticUtil.h"
#include "ads/services/GAnalyticKey.h"
#include "core/app/VantSingleton.h"

namespace orbix {

class AnalyticService final : public VantSingleton<AnalyticService> {
 public:
  static constexpr std::string_view key = "analyticDic";
  static constexpr std::string_view kAnalyticFileName = "AnalyticsDicFile";

  // Product flag from TestManager (false without one).
  void InitSDK();
  void InitSDK(bool isProduct);
  bool IsProduct() const { return _isProduct; }

  // An empty name does nothing.
  void LogEvent(std::string_view name, const AnalyticParams* params = nullptr, bool revenue = false);
  void LogEvent(std::string_view name, const AnalyticParams& params, bool revenue = false) {
    LogEvent(name, &params, revenue);
  }
  void LogEvent(std::string_view name, std::string key1, AnalyticValue value1);
  void LogEvent(std::string_view name, std::string key1, AnalyticValue value1, std::string key2, AnalyticValue value2);
  // Attribution service and checklist only.
  void LogAdjustEvent(std::string_view name, const AnalyticParams* params = nullptr, bool revenue = false);
  // Attribution service only, when the name has a token.
  void AdjustLogEvent(std::string_view name, const AnalyticParams* params, bool revenue);
  // AndroidWord of the analytics template row, else of the ad analytics row; nullopt when
  // neither row exists or its token is empty.
  std::optional<std::string> AdjustToken(std::string_view name) const;

  // [SECTION] Checklist (non-product builds)
  void AddInDic(std::string_view name);
  void SaveAnalyticItemDicStr();
  void LoadAnalyticItemDicStr();
  // Clears the stored checklist and starts a fresh one.
  void DeleteAnalyticItemDic();
  const std::map<std::string, GAnalyticKey::AnalyticKeyItem>& AllAnalyticItemDic() const { return _allAnalyticItemDic; }

  // [SECTION] Attribution
  void GetDeviceToken(const std::string& token);
  void AdjustImpressDataLog(const std::map<std::string, std::string>& impression, const std::string& revenue);
  void AdjustGetGoogleAdIdCallback(const std::string& id);
  // Posts the result to the attribution-log endpoint.
  void AdjustAttributionChangedCallback(const AttributionMap& map);
  // The form-encoded body of that post.
  static std::string AttributionPostBody(std::string_view packageName, std::string_view referrer);
  // "<UUID>_" + the map as a JSON object, members in the map's order.
  static std::string AttributionReferrer(std::string_view uuid, const AttributionMap& map);

  void OnAPause(bool pause);
  void FBLogFirstInstalltEvent();

  // The hosted services as the ad policy and the launch flow take them
  // (AdManager::SetServices): remote values through FirebaseService, events through here.
  static AdServices AdPolicyServices();

 private:
  friend class VantSingleton<AnalyticService>;
  AnalyticService() = default;
  ~AnalyticService() override;

  bool _isProduct = false;
  std::map<std::string, GAnalyticKey::AnalyticKeyItem> _allAnalyticItemDic;
};

}  // namespace orbix

#include "ads/sdk/RuDuzAndroid.h"

#include <charconv>

#include <fmt/format.h>

#include "ads/sdk/Extensions.h"
#include "ads/sdk/KaAdjustTokens.h"
#include "ads/sdk/KaLogger.h"
#include "engine/core/NativeBridge.h"

namespace orbix {

std::string RuDuzAndroid::Text(const Placement& value) { return value ? *value : std::string(NullText); }
std::string RuDuzAndroid::Text(bool value) { return value ? "true" : "false"; }
std::string RuDuzAndroid::Text(int value) { return std::to_string(value); }
std::string RuDuzAndroid::Text(double value) { return fmt::format("{}", value); }

std::optional<std::string> RuDuzAndroid::Call(std::string_view method, std::vector<std::string> args) {
  return NativeBridge::Instance().Call(std::string(PluginClass), std::string(method), std::move(args));
}

bool RuDuzAndroid::AskBool(std::string_view method, std::vector<std::string> args) {
  std::optional<std::string> answer = Call(method, std::move(args));
  return answer && *answer == "true";
}

std::string RuDuzAndroid::GetSdkVersion() { return Call("getSdkVersion").value_or(""); }
void RuDuzAndroid::InitializeSdk() { Call("initializeSdk"); }
bool RuDuzAndroid::ShouldShowConsentDialog() { return AskBool("shouldShowConsentDialog", {}); }
void RuDuzAndroid::ShowConsentDialog() { Call("showConsentDialog"); }
void RuDuzAndroid::SetHasUserConsent(bool consent) { Call("setHasUserConsent", {Text(consent)}); }

Mediation RuDuzAndroid::GetMediation() {
  std::optional<std::string> answer = Call("getPlatform");
  int code = 0;
  if (answer) {
    auto [ptr, ec] = std::from_chars(answer->data(), answer->data() + answer->size(), code);
    if (ec != std::errc() || ptr != answer->data() + answer->size()) code = 0;
  }
  return Extensions::ToMediation(code);
}

void RuDuzAndroid::SetDefaultMediation(Mediation m) { Call("setDefaultMediationPlatform", {Text(Extensions::ToInt(m))}); }
void RuDuzAndroid::SwitchMediation(Mediation m) { Call("switchMediationPlatform", {Text(Extensions::ToInt(m))}); }
void RuDuzAndroid::EnableAdLog(bool enabled) { Call("enableAdLog", {Text(enabled)}); }
void RuDuzAndroid::ShowMediationDebugger() { Call("showMediationDebugger"); }

void RuDuzAndroid::SetTopValues(double top10, double top20, double top30, double top40, double top50, double top60) {
  Call("setTopValues", {Text(top10), Text(top20), Text(top30), Text(top40), Text(top50), Text(top60)});
}

void RuDuzAndroid::SetEventLevel(int level) { Call("setEventLevel", {Text(level)}); }

void RuDuzAndroid::LoadInterstitial(const std::string& adId, const Placement& placement) {
  Call("loadInterstitial", {adId, Text(placement)});
}
bool RuDuzAndroid::IsInterstitialReady(const std::string& adId) { return AskBool("isInterstitialReady", {adId}); }
void RuDuzAndroid::ShowInterstitial(const std::string& adId, const Placement& placement) {
  Call("showInterstitial", {adId, Text(placement)});
}
void RuDuzAndroid::DestroyInterstitial(const std::string& adId) { Call("destroyInterstitial", {adId}); }
void RuDuzAndroid::SetInterstitialReloadAfterFailed(const std::string& adId, bool reload) {
  Call("setInterstitialReloadAfterFailed", {adId, Text(reload)});
}

void RuDuzAndroid::LoadRv(const std::string& adId, const Placement& placement) { Call("loadRv", {adId, Text(placement)}); }
bool RuDuzAndroid::IsRvReady(const std::string& adId) { return AskBool("isRvReady", {adId}); }
void RuDuzAndroid::ShowRv(const std::string& adId, const Placement& placement) { Call("showRv", {adId, Text(placement)}); }
void RuDuzAndroid::DestroyRv(const std::string& adId) { Call("destroyRv", {adId}); }
void RuDuzAndroid::SetRVReloadAfterFailed(const std::string& adId, bool reload) {
  Call("setRVReloadAfterFailed", {adId, Text(reload)});
}

void RuDuzAndroid::LoadBanner(const std::string& adId, AdPosition position, const Placement& placement) {
  Call("loadBanner", {adId, Text(Extensions::ToInt(position)), Text(placement)});
}
bool RuDuzAndroid::IsBannerReady(const std::string& adId) { return AskBool("isBannerReady", {adId}); }
void RuDuzAndroid::ShowBanner(const std::string& adId, const Placement& placement) {
  Call("showBanner", {adId, Text(placement)});
}
void RuDuzAndroid::HideBanner(const std::string& adId) { Call("hideBanner", {adId}); }
void RuDuzAndroid::DestroyBanner(const std::string& adId) { Call("destroyBanner", {adId}); }
void RuDuzAndroid::EnableBannerAutoRefresh(const std::string& adId, bool enabled) {
  Call("enableBannerAutoRefresh", {adId, Text(enabled)});
}

void RuDuzAndroid::LoadMRec(const std::string& adId, AdPosition position, const Placement& placement) {
  Call("loadMRec", {adId, Text(Extensions::ToInt(position)), Text(placement)});
}
bool RuDuzAndroid::IsMRecReady(const std::string& adId) { return AskBool("isMRecReady", {adId}); }
void RuDuzAndroid::ShowMRec(const std::string& adId, const Placement& placement) { Call("showMRec", {adId, Text(placement)}); }
void RuDuzAndroid::HideMRec(const std::string& adId) { Call("hideMRec", {adId}); }
void RuDuzAndroid::DestroyMRec(const std::string& adId) { Call("destroyMRec", {adId}); }
void RuDuzAndroid::EnableMRecAutoRefresh(const std::string& adId, bool enabled) {
  Call("enableMRecAutoRefresh", {adId, Text(enabled)});
}

void RuDuzAndroid::ReportShowAdLimitedByClient(const std::string& adId, const std::string& limitation,
                                               const Placement& placement) {
  // The plugin takes the placement before the limitation.
  Call("reportShowAdLimitedByClient", {adId, Text(placement), limitation});
}

void RuDuzAndroid::SetAdjustTokens(const KaAdjustTokens& tokens) {
  NativeBridge& bridge = NativeBridge::Instance();
  const std::string builderClass(TokensBuilderClass);
  std::optional<std::string> builder = bridge.Call(builderClass, "<init>");
  if (!builder) {
    KaLogger::E("SetAdjustTokens: the native tokens builder is missing; tokens not passed");
    return;
  }
  const std::pair<const char*, const std::string*> setters[] = {
      {"tokenOfTop10", &tokens.Top10Token},
      {"tokenOfTop20", &tokens.Top20Token},
      {"tokenOfTop30", &tokens.Top30Token},
      {"tokenOfTop40", &tokens.Top40Token},
      {"tokenOfTop50", &tokens.Top50Token},
      {"tokenOfTop60", &tokens.Top60Token},
      {"tokenOfAdImpressionRevenue", &tokens.ADImpressionRevenueToken},
      {"tokenOfTotalAdsRevenue001", &tokens.TotalAdsRevenue001Token},
  };
  for (const auto& [method, token] : setters) bridge.Call(builderClass, method, {*builder, *token});
  std::optional<std::string> built = bridge.Call(builderClass, "build", {*builder});
  if (!built) {
    KaLogger::E("SetAdjustTokens: the native builder made no tokens; tokens not passed");
    return;
  }
  Call("setAdjustTokens", {*built});
}

void RuDuzAndroid::SetGameLevel(int level) { Call("setGameLevel", {Text(level)}); }
void RuDuzAndroid::SetUserId(const std::string& userId) { Call("setUserId", {userId}); }
void RuDuzAndroid::SetExtraParameter(const std::string& key, const std::string& value) {
  Call("setExtraParameter", {key, value});
}
void RuDuzAndroid::SetDeepUserLevel(int level) { Call("setDepthUserLevel", {Text(level)}); }

int RuDuzAndroid::GetFrequencyOfEvent(CountedEvent event) {
  std::optional<std::string> answer = Call("getFrequencyOfEvent", {Text(Extensions::ToInt(event))});
  int count = -1;
  if (answer) {
    auto [ptr, ec] = std::from_chars(answer->data(), answer->data() + answer->size(), count);
    if (ec != std::errc() || ptr != answer->data() + answer->size()) count = -1;
  }
  return count;
}

double RuDuzAndroid::GetLtAdValue() {
  std::optional<std::string> answer = Call("getLtAdValue");
  double value = 0.0;
  if (answer) {
    auto [ptr, ec] = std::from_chars(answer->data(), answer->data() + answer->size(), value);
    if (ec != std::errc() || ptr != answer->data() + answer->size()) value = 0.0;
  }
  return value;
}

void RuDuzAndroid::SetAllowedKeywordType(int types) {
  CheckKeywordTypes(types);
  Call("setAllowedKeywordType", {Text(types)});
}

void RuDuzAndroid::SetAdLtvMedium(double value) { Call("setAdLtvMedium", {Text(value)}); }
void RuDuzAndroid::SetAdLtvHigh(double value) { Call("setAdLtvHigh", {Text(value)}); }
void RuDuzAndroid::SetDaysOfNewUser(int days) { Call("setDaysOfNewUser", {Text(days)}); }
void RuDuzAndroid::SetDayCountSinceInstall(int days) { Call("setDayCountSinceInstall", {Text(days)}); }
void RuDuzAndroid::SetUacCampaign(const std::string& campaign) { Call("setUacCampaign", {campaign}); }

void RuDuzAndroid::SetBannerExtraParametersForMax(const std::string& adId, const std::string& key,
                                                  const std::string& value) {
  Call("setBannerExtraParametersForMax", {adId, key, value});
}
void RuDuzAndroid::SetMRecExtraParametersForMax(const std::string& adId, const std::string& key,
                                                const std::string& value) {
  Call("setMRecExtraParametersForMax", {adId, key, value});
}
void RuDuzAndroid::SetInterstitialExtraParametersForMax(const std::string& adId, const std::string& key,
                                                        const std::string& value) {
  Call("setInterstitialExtraParametersForMax", {adId, key, value});
}
void RuDuzAndroid::SetRewardedExtraParametersForMax(const std::string& adId, const std::string& key,
                                                    const std::string& value) {
  Call("setRewardedExtraParametersForMax", {adId, key, value});
}

}  // namespace orbix

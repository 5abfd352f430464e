#pragma once
// RuDuzAndroid: the real bridge. Every operation is a static-method call record on the
// plugin class (PluginClass) through the engine's NativeBridge, arguments in the plugin's
// order, as text: strings as they are, a missing string as "null", booleans "true"/"false",
// integers and doubles in the invariant decimal form, positions and mediations as their
// plugin codes. A query whose call gets no answer (no native side) reads false, 0, Max or
// -1 as the no-op bridge would.
//
// The attribution tokens are a native object: SetAdjustTokens creates a builder of
// TokensBuilderClass ("<init>", answered with the builder's handle), calls the eight
// setters on it (handle first, then the token), "build" (answered with the tokens' handle)
// and passes that handle to "setAdjustTokens". Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "ads/sdk/RuDuzBase.h"

namespace orbix {

class RuDuzAndroid : public RuDuzBase {
 public:
  static constexpr std::string_view PluginClass = "com.ruduz.kafororbix.KaOrbixPlugin";
  static constexpr std::string_view TokensBuilderClass = "com.adsdk.android.ads.KaAdjustTokens$Builder";
  static constexpr std::string_view NullText = "null";

  // The text forms above.
  static std::string Text(const Placement& value);
  static std::string Text(bool value);
  static std::string Text(int value);
  static std::string Text(double value);

  std::string GetSdkVersion() override;
  void InitializeSdk() override;
  bool ShouldShowConsentDialog() override;
  void ShowConsentDialog() override;
  void SetHasUserConsent(bool consent) override;
  Mediation GetMediation() override;
  void SetDefaultMediation(Mediation mediation) override;
  void SwitchMediation(Mediation mediation) override;
  void EnableAdLog(bool enabled) override;
  void ShowMediationDebugger() override;
  void SetTopValues(double top10, double top20, double top30, double top40, double top50, double top60) override;
  void SetEventLevel(int level) override;
  void LoadInterstitial(const std::string& adId, const Placement& placement) override;
  bool IsInterstitialReady(const std::string& adId) override;
  void ShowInterstitial(const std::string& adId, const Placement& placement) override;
  void DestroyInterstitial(const std::string& adId) override;
  void SetInterstitialReloadAfterFailed(const std::string& adId, bool reload) override;
  void LoadRv(const std::string& adId, const Placement& placement) override;
  bool IsRvReady(const std::string& adId) override;
  void ShowRv(const std::string& adId, const Placement& placement) override;
  void DestroyRv(const std::string& adId) override;
  void SetRVReloadAfterFailed(const std::string& adId, bool reload) override;
  void LoadBanner(const std::string& adId, AdPosition position, const Placement& placement) override;
  bool IsBannerReady(const std::string& adId) override;
  void ShowBanner(const std::string& adId, const Placement& placement) override;
  void HideBanner(const std::string& adId) override;
  void DestroyBanner(const std::string& adId) override;
  void EnableBannerAutoRefresh(const std::string& adId, bool enabled) override;
  void LoadMRec(const std::string& adId, AdPosition position, const Placement& placement) override;
  bool IsMRecReady(const std::string& adId) override;
  void ShowMRec(const std::string& adId, const Placement& placement) override;
  void HideMRec(const std::string& adId) override;
  void DestroyMRec(const std::string& adId) override;
  void EnableMRecAutoRefresh(const std::string& adId, bool enabled) override;
  void ReportShowAdLimitedByClient(const std::string& adId, const std::string& limitation,
                                   const Placement& placement) override;
  void SetAdjustTokens(const KaAdjustTokens& tokens) override;
  void SetGameLevel(int level) override;
  void SetUserId(const std::string& userId) override;
  void SetExtraParameter(const std::string& key, const std::string& value) override;
  void SetDeepUserLevel(int level) override;
  int GetFrequencyOfEvent(CountedEvent event) override;
  double GetLtAdValue() override;
  void SetAllowedKeywordType(int types) override;
  void SetAdLtvMedium(double value) override;
  void SetAdLtvHigh(double value) override;
  void SetDaysOfNewUser(int days) override;
  void SetDayCountSinceInstall(int days) override;
  void SetUacCampaign(const std::string& campaign) override;
  void SetBannerExtraParametersForMax(const std::string& adId, const std::string& key, const std::string& value) override;
  void SetMRecExtraParametersForMax(const std::string& adId, const std::string& key, const std::string& value) override;
  void SetInterstitialExtraParametersForMax(const std::string& adId, const std::string& key,
                                            const std::string& value) override;
  void SetRewardedExtraParametersForMax(const std::string& adId, const std::string& key,
                                        const std::string& value) override;

 private:
  static std::optional<std::string> Call(std::string_view method, std::vector<std::string> args = {});
  static bool AskBool(std::string_view method, std::vector<std::string> args);
};

}  // namespace orbix

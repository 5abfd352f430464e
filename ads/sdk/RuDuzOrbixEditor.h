/*
 * Gives callers a bridge they can use through RuDuzBase when there is no plugin to talk to. It
 * keeps no state, so nothing passed to a setter shows up in a later query. No request here leads
 * to a message, so code that waits for a loaded, closed or rewarded event will not get one from
 * this bridge.
 */
#pragma once
// RuDuzOrbixEditor: the no-op bridge for runs without a native side. Every operation does
// nothing; queries answer the fixed values a missing plugin stands for (not ready, no
// consent dialog, Max, "orbix_editor_placehodler", -1, 0).

#include "ads/sdk/RuDuzBase.h"

namespace orbix {

// Each pure virtual of RuDuzBase needs a body here, even an empty one, or the class becomes
// abstract and can't be created.
class RuDuzOrbixEditor final : public RuDuzBase {
 public:
  std::string GetSdkVersion() override { return "orbix_editor_placehodler"; }
  void InitializeSdk() override {}
  // False means a caller that asks first has no reason to open the dialog, which would do nothing
  // here.
  bool ShouldShowConsentDialog() override { return false; }
  void ShowConsentDialog() override {}
  void SetHasUserConsent(bool) override {}
  // Stays Max even after SetDefaultMediation or SwitchMediation was given another value.
  Mediation GetMediation() override { return Mediation::Max; }
  void SetDefaultMediation(Mediation) override {}
  void SwitchMediation(Mediation) override {}
  void EnableAdLog(bool) override {}
  void ShowMediationDebugger() override {}
  void SetTopValues(double, double, double, double, double, double) override {}
  void SetEventLevel(int) override {}
  void LoadInterstitial(const std::string&, const Placement&) override {}
  // Remains false after LoadInterstitial, so a caller that polls for readiness needs its own way
  // out.
  bool IsInterstitialReady(const std::string&) override { return false; }
  void ShowInterstitial(const std::string&, const Placement&) override {}
  void DestroyInterstitial(const std::string&) override {}
  void SetInterstitialReloadAfterFailed(const std::string&, bool) override {}
  void LoadRv(const std::string&, const Placement&) override {}
  bool IsRvReady(const std::string&) override { return false; }
  void ShowRv(const std::string&, const Placement&) override {}
  void DestroyRv(const std::string&) override {}
  void SetRVReloadAfterFailed(const std::string&, bool) override {}
  void LoadBanner(const std::string&, AdPosition, const Placement&) override {}
  bool IsBannerReady(const std::string&) override { return false; }
  void ShowBanner(const std::string&, const Placement&) override {}
  void HideBanner(const std::string&) override {}
  void DestroyBanner(const std::string&) override {}
  void EnableBannerAutoRefresh(const std::string&, bool) override {}
  void LoadMRec(const std::string&, AdPosition, const Placement&) override {}
  bool IsMRecReady(const std::string&) override { return false; }
  void ShowMRec(const std::string&, const Placement&) override {}
  void HideMRec(const std::string&) override {}
  void DestroyMRec(const std::string&) override {}
  void EnableMRecAutoRefresh(const std::string&, bool) override {}
  void ReportShowAdLimitedByClient(const std::string&, const std::string&, const Placement&) override {}
  // The forward declaration in RuDuzBase.h is enough here, because the tokens are taken by
  // reference and not read.
  void SetAdjustTokens(const KaAdjustTokens&) override {}
  void SetGameLevel(int) override {}
  void SetUserId(const std::string&) override {}
  void SetExtraParameter(const std::string&, const std::string&) override {}
  void SetDeepUserLevel(int) override {}
  // -1 can be told apart from a real count of 0.
  int GetFrequencyOfEvent(CountedEvent) override { return -1; }
  double GetLtAdValue() override { return 0.0; }
  // The one setter with an effect: a mask outside the range is logged, so a wrong value such as 16
  // shows up without a device. The result is dropped because there is nothing to send.
  void SetAllowedKeywordType(int types) override { CheckKeywordTypes(types); }
  void SetAdLtvMedium(double) override {}
  void SetAdLtvHigh(double) override {}
  void SetDaysOfNewUser(int) override {}
  void SetDayCountSinceInstall(int) override {}
  void SetUacCampaign(const std::string&) override {}
  void SetBannerExtraParametersForMax(const std::string&, const std::string&, const std::string&) override {}
  void SetMRecExtraParametersForMax(const std::string&, const std::string&, const std::string&) override {}
  void SetInterstitialExtraParametersForMax(const std::string&, const std::string&, const std::string&) override {}
  void SetRewardedExtraParametersForMax(const std::string&, const std::string&, const std::string&) override {}
};

}  // namespace orbix

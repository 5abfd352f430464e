#pragma once
// RuDuzBase: the operations of the native mediation plugin, one virtual per plugin method.
//
// RuDuzAndroid (through KaAdSdk) sends each one as a call record on the engine's native
// bridge; RuDuzOrbixEditor answers the fixed no-op values when no native side exists.
// The plugin answers load and show requests later, as messages to the RuDuzCallbacks
// object; InitCallbacks makes sure that receiver exists in the current scene.
// A missing placement is none. Main thread only.

#include <optional>
#include <string>

#include "ads/sdk/AdPosition.h"
#include "ads/sdk/CountedEvent.h"
#include "ads/sdk/Mediation.h"

namespace orbix {

class KaAdjustTokens;

class RuDuzBase {
 public:
  using Placement = std::optional<std::string>;

  virtual ~RuDuzBase() = default;

  // Creates the "RuDuzCallbacks" receiver when the current scene has none; logs an error
  // when a receiver other than the one created is already the instance.
  static void InitCallbacks();

  virtual std::string GetSdkVersion() = 0;
  virtual void InitializeSdk() = 0;
  virtual bool ShouldShowConsentDialog() = 0;
  virtual void ShowConsentDialog() = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual Mediation GetMediation() = 0;
  virtual void SetDefaultMediation(Mediation mediation) = 0;
  virtual void SwitchMediation(Mediation mediation) = 0;
  virtual void EnableAdLog(bool enabled) = 0;
  virtual void ShowMediationDebugger() = 0;
  virtual void SetTopValues(double top10, double top20, double top30, double top40, double top50, double top60) = 0;
  virtual void SetEventLevel(int level) = 0;

  virtual void LoadInterstitial(const std::string& adId, const Placement& placement) = 0;
  virtual bool IsInterstitialReady(const std::string& adId) = 0;
  virtual void ShowInterstitial(const std::string& adId, const Placement& placement) = 0;
  virtual void DestroyInterstitial(const std::string& adId) = 0;
  virtual void SetInterstitialReloadAfterFailed(const std::string& adId, bool reload) = 0;

  virtual void LoadRv(const std::string& adId, const Placement& placement) = 0;
  virtual bool IsRvReady(const std::string& adId) = 0;
  virtual void ShowRv(const std::string& adId, const Placement& placement) = 0;
  virtual void DestroyRv(const std::string& adId) = 0;
  virtual void SetRVReloadAfterFailed(const std::string& adId, bool reload) = 0;

  virtual void LoadBanner(const std::string& adId, AdPosition position, const Placement& placement) = 0;
  virtual bool IsBannerReady(const std::string& adId) = 0;
  virtual void ShowBanner(const std::string& adId, const Placement& placement) = 0;
  virtual void HideBanner(const std::string& adId) = 0;
  virtual void DestroyBanner(const std::string& adId) = 0;
  virtual void EnableBannerAutoRefresh(const std::string& adId, bool enabled) = 0;

  virtual void LoadMRec(const std::string& adId, AdPosition position, const Placement& placement) = 0;
  virtual bool IsMRecReady(const std::string& adId) = 0;
  virtual void ShowMRec(const std::string& adId, const Placement& placement) = 0;
  virtual void HideMRec(const std::string& adId) = 0;
  virtual void DestroyMRec(const std::string& adId) = 0;
  virtual void EnableMRecAutoRefresh(const std::string& adId, bool enabled) = 0;

  virtual void ReportShowAdLimitedByClient(const std::string& adId, const std::string& limitation,
                                           const Placement& placement) = 0;
  virtual void SetAdjustTokens(const KaAdjustTokens& tokens) = 0;
  virtual void SetGameLevel(int level) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
  virtual void SetDeepUserLevel(int level) = 0;
  virtual int GetFrequencyOfEvent(CountedEvent event) = 0;
  virtual double GetLtAdValue() = 0;
  // Outside 0..15 logs an error; the Android bridge still sends the value.
  virtual void SetAllowedKeywordType(int types) = 0;
  virtual void SetAdLtvMedium(double value) = 0;
  virtual void SetAdLtvHigh(double value) = 0;
  virtual void SetDaysOfNewUser(int days) = 0;
  virtual void SetDayCountSinceInstall(int days) = 0;
  virtual void SetUacCampaign(const std::string& campaign) = 0;

  virtual void SetBannerExtraParametersForMax(const std::string& adId, const std::string& key, const std::string& value) = 0;
  virtual void SetMRecExtraParametersForMax(const std::string& adId, const std::string& key, const std::string& value) = 0;
  virtual void SetInterstitialExtraParametersForMax(const std::string& adId, const std::string& key,
                                                    const std::string& value) = 0;
  virtual void SetRewardedExtraParametersForMax(const std::string& adId, const std::string& key,
                                                const std::string& value) = 0;

 protected:
  // False and logged through the ad layer's logger when outside 0..15.
  static bool CheckKeywordTypes(int types);
};

}  // namespace orbix

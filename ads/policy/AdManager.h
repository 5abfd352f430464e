#pragma once
// AdManager: the game's side of advertising and its one entry point for ads. It decides
// when an interstitial may interrupt play (the 10-second pacing after a close), runs
// rewarded videos and hands their result back once, keeps the banner up, passes the
// attribution tokens and the remote ad values to the plugin, and tracks whether a
// full-screen ad is up (AddShow; the app-open flow reads it). Widgets follow readiness
// through the GEvent_Ad_* records (AdEvents.h) on the engine's event bus.
//
// Below it sit the facade KaAdHandler and the app-open bridge VantManager. InitSDK (once,
// at start-up) connects them; before it, or without a native plugin, nothing is ever
// loaded, interstitials and videos are refused and onReward is never called.
// SetRewardedVideoSource replaces the facade's rewarded unit (tests, tools); SetServices
// connects the remote config and analytics (AdServices.h).
//
// A lazily created singleton (VantSingleton) that ends with the engine run; main thread.

#include <functional>
#include <optional>
#include <string>

#include "ads/policy/AdServices.h"
#include "ads/policy/InterstitialType.h"
#include "ads/policy/RewardedVideoType.h"
#include "core/app/VantSingleton.h"
#include "engine/core/DateTime.h"
#include "engine/events/Multicast.h"

namespace orbix {

class AdManager : public VantSingleton<AdManager> {
 public:
  using RewardCallback = std::function<void(bool rewarded)>;

  // A rewarded-video unit standing in for the facade's. isLoaded answers whether a video is
  // ready now; show plays it under the placement and calls onClosed(rewarded) once.
  struct RewardedVideoSource {
    std::function<bool()> isLoaded;
    std::function<void(const std::string& placement, RewardCallback onClosed)> show;
  };

  static constexpr float kCloseDelay = 0.3f;
  static constexpr double kLoadAllAdsInterval = 60.0;

  static inline Multicast<const std::string&> InterstitialCloseCallBack;
  static inline Multicast<const std::string&> RewardedCloseCallBack;
  static inline Multicast<bool> RewardedGottenCallBack;

  // Replaces the facade's rewarded unit; a source with empty functions restores it.
  void SetRewardedVideoSource(RewardedVideoSource source);
  void SetServices(AdServices services);
  const AdServices& Services() const { return _services; }

  // [SECTION] Start-up
  // Subscribes to the facade and VantManager, asks for an app-open ad, starts the facade
  // and passes the attribution tokens. A second call does nothing.
  void InitSDK();
  bool IsSdkInited() const { return _sdkInited; }
  // The remote-config push (run on every successful fetch of the remote config).
  void PushRemoteConfig();

  // [SECTION] Full-screen ads
  void ShowInterstitial(InterstitialType type, bool interLimit);
  void ShowOpenInterstitial(InterstitialType type);
  // Runs a rewarded video and calls onReward(rewarded) when it closes, right after
  // GEvent_Ad_Rewarded_Check. With nothing loaded onReward is never called: callers check
  // RewardedVideoLoaded() first.
  void ShowRewardVideo(RewardedVideoType type, RewardCallback onReward);

  bool RewardedVideoLoaded() const;
  bool InterstitialLoaded() const;
  bool OpenInterstitialLoaded() const;
  bool BannerLoaded() const;
  bool MercLoaded() const;

  void LoadRewardVideo();
  void LoadInterstitial();
  void LoadBanner();
  void RequestBanner();
  void RequestMrec();
  void LoadMerc();
  // At most once a minute, and only online: triggers what is not loaded.
  void LoadAllAds();

  // [SECTION] Banner, MRec, app-open ad, consent
  void ShowBanner(const std::string& id = {});
  void HideBanner();
  void ShowMrec();
  void HideMrec();
  void openAdRequest();
  bool openAdIsReady();
  void openAdShow();
  bool ShouldShowConsentDialog();
  void SetHasUserConsent(bool consent);
  void ShowMediationDebugger();
  void LogText(const std::string& text);
  void RequestNative(const std::string&) {}
  void ShowNative(const std::string&) {}
  void HideNative(const std::string&) {}

  // [SECTION] State
  bool AddShow() const { return _addShow; }
  void SetAddShow(bool value) { _addShow = value; }
  bool MrecShowing() const { return _mrecShowing; }
  InterstitialType CurrentInterstitialType() const { return _interstitialType; }
  DateTime LastInterCloseTime() const { return lastInterCloseTime; }

 private:
  friend class VantSingleton<AdManager>;
  AdManager();
  ~AdManager() override;

  void SubscribeFacade();
  void PassAdjustTokens();
  void OnRewardedClosed(bool rewarded, const RewardCallback& onReward);
  DateTime Now() const;

  RewardedVideoSource _rewarded;
  AdServices _services;
  bool _sdkInited = false;
  bool _addShow = false;
  bool _mrecShowing = false;
  bool _bannerLoadFirstSuc = false;  // never set: every banner load shows the banner
  DateTime lastInterCloseTime;
  DateTime lastLoadTime;
  InterstitialType _interstitialType = InterstitialType::None;
  RewardedVideoType _rewardedVideoType = RewardedVideoType::None;
};

}  // namespace orbix

/*
 * Turns the game's ad requests into calls on the KaAdHandler facade and the app-open bridge, and
 * turns their callbacks back into engine events, static callbacks and log events. InitSDK has to
 * run first: it subscribes the handlers, creates the bridge, starts the facade and hands over the
 * tokens. A show request checks readiness, raises _addShow and passes the placement on; a close,
 * failure or dismiss callback lowers the flag later. Interstitial pacing rests on
 * lastInterCloseTime, bulk loading on lastLoadTime. Remote values and analytics go through
 * _services, whose empty functions are filled in before use.
 */
#include "ads/policy/AdManager.h"

#include <array>

#include "ads/policy/AdEvents.h"
#include "ads/policy/VantManager.h"
#include "ads/sdk/AdType.h"
#include "ads/services/FirebaseEvents.h"
#include "ads/sdk/Extensions.h"
#include "ads/sdk/KaAdEvents.h"
#include "ads/sdk/KaAdHandler.h"
#include "ads/sdk/KaAdShowLimitation.h"
#include "ads/sdk/KaAdjustTokens.h"
#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/timer/DelayedActions.h"
#include "progression/status/GameConfig.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/TemplateService.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

KaAdHandler& Facade() { return KaAdHandler::Instance(); }

}  // namespace

// The fallbacks are in place from construction, so _services can be called without testing for
// empty functions. lastLoadTime starts at the present, so LoadAllAds does nothing during the first
// 60 seconds of this object's life.
AdManager::AdManager() : _services(AdServices{}.WithFallbacks()), lastLoadTime(Now()) {}

// The handlers capture this while the callback lists are static, so they must be removed before
// the object goes. TryGet is used because the engine may already be gone; without it there is no
// bus to leave.
AdManager::~AdManager() {
  if (Engine* engine = Engine::TryGet()) engine->Events().UnregisterAll(this);
  KaAdHandler::UnsubscribeAll(this);
  VantManager::GoogleOpenAdShowCallBack.UnsubscribeOwner(this);
  VantManager::GoogleOpenAdDismissCallBack.UnsubscribeOwner(this);
}

DateTime AdManager::Now() const { return Engine::Get().GetClock().NowLocal(); }

void AdManager::SetRewardedVideoSource(RewardedVideoSource source) { _rewarded = std::move(source); }

// Replaces the whole set: a function left empty here gets its built-in fallback, not the one from
// the previous set.
void AdManager::SetServices(AdServices services) { _services = services.WithFallbacks(); }

// [SECTION] Start-up

void AdManager::InitSDK() {
  if (_sdkInited) return;
  _sdkInited = true;
  // Subscribing comes before Facade().InitSDK(), so callbacks raised while the facade starts
  // already find their handlers.
  SubscribeFacade();
  // The bridge must exist before openAdRequest, which silently does nothing while there is no
  // instance.
  if (!VantManager::Instance()) VantManager::InitManager();
  openAdRequest();
  // With the epoch as the last close, the elapsed time is decades, so pacing does not hold back
  // the first interstitial.
  lastInterCloseTime = DateTime::FromMillis(0);
  Facade().InitSDK();
  PassAdjustTokens();
}

void AdManager::SubscribeFacade() {
  using K = KaAdHandler;
  K::OnSdkInitSuccessCallBack.Subscribe(this, [] {});
  K::BannerLoadedSuccessCallBack.Subscribe(this, [this](const std::string&) {
    if (!_bannerLoadFirstSuc) ShowBanner();
  });
  K::BannerLoadedFailedCallBack.Subscribe(this, [](const std::string&, const std::optional<std::string>&) {});
  K::InterstitialLoadedSuccessCallBack.Subscribe(
      this, [](const std::string&) { Engine::Get().Events().Send(GEvent_Ad_Interstitial_LoadedSuccess{}); });
  K::InterstitialLoadedFailedCallBack.Subscribe(this, [](const std::string&, const std::optional<std::string>&) {});
  K::InterstitialClickedCallBack.Subscribe(this, [](const std::string&) {});
  K::InterstitialShownCallBack.Subscribe(
      this, [this](const std::string&) { _services.logAdjustEvent("Ad_total_interstitial_show"); });
  // ShowInterstitial raised the flag before asking for the ad, so a failed play has to lower it.
  // lastInterCloseTime stays as it was: a failed play does not start a new pacing interval.
  K::InterstitialPlayFailedCallBack.Subscribe(
      this, [this](const std::string&, const std::optional<std::string>&) { _addShow = false; });
  // The close time is stamped at once, so pacing counts from the real close and not from the
  // delayed part below.
  K::InterstitialClosedCallBack.Subscribe(this, [this](const std::string& id) {
    _interstitialType = InterstitialType::None;
    lastInterCloseTime = Now();
    // The flag stays up for another 0.3 seconds and is lowered before the callback, so subscribers
    // already read AddShow() as false. The id is captured by value because the reference belongs
    // to a callback that has returned by then.
    Engine::Get().Delayed().Call(kNoObject, kCloseDelay, [this, id] {
      _addShow = false;
      if (InterstitialCloseCallBack.HasSubscribers()) InterstitialCloseCallBack.Invoke(id);
    }, true);
  });
  K::RewardedVideoLoadedSuccessCallBack.Subscribe(
      this, [](const std::string&) { Engine::Get().Events().Send(GEvent_Ad_Rewarded_Video_Loaded{}); });
  // A failed load sends the same event as a successful one; listeners learn the outcome by asking
  // RewardedVideoLoaded().
  K::RewardedVideoLoadedFailedCallBack.Subscribe(this, [](const std::string&, const std::optional<std::string>&) {
    Engine::Get().Events().Send(GEvent_Ad_Rewarded_Video_Loaded{});
  });
  K::RewardedVideoPlaySuccessCallBack.Subscribe(
      this, [this](const std::string&) { _services.logAdjustEvent("Ad_rewarded_video_showing"); });
  K::RewardedVideoPlayFailedCallBack.Subscribe(
      this, [this](const std::string&, const std::optional<std::string>&) { _addShow = false; });
  // Passes on a granted reward only; a video closed without one sends nothing here, and its result
  // travels through OnRewardedClosed.
  K::RewardedVideoGetRewardCallBack.Subscribe(this, [](const std::string&, const std::string&, int32_t) {
    if (RewardedGottenCallBack.HasSubscribers()) RewardedGottenCallBack.Invoke(true);
  });
  K::RewardedVideoCloseCallBack.Subscribe(this, [this](const std::string& id) {
    _services.logAdjustEvent("Ad_rewarded_video_end");
    // Here the order differs from the interstitial: subscribers run first and still read AddShow()
    // as true, and the flag drops after them.
    Engine::Get().Delayed().Call(kNoObject, kCloseDelay, [this, id] {
      if (RewardedCloseCallBack.HasSubscribers()) RewardedCloseCallBack.Invoke(id);
      _addShow = false;
    }, true);
  });
  // For app-open ads the flag goes up when the native side reports the ad on screen, not when
  // openAdShow asks for it.
  VantManager::GoogleOpenAdShowCallBack.Subscribe(this, [this](const std::string&) {
    _addShow = true;
    _services.logEvent("Ad_open_showing", {});
  });
  // Brings back the banner that openAdShow took down.
  VantManager::GoogleOpenAdDismissCallBack.Subscribe(this, [this](const std::string&) {
    _addShow = false;
    ShowBanner();
  });
  Engine::Get().Events().Register<GEvent_Firebase_FetchSuccess>(
      this, [this](const GEvent_Firebase_FetchSuccess&) { PushRemoteConfig(); });
}

// Looks up one token per event name in KaAdEvents::All and hands the set to the facade only if the
// builder accepts it.
void AdManager::PassAdjustTokens() {
  const auto& table = TemplateService::Instance().GetAdanalyticTemplate();
  std::array<std::string, 8> tokens;
  // The position in KaAdEvents::All decides the builder slot: 0 to 5 are Top10 to Top60, 6 is the
  // impression revenue and 7 the total revenue. Reordering that list would send tokens to the
  // wrong events. A name without a row leaves an empty string at its index.
  for (size_t i = 0; i < tokens.size(); ++i)
    if (const AdanalyticTemplate* row = table.Find(KaAdEvents::All[i])) tokens[i] = row->AndroidWord;
  KaAdjustTokens::Builder::Result built = KaAdjustTokens::Builder()
                                              .TokenOfTop10(tokens[0])
                                              .TokenOfTop20(tokens[1])
                                              .TokenOfTop30(tokens[2])
                                              .TokenOfTop40(tokens[3])
                                              .TokenOfTop50(tokens[4])
                                              .TokenOfTop60(tokens[5])
                                              .TokenOfAdImpressionRevenue(tokens[6])
                                              .TokenOfTotalAdsRevenue001(tokens[7])
                                              .Build();
  if (!built.tokens) {
    // A missing token costs the plugin its revenue events, not the player the game.
    VantLog::Error(this, "AdjustTokens", "{0}; the ad layer runs without attribution tokens", built.error);
    return;
  }
  Facade().SetAdjustTokens(*built.tokens);
}

// Reads each value through _services at the moment of the call, so a repeated push carries the
// latest values. With the fallback services the built-in defaults are sent instead.
void AdManager::PushRemoteConfig() {
  RuDuzBase& bridge = Facade().Bridge();
  const AdServices& s = _services;
  // The arguments are positional, from top 10 to top 60 percent; the defaults fall from 0.4 to
  // 0.05 in that order.
  bridge.SetTopValues(s.getDoubleRemoteConfig("s_ad_top10percent"), s.getDoubleRemoteConfig("s_ad_top20percent"),
                      s.getDoubleRemoteConfig("s_ad_top30percent"), s.getDoubleRemoteConfig("s_ad_top40percent"),
                      s.getDoubleRemoteConfig("s_ad_top50percent"), s.getDoubleRemoteConfig("s_ad_top60percent"));
  bridge.SetEventLevel(s.getIntRemoteConfig("adsdk_log_level"));
  // The configured number is not a Mediation value by itself and must go through the conversion.
  // This choice also decides which units AdConfig returns for the current mediation.
  bridge.SwitchMediation(Extensions::RemoteConfig2Mediation(s.getIntRemoteConfig("ad_md_style")));
  bridge.SetDeepUserLevel(s.getIntRemoteConfig("DepthUserLevel"));
  bridge.SetAllowedKeywordType(s.getIntRemoteConfig("adsdk_keyword_type"));
  bridge.SetAdLtvMedium(s.getDoubleRemoteConfig("adsdk_ltv_medium"));
  bridge.SetAdLtvHigh(s.getDoubleRemoteConfig("adsdk_ltv_high"));
  bridge.SetUacCampaign(s.getStringRemoteConfig("adsdk_uac_campaign"));
  bridge.SetDaysOfNewUser(s.getIntRemoteConfig("adsdk_days_of_new_user"));
  // Unlike the values above, this one comes from the player's local status and not from the remote
  // config.
  bridge.SetDayCountSinceInstall(StatusUtil::LaunchDay.Get());
}

// [SECTION] Full-screen ads

void AdManager::ShowInterstitial(InterstitialType type, bool interLimit) {
  // With a limit of 10 seconds and a close at 12:00:00, a request at 12:00:07 gives 7 < 10 and is
  // dropped without a report; at 12:00:10 it passes. With interLimit false the test is skipped.
  if (interLimit && (Now() - lastInterCloseTime).TotalSeconds() < double(GameConfig::InterstitialIntervalLimit)) return;
  _interstitialType = type;
  const std::string placement = InterstitialTypeName(type);
  if (InterstitialLoaded()) {
    // Raised before ShowAd, so that a failure callback arriving during the call can lower it and
    // is not overwritten afterwards.
    _addShow = true;
    Facade().ShowAd(&AdType::Interstitial::Default, placement);
  } else {
    // A request with nothing loaded is reported with its placement and leaves _addShow alone,
    // because no ad goes up.
    Facade().ReportShowAdLimitedByClient(&AdType::Interstitial::Default, KaAdShowLimitation::ADNotReady, placement);
  }
}

// Gated by the player's highest level instead of the time since the last close. It uses the
// separate Open unit, and a loaded ad is still refused while the network is unreachable.
void AdManager::ShowOpenInterstitial(InterstitialType type) {
  if (StatusUtil::TotalHighestLevel.Get() < GameConfig::IntersitialShowLevel) return;
  _interstitialType = type;
  const std::string placement = InterstitialTypeName(type);
  if (OpenInterstitialLoaded() && _services.isInternetReachable()) {
    _addShow = true;
    Facade().ShowAd(&AdType::Interstitial::Open, placement);
  } else {
    Facade().ReportShowAdLimitedByClient(&AdType::Interstitial::Open, "NotReady", placement);
  }
}

void AdManager::ShowRewardVideo(RewardedVideoType type, RewardCallback onReward) {
  // Both events are logged before readiness is known, so they also count requests that end in the
  // refusal below.
  _services.logAdjustEvent("Ad_rewarded_video_click");
  _services.logAdjustEvent("Ad_rewarded_video_show");
  const std::string placement = RewardedVideoTypeName(type);
  if (RewardedVideoLoaded()) {
    _addShow = true;
    VantLog::Log(this, "AdLoadComplete", "RVShow");
    // The wrapper owns the caller's callback until the video closes and routes the result through
    // OnRewardedClosed, whichever unit plays it. That keeps the event ahead of the reward for
    // both.
    auto closed = [this, onReward = std::move(onReward)](bool rewarded) { OnRewardedClosed(rewarded, onReward); };
    if (_rewarded.show)
      _rewarded.show(placement, std::move(closed));
    else
      Facade().ShowAd(&AdType::RewardedVideo::MainRewarded, placement, std::move(closed));
    return;
  }
  VantLog::Log(this, "AdLoadFail", "RVLimited");
  Facade().ReportShowAdLimitedByClient(&AdType::RewardedVideo::MainRewarded, KaAdShowLimitation::ADNotReady, placement);
}

// The event goes out before the reward, so its listeners run while the reward is still unapplied.
// An empty onReward is accepted.
void AdManager::OnRewardedClosed(bool rewarded, const RewardCallback& onReward) {
  VantLog::Log(this, "ShowRewarded", "call rst {0}", rewarded);
  Engine::Get().Events().Send(GEvent_Ad_Rewarded_Check{});
  if (onReward) onReward(rewarded);
}

// A replacement source's answer wins outright; the facade is asked only when isLoaded is empty.
bool AdManager::RewardedVideoLoaded() const {
  if (_rewarded.isLoaded) return _rewarded.isLoaded();
  return Facade().IsAdLoaded(&AdType::RewardedVideo::MainRewarded);
}
bool AdManager::InterstitialLoaded() const { return Facade().IsAdLoaded(&AdType::Interstitial::Default); }
bool AdManager::OpenInterstitialLoaded() const { return Facade().IsAdLoaded(&AdType::Interstitial::Open); }
bool AdManager::BannerLoaded() const { return Facade().IsAdLoaded(&AdType::Banner::Default); }
bool AdManager::MercLoaded() const { return Facade().IsAdLoaded(&AdType::MRec::Default); }

void AdManager::LoadRewardVideo() { Facade().TriggerAd(&AdType::RewardedVideo::MainRewarded); }
void AdManager::LoadInterstitial() { Facade().TriggerAd(&AdType::Interstitial::Default); }
void AdManager::LoadBanner() { Facade().TriggerAd(&AdType::Banner::Default); }
void AdManager::RequestBanner() { Facade().TriggerAd(&AdType::Banner::Default); }
void AdManager::RequestMrec() { Facade().TriggerAd(&AdType::MRec::Default); }
void AdManager::LoadMerc() { Facade().TriggerAd(&AdType::MRec::Default); }

void AdManager::LoadAllAds() {
  const DateTime now = Now();
  // After a round at second 100, a call at 159 returns and one at 160 goes on. An offline call
  // returns before the stamp below, so it does not use up the interval.
  if ((now - lastLoadTime).TotalSeconds() < kLoadAllAdsInterval || !_services.isInternetReachable()) return;
  lastLoadTime = now;
  // Only these three units are covered; the MRec and the Open interstitial are not triggered here.
  if (!RewardedVideoLoaded()) Facade().TriggerAd(&AdType::RewardedVideo::MainRewarded);
  if (!InterstitialLoaded()) Facade().TriggerAd(&AdType::Interstitial::Default);
  if (!BannerLoaded()) Facade().TriggerAd(&AdType::Banner::Default);
}

// [SECTION] Banner, MRec, app-open ad, consent

void AdManager::ShowBanner(const std::string&) { Facade().ShowAd(&AdType::Banner::Default); }
void AdManager::HideBanner() { Facade().HideAd(&AdType::Banner::Default); }

void AdManager::ShowMrec() {
  // The flag follows readiness at this moment, while the show request below is sent either way.
  if (MercLoaded()) _mrecShowing = true;
  // AdConfig places the banner and the MRec at the same bottom-centre position, so the banner has
  // to go first. HideMrec does not bring it back.
  HideBanner();
  Facade().ShowAd(&AdType::MRec::Default);
}

void AdManager::HideMrec() {
  _mrecShowing = false;
  Facade().HideAd(&AdType::MRec::Default);
}

void AdManager::openAdRequest() {
  if (VantManager* vant = VantManager::Instance()) vant->openAdRequest();
}
bool AdManager::openAdIsReady() {
  VantManager* vant = VantManager::Instance();
  return vant && vant->openAdIsReady();
}
// The banner goes down first and returns with the dismiss event. Ask openAdIsReady beforehand:
// without a native manager no ad is shown and no dismiss event follows.
void AdManager::openAdShow() {
  HideBanner();
  if (VantManager* vant = VantManager::Instance()) vant->openAdShow();
}

bool AdManager::ShouldShowConsentDialog() { return Facade().ShouldShowConsentDialog(); }
void AdManager::SetHasUserConsent(bool consent) { Facade().SetHasUserConsent(consent); }
void AdManager::ShowMediationDebugger() { Facade().ShowMediationDebugger(); }
void AdManager::LogText(const std::string& text) { Engine::Get().Events().Send(GEvent_AdDemo_Log{text}); }

}  // namespace orbix

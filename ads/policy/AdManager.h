#pragma once
// AdManager: the game's one entry point for ads. Game code asks it whether a rewarded
// video is ready and asks it to run one; widgets follow readiness through the
// GEvent_Ad_* records (AdEvents.h) on the engine's event bus.
//
// The ad layer below (the facade over the mediation plugin) plugs in through
// SetRewardedVideoSource. Until it does, nothing is ever loaded: RewardedVideoLoaded()
// answers false and ShowRewardVideo logs the refusal and never calls back, which is the
// real state of a build without an ad layer. Interstitials, banners, the refusal report
// to the plugin and the ad analytics arrive with that layer.
//
// A lazily created singleton (VantSingleton); main thread only.

#include <functional>
#include <string>

#include "ads/policy/RewardedVideoType.h"
#include "core/app/VantSingleton.h"

namespace orbix {

class AdManager : public VantSingleton<AdManager> {
 public:
  using RewardCallback = std::function<void(bool rewarded)>;

  // The ad layer's rewarded-video unit. isLoaded answers whether a video is ready now;
  // show plays it under the placement and calls onClosed(rewarded) once when it closes.
  struct RewardedVideoSource {
    std::function<bool()> isLoaded;
    std::function<void(const std::string& placement, RewardCallback onClosed)> show;
  };

  // Connects the ad layer; a source with empty functions disconnects it.
  void SetRewardedVideoSource(RewardedVideoSource source);

  bool RewardedVideoLoaded() const;

  // Runs a rewarded video and calls onReward(rewarded) when it closes, right after
  // GEvent_Ad_Rewarded_Check. With nothing loaded onReward is never called: callers check
  // RewardedVideoLoaded() first.
  void ShowRewardVideo(RewardedVideoType type, RewardCallback onReward);

 private:
  friend class VantSingleton<AdManager>;
  AdManager() = default;

  void OnRewardedClosed(bool rewarded, const RewardCallback& onReward);

  RewardedVideoSource _rewarded;
};

}  // namespace orbix

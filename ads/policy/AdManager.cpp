#include "ads/policy/AdManager.h"

#include "ads/policy/AdEvents.h"
#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "shell/platform/VantLog.h"

namespace orbix {

void AdManager::SetRewardedVideoSource(RewardedVideoSource source) { _rewarded = std::move(source); }

bool AdManager::RewardedVideoLoaded() const { return _rewarded.isLoaded && _rewarded.isLoaded(); }

void AdManager::ShowRewardVideo(RewardedVideoType type, RewardCallback onReward) {
  if (RewardedVideoLoaded() && _rewarded.show) {
    VantLog::Log(this, "AdLoadComplete", "RVShow");
    _rewarded.show(RewardedVideoTypeName(type), [this, onReward = std::move(onReward)](bool rewarded) {
      OnRewardedClosed(rewarded, onReward);
    });
    return;
  }
  VantLog::Log(this, "AdLoadFail", "RVLimited");
}

void AdManager::OnRewardedClosed(bool rewarded, const RewardCallback& onReward) {
  VantLog::Log(this, "ShowRewarded", "call rst {0}", rewarded);
  Engine::Get().Events().Send(GEvent_Ad_Rewarded_Check{});
  if (onReward) onReward(rewarded);
}

}  // namespace orbix

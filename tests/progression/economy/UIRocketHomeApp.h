#pragma once
// UIRocketHomeApp: the home screen as start-up leaves it, on overall level `now` of
// `highest`, with a fake rewarded-video unit; for the widgets placed on it.

#include <string>
#include <string_view>

#include "ads/policy/FakeRewardedVideo.h"
#include "core/app/GameManager.h"
#include "core/entities/ObjectPoolManager.h"
#include "core/ui/PanelHome.h"
#include "engine/ui/UIManager.h"
#include "progression/status/StatusUtil.h"
#include "shell/ui/UILevel.h"
#include "support/TestEngine.h"

namespace orbix::testing {

struct UIRocketHomeApp {
  static constexpr std::string_view kFooter = "PanelHome/PanelBase/ImgBaseUI/ImgBaseFooterLayout/";

  UIRocketHomeApp(int now, int highest, int rockets = 0, int coins = 0) {
    video.Connect();
    StatusUtil::TotalNowLevel = now;
    StatusUtil::TotalHighestLevel = highest;
    StatusUtil::NowLevelType = LevelType::Normal;
    StatusUtil::NowNormalLevel = now;
    StatusUtil::LastSigninDate = env.Get().GetClock().NowLocal();
    StatusUtil::HasSigninReward = false;
    StatusUtil::RocketCount = rockets;
    StatusUtil::Coins = coins;
    GameManager::Instance().Init();
    ObjectPoolManager::Instance().InitPool();
    home = env.Get().UI().OpenPanel<PanelHome>(UILevel_Common);
    env.Run(4.0f);
  }
  bool Click(std::string_view below) { return env.Get().UI().ClickPath(std::string(kFooter) + std::string(below)).Ok(); }
  static bool Shown(const Component* element) { return element && element->Owner().ActiveInHierarchy(); }

  FakeRewardedVideo video;
  TestEngine env;
  PanelHome* home = nullptr;
};

}  // namespace orbix::testing

#include "core/app/LaunchManager.h"

#include "core/app/GameManager.h"
#include "core/board/LevelModeController.h"
#include "engine/core/Engine.h"
#include "progression/status/StatusUtil.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/VantLog.h"

namespace orbix {

void LaunchManager::OnSingletonInit() {
  Engine& engine = Engine::Get();
  _frameHook = engine.AddHook(FramePhase::Update, [this] { Update(); });
  _focusSub = engine.ApplicationFocus.Subscribe([this](bool focus) { OnApplicationFocus(focus); });
  _pauseSub = engine.ApplicationPause.Subscribe([this](bool paused) { OnApplicationPause(paused); });
  _quitSub = engine.ApplicationQuit.Subscribe([this] { OnApplicationQuit(); });
}

void LaunchManager::OnDestroy() {
  if (Engine* engine = Engine::TryGet()) {
    engine->RemoveHook(_frameHook);
    engine->ApplicationFocus.Unsubscribe(_focusSub);
    engine->ApplicationPause.Unsubscribe(_pauseSub);
    engine->ApplicationQuit.Unsubscribe(_quitSub);
  }
}

void LaunchManager::Init() {
  InitDate();
  InitVersionInfo();
}

void LaunchManager::InitDate() {
  const DateTime now = Engine::Get().GetClock().NowLocal();
  StatusUtil::LaunchTime = StatusUtil::LaunchTime + 1;
  if (StatusUtil::InstallDate.Get().Year() <= 1970) StatusUtil::InstallDate = now;
  VantLog::Log(this, "", "Launch time:{0}", StatusUtil::LaunchTime.Get());

  const TimeSpan sinceLastCounted = now - StatusUtil::LaunchDate.Get();
  CheckDailyReward();
  if (sinceLastCounted >= TimeSpan::FromDays(1)) {
    StatusUtil::LaunchDay = StatusUtil::LaunchDay + 1;
    VantLog::Log(this, "", "New Day");
    StatusUtil::LaunchDate = now;
  } else {
    VantLog::Log(this, "", "Old Day");
  }
}

void LaunchManager::InitVersionInfo() {
  const std::string appVersion = BuildSettings::Instance().GetString("App.Version", "0.0.0");
  if (StatusUtil::LaunchTime == 1) {
    StatusUtil::InstallVersion = appVersion;
  } else if (StatusUtil::CurrentVersion.Get() != appVersion) {
    StatusUtil::UpdateFromVersion = StatusUtil::CurrentVersion.Get();
    // A level in progress is never resumed across an update.
    LevelModeController::ForceDeleteData();
  }
  StatusUtil::CurrentVersion = appVersion;
}

void LaunchManager::CheckDailyReward() {
  const DateTime now = Engine::Get().GetClock().NowLocal();
  const DateTime last = StatusUtil::LastSigninDate;
  if (last.Year() < now.Year() || (last.Year() == now.Year() && last.DayOfYear() < now.DayOfYear())) {
    StatusUtil::LastSigninDate = now;
    StatusUtil::HasFirstReward = true;
    StatusUtil::HasSigninReward = true;
  }
  // Measured from the midnight that began the last sign-in day: two whole calendar days
  // without a launch break the sign-in streak.
  const TimeSpan sinceLastMidnight = last.TimeOfDay() + (now - last);
  if (sinceLastMidnight >= TimeSpan::FromDays(2)) StatusUtil::DailySignCount = 0;
}

void LaunchManager::OnApplicationFocus(bool hasFocus) {
  VantLog::Log(this, "OnApplicationFocus", hasFocus ? "True" : "False");
  // Before start-up has made the game manager there is no game to save.
  if (GameManager::Exists()) GameManager::Instance().ApplicationFocus(hasFocus);
}

void LaunchManager::OnApplicationPause(bool paused) {
  VantLog::Log(this, "OnApplicationPause", paused ? "True" : "False");
}

void LaunchManager::OnApplicationQuit() { VantLog::Log(this, "OnApplicationQuit", ""); }

void LaunchManager::Update() {
  if (UpdateEvent.HasSubscribers()) UpdateEvent.Invoke();
}

}  // namespace orbix

#pragma once
// LaunchManager: the game's link to the application life cycle.
//
// Lives on its own scene object for the whole run (created by the start-up sequence through
// the framework's scene-object singleton). Turns the engine's frame into the one per-frame
// UpdateEvent the game's own frame code subscribes to, logs focus, pause and quit, and
// keeps the launch bookkeeping: launch count and days, install date and version, and the
// daily reward flags. IsInited tells the rest of the program that start-up has finished.
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/events/Multicast.h"
#include "engine/scene/MonoSingleton.h"

namespace orbix {

class LaunchManager : public MonoSingleton<LaunchManager> {
 public:
  // Invoked once every frame while it has subscribers.
  Multicast<> UpdateEvent;
  // False until the start-up sequence has initialised every service.
  bool IsInited = false;

  // Launch counters, then version bookkeeping, in that order.
  void Init();
  void InitDate();
  void InitVersionInfo();
  // Also run at every game start and restart.
  void CheckDailyReward();

  // Engine hooks; the engine's application events reach them through OnSingletonInit.
  void OnApplicationFocus(bool hasFocus);
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();
  void Update();

 protected:
  void OnSingletonInit() override;
  void OnDestroy() override;

 private:
  uint64_t _frameHook = 0;
  uint64_t _focusSub = 0;
  uint64_t _pauseSub = 0;
  uint64_t _quitSub = 0;
};

}  // namespace orbix

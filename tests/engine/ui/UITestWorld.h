#pragma once
// UITestWorld: the services a UIManager needs, built alone (no Engine), and a frame step
// that advances tweens and delayed actions on unscaled time the way the engine does.

#include "engine/audio/AudioKit.h"
#include "engine/core/FrameTime.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Scene.h"
#include "engine/timer/DelayedActions.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UIManager.h"

namespace orbix::testing {

struct UITestWorld {
  ObjectRegistry registry;
  Scene scene{registry};
  TweenManager tweens{registry};
  EventBus events;
  DelayedActions delayed{registry};
  AudioKit audio;
  FrameTime time;
  UIManager ui{scene, tweens, events, delayed, audio};

  // One frame of dt seconds at the given time scale (0 = game paused).
  void Step(float dt, float timeScale = 1.0f) {
    time.timeScale = timeScale;
    time.deltaTime = dt * timeScale;
    time.unscaledDeltaTime = dt;
    time.time += time.deltaTime;
    time.unscaledTime += dt;
    ++time.frameCount;
    scene.RunStarts();
    tweens.Update(time.deltaTime, dt);
    delayed.Step(time);
    scene.FlushDestroyed();
  }
  // Whole frames of 1/60 s until `seconds` have passed.
  void Run(float seconds, float timeScale = 1.0f) {
    for (int frames = static_cast<int>(seconds * 60.0f + 0.5f); frames > 0; --frames) Step(1.0f / 60.0f, timeScale);
  }
};

}  // namespace orbix::testing

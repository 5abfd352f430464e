#pragma once
// TweenFixture: a tween manager on its own registry, with a linear float tween and a
// fixed-step runner, for the tween and sequence tests.

#include <gtest/gtest.h>

#include "engine/core/ObjectRegistry.h"
#include "engine/tween/TweenManager.h"

namespace orbix::testing {

class TweenFixture : public ::testing::Test {
 protected:
  // A linear float tween on `value` from its current value to `end`.
  TweenHandle Linear(float& value, float end, float duration) {
    return tweens.To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
  void Run(float seconds, float dt = 0.25f) {
    for (float t = 0.0f; t + 1e-6f < seconds; t += dt) tweens.Update(dt, dt);
  }

  ObjectRegistry registry;
  TweenManager tweens{registry};
};

}  // namespace orbix::testing

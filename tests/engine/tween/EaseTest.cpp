/*
 * Pins down the easing curves: their end values, their names and selected points worked out by
 * hand. The first test loops over the whole enum, so a newly added curve is covered once
 * kEaseCount includes it. The second one checks the shape between the ends, which the first cannot
 * see.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace orbix {

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndKnowsItsName) {
  // Relies on the enumerators running from 0 to kEaseCount - 1 without gaps.
  for (int i = 0; i < kEaseCount; ++i) {
    auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(ease)));
    EXPECT_FLOAT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
    // Close to the ends the curves must be close to the ends too (no jump at the clamp;
    // the circular curves rise as a square root there).
    EXPECT_NEAR(EvaluateEase(ease, 1e-5f), 0.0f, 1e-2f);
    // The tolerance is set by the circular curves: InCirc is sqrt(2e-5), about 0.0045, away from 1
    // here.
    EXPECT_NEAR(EvaluateEase(ease, 1.0f - 1e-5f), 1.0f, 1e-2f);
    ASSERT_EQ(EaseFromName(EaseName(ease)), ease);
  }
  EXPECT_EQ(EaseFromName("outquad"), std::nullopt) << "names are exact";
}

TEST(Ease, MidValuesMatchTheFormulas) {
  struct Row {
    Ease ease;
    float t;
    float expected;
  };
  // InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625. In curves mirror Out curves as 1 - Out(1 - t), so
  // InElastic at 0.85 is 1 - 1.3535534.
  const Row rows[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InBack, 0.5f, -0.0876975f},       // 0.25 * (2.70158 * 0.5 - 1.70158)
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f},      // 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutElastic, 0.15f, 1.3535534f},   // 2^-1.5 * sin(pi / 2) + 1 (period 0.3, shift 0.075)
      {Ease::InElastic, 0.85f, -0.3535534f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(EaseName(row.ease)));
    EXPECT_NEAR(EvaluateEase(row.ease, row.t), row.expected, 1e-5f);
  }
}

}  // namespace orbix

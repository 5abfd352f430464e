#pragma once
// Ease: the easing curves of the tween library, by value and by name.
//
// Every curve maps normalised time t in [0, 1] to a progress value with f(0) = 0 and
// f(1) = 1; Back and Elastic overshoot in between. The formulas are the classic Penner
// set, in the form DOTween uses, so durations and curves written for that library read
// the same here. Stateless and thread-safe.

#include <cstdint>
#include <optional>
#include <string_view>

namespace orbix {

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;
// Back overshoot and Elastic amplitude when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Progress for normalised time t (clamped to [0, 1]). `overshootOrAmplitude` is the Back
// overshoot or the Elastic amplitude; `period` is the Elastic period as a share of the
// duration (0: the curve's own default).
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

// "OutQuad" for Ease::OutQuad; the names are the enumerator names.
std::string_view EaseName(Ease ease);
// The ease of that exact name, or nullopt.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace orbix

/*
 * Turns a tween's normalised time into a value and hands it to the setter. StartValue runs first:
 * it reads the getter and stores the resolved start state in the tween's variant. ApplyValue then
 * works from that stored state, so a frame's result depends on time and loop index, not on the
 * frame before. Both dispatch on the variant's type, and an empty variant does nothing. BuildPunch
 * fills the swing tables without which a punch never calls its setter.
 */
#include "engine/tween/TweenSlot.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Euler.h"

namespace orbix {
namespace {

// [SECTION] Value arithmetic: quaternions compose where vectors add.
template <typename T>
T Offset(T base, T by) { return base + by; }
// The right-hand factor turns first, so `by` acts about the axes of `base`.
glm::quat Offset(glm::quat base, glm::quat by) { return base * by; }

// t is not clamped: an ease that leaves 0..1 carries the value past a or b.
template <typename T>
T Interpolate(T a, T b, float t) { return a + (b - a) * t; }
glm::quat Interpolate(glm::quat a, glm::quat b, float t) { return glm::slerp(a, b, t); }

template <typename T>
T IncrementalBase(const ValueTween<T>& v, int loop) { return v.start + (v.end - v.start) * float(loop); }

float Eased(const TweenSlot& t, float n) { return EvaluateEase(t.ease, n, t.overshoot, t.period); }

// Gives the equivalent turn within -180..180: 350 becomes -10 and -270 becomes 90. fmod keeps the
// sign, so both sides need a correction.
float WrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a < -180.0f) a += 360.0f;
  return a;
}

template <typename T>
void StartPlain(const TweenSlot& tween, ValueTween<T>& v) {
  T current = v.get ? v.get() : T{};
  T given = tween.relative ? Offset(current, v.endInput) : v.endInput;
  if (!tween.isFrom) {
    v.start = current;
    v.end = given;
  } else if (v.hasFrom) {
    v.start = v.fromInput;
    v.end = given;
  } else {
    // A From without its own start value swaps the ends: at 10, a relative 3 starts at 13 and
    // returns to 10.
    v.start = given;
    v.end = current;
  }
}

template <typename T>
void ApplyPlain(const TweenSlot& tween, ValueTween<T>& v, float n, int loop) {
  if (!v.set) return;
  float e = Eased(tween, n);
  if (tween.loopType == LoopType::Incremental) {
    T base = IncrementalBase(v, loop);
    // With start 2 and end 5, loop 2 runs from 8 to 11.
    v.set(Interpolate(base, Offset(base, v.end - v.start), e));
  } else {
    v.set(Interpolate(v.start, v.end, e));
  }
}
// Incremental quaternion loops are not offered; they replay like Restart.
void ApplyPlain(const TweenSlot& tween, ValueTween<glm::quat>& v, float n, int) {
  if (v.set) v.set(Interpolate(v.start, v.end, Eased(tween, n)));
}

// [SECTION] Paths
glm::vec3 CatmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float u) {
  float u2 = u * u, u3 = u2 * u;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

glm::vec3 CatmullRomTangent(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float u) {
  return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u +
                 3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * u * u);
}

// Position (and, when asked, direction of travel) at curve parameter s in [0, segments]:
// segment floor(s), fraction s - floor(s).
glm::vec3 PathPoint(const PathTween& path, float s, glm::vec3* tangent = nullptr) {
  const auto& w = path.waypoints;
  const int segments = int(w.size()) - 1;
  if (segments <= 0) return w.empty() ? glm::vec3(0.0f) : w[0];
  s = std::clamp(s, 0.0f, float(segments));
  // s equal to `segments` would name a segment past the end; it becomes the last one with u = 1,
  // which keeps w[i + 1] in range.
  int i = std::min(int(s), segments - 1);
  float u = s - float(i);
  if (path.type == PathType::Linear) {
    if (tangent) *tangent = w[i + 1] - w[i];
    return w[i] + (w[i + 1] - w[i]) * u;
  }
  // Ends are extended by reflection so the curve starts and stops along its first and last legs.
  glm::vec3 p1 = w[i], p2 = w[i + 1];
  glm::vec3 p0 = i > 0 ? w[i - 1] : 2.0f * p1 - p2;
  glm::vec3 p3 = i + 2 <= segments ? w[i + 2] : 2.0f * p2 - p1;
  if (tangent) *tangent = CatmullRomTangent(p0, p1, p2, p3, u);
  return CatmullRom(p0, p1, p2, p3, u);
}

int Subdivisions(const PathTween& path) { return path.type == PathType::Linear ? 1 : std::max(1, path.resolution); }

// Sums straight chords between samples, so lengths[k] is the distance at s = k / sub. Two segments
// of 10 subdivisions give 21 entries; a single waypoint leaves the table empty, which PathAt
// checks for.
void BuildLengths(PathTween& path) {
  path.lengths.clear();
  const int segments = int(path.waypoints.size()) - 1;
  if (segments <= 0) return;
  const int sub = Subdivisions(path);
  const int samples = segments * sub;
  path.lengths.reserve(size_t(samples) + 1);
  path.lengths.push_back(0.0f);
  glm::vec3 previous = path.waypoints[0];
  float total = 0.0f;
  for (int k = 1; k <= samples; ++k) {
    glm::vec3 p = PathPoint(path, float(k) / float(sub));
    total += glm::length(p - previous);
    path.lengths.push_back(total);
    previous = p;
  }
}

// Position after the share `e` of the path's length (constant speed along the curve).
glm::vec3 PathAt(const PathTween& path, float e, glm::vec3* tangent) {
  if (path.lengths.size() < 2) return path.waypoints.empty() ? glm::vec3(0.0f) : path.waypoints.back();
  const float total = path.lengths.back();
  if (total <= 0.0f) return path.waypoints.back();
  const float wanted = std::clamp(e, 0.0f, 1.0f) * total;
  // Finds the last entry not above `wanted`, then interpolates inside its interval. With lengths
  // 0, 2, 6 and wanted 3, k is 1 and frac is 0.25.
  auto it = std::upper_bound(path.lengths.begin(), path.lengths.end(), wanted);
  size_t k = it == path.lengths.begin() ? 0 : size_t(it - path.lengths.begin()) - 1;
  k = std::min(k, path.lengths.size() - 2);
  float span = path.lengths[k + 1] - path.lengths[k];
  float frac = span > 0.0f ? (wanted - path.lengths[k]) / span : 0.0f;
  return PathPoint(path, (float(k) + frac) / float(Subdivisions(path)), tangent);
}

void StartPath(PathTween& path) {
  glm::vec3 current = path.get ? path.get() : glm::vec3(0.0f);
  path.waypoints.clear();
  // The tolerance avoids a near-zero first leg. With no points given, the current value is the
  // only waypoint and the tween holds there.
  if (path.points.empty() || glm::length(path.points.front() - current) > 1e-4f) path.waypoints.push_back(current);
  path.waypoints.insert(path.waypoints.end(), path.points.begin(), path.points.end());
  BuildLengths(path);
}

void ApplyPath(const TweenSlot& tween, PathTween& path, float n, int loop) {
  if (path.waypoints.empty()) return;
  const float e = Eased(tween, n);
  glm::vec3 shift(0.0f);
  // Moves each loop on by the path's net displacement, so it begins where the previous one ended.
  if (tween.loopType == LoopType::Incremental) shift = (path.waypoints.back() - path.waypoints.front()) * float(loop);
  glm::vec3 direction(0.0f);
  glm::vec3 position = PathAt(path, e, path.orient ? &direction : nullptr) + shift;
  if (path.set) path.set(position);
  // A zero direction cannot be normalised, so the orientation setter is not called for it.
  if (!path.orient || glm::dot(direction, direction) < 1e-12f) return;
  direction = glm::normalize(direction);
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  // An up vector parallel to the direction leaves no sideways axis, so vertical travel uses +z.
  if (std::abs(glm::dot(direction, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
  path.orient(glm::quatLookAtLH(direction, up));
}

// [SECTION] Punch
void ApplyPunch(const TweenSlot& tween, PunchTween& punch, float n) {
  if (!punch.set || punch.ends.empty()) return;
  // Picks the first swing whose end is not before n, or else the last. With ends 1/3 and 1, n =
  // 0.5 falls in swing 1 at local 0.25.
  size_t i = 0;
  while (i + 1 < punch.ends.size() && n > punch.ends[i]) ++i;
  float begin = i == 0 ? 0.0f : punch.ends[i - 1];
  float span = punch.ends[i] - begin;
  float local = span > 0.0f ? std::clamp((n - begin) / span, 0.0f, 1.0f) : 1.0f;
  glm::vec3 from = i == 0 ? glm::vec3(0.0f) : punch.offsets[i - 1];
  // Every swing is eased on its own, so the tween's ease shapes each swing.
  punch.set(punch.start + Interpolate(from, punch.offsets[i], Eased(tween, local)));
}

glm::vec3 ClampLength(glm::vec3 v, float maxLength) {
  float length = glm::length(v);
  return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}

}  // namespace

void StartValue(TweenSlot& tween) {
  std::visit(
      [&tween](auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, EulerTween>) {
          StartPlain(tween, v.value);
          // Fast takes the short way round: 10 to 350 gives -20, so the end becomes -10.
          // FastBeyond360 keeps the full difference.
          if (v.mode == RotateMode::Fast) {
            glm::vec3 d = v.value.end - v.value.start;
            v.value.end = v.value.start + glm::vec3(WrapDegrees(d.x), WrapDegrees(d.y), WrapDegrees(d.z));
          }
        } else if constexpr (std::is_same_v<V, RotateAddTween>) {
          v.start = v.get ? v.get() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
          const glm::vec3& by = v.byEuler;
          int turning = int(by.x != 0.0f) + int(by.y != 0.0f) + int(by.z != 0.0f);
          // With one component non-zero the sum is that component: (0, 0, 720) gives 720 about z.
          // Otherwise 0 sends ApplyValue to the Euler route.
          v.singleAngle = turning == 1 ? by.x + by.y + by.z : 0.0f;
          v.singleAxis = glm::vec3(by.x != 0.0f, by.y != 0.0f, by.z != 0.0f);
        } else if constexpr (std::is_same_v<V, PathTween>) {
          StartPath(v);
        } else if constexpr (std::is_same_v<V, PunchTween>) {
          v.start = v.get ? v.get() : glm::vec3(0.0f);
        } else if constexpr (!std::is_same_v<V, std::monostate>) {
          StartPlain(tween, v);
        }
      },
      tween.value);
}

void ApplyValue(TweenSlot& tween, float n, int loop) {
  std::visit(
      [&tween, n, loop](auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, EulerTween>) {
          ApplyPlain(tween, v.value, n, loop);
        } else if constexpr (std::is_same_v<V, RotateAddTween>) {
          if (!v.set) return;
          // Scaling the angle instead of slerping keeps turns beyond 180 degrees. With 90 degrees,
          // an eased 0.5 in incremental loop 2 gives 2.5 times 90, or 225.
          float turns = Eased(tween, n) + (tween.loopType == LoopType::Incremental ? float(loop) : 0.0f);
          glm::quat add = v.singleAngle != 0.0f ? glm::angleAxis(glm::radians(v.singleAngle * turns), v.singleAxis)
                                                : QuatFromEuler(v.byEuler * turns);
          // The right-hand factor applies first: `add` on the left turns about the world axes, on
          // the right about the object's own.
          v.set(v.mode == RotateMode::WorldAxisAdd ? add * v.start : v.start * add);
        } else if constexpr (std::is_same_v<V, PathTween>) {
          ApplyPath(tween, v, n, loop);
        } else if constexpr (std::is_same_v<V, PunchTween>) {
          ApplyPunch(tween, v, n);
        } else if constexpr (!std::is_same_v<V, std::monostate>) {
          ApplyPlain(tween, v, n, loop);
        }
      },
      tween.value);
}

// For example, vibrato 10 over 0.5 s gives 5 swings weighted 1 to 5 out of 15, ending at 1/15,
// 3/15, 6/15, 10/15 and 1. A strength of 10 at elasticity 1 gives offsets of 10, -8, 6, -4 and 0
// along the direction.
void BuildPunch(PunchTween& punch, glm::vec3 direction, float duration, int vibrato, float elasticity) {
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  float strength = glm::length(direction);
  int swings = std::max(2, int(float(vibrato) * duration));
  float decay = strength / float(swings);
  // Swing i lasts in proportion to i + 1: the punch slows down as it settles.
  float weightSum = float(swings) * float(swings + 1) * 0.5f;
  punch.offsets.resize(size_t(swings));
  punch.ends.resize(size_t(swings));
  float end = 0.0f;
  for (int i = 0; i < swings; ++i) {
    end += float(i + 1) / weightSum;
    punch.ends[size_t(i)] = end;
    if (i == swings - 1) {
      punch.offsets[size_t(i)] = glm::vec3(0.0f);
    } else {
      // Odd swings go to the far side, scaled by elasticity; at 0 they stop at the start value.
      if (i == 0) punch.offsets[size_t(i)] = direction;
      else if (i % 2 != 0) punch.offsets[size_t(i)] = -ClampLength(direction, strength * elasticity);
      else punch.offsets[size_t(i)] = ClampLength(direction, strength);
      strength -= decay;
    }
  }
  // Rounding may leave the sum slightly above 1, and then n = 1 would fall short of the last
  // swing's end and miss the start value.
  punch.ends.back() = 1.0f;
}

}  // namespace orbix

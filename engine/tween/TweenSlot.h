#pragma once
// TweenSlot: the pooled record behind a TweenHandle. Internal to engine/tween: no promises
// to other folders; use TweenHandle and TweenManager instead.

#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenManager.h"

namespace orbix {

inline constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();

// A plain value from a getter to an end value.
template <typename T>
struct ValueTween {
  TweenGetter<T> get;
  TweenSetter<T> set;
  T endInput{};    // as given to To()
  T fromInput{};   // as given to From(value)
  bool hasFrom = false;
  T start{};
  T end{};
};

// Euler angles (degrees) with a rotate mode of Fast or FastBeyond360.
struct EulerTween {
  ValueTween<glm::vec3> value;
  RotateMode mode = RotateMode::Fast;
};

// A rotation added to the start rotation about world or local axes.
struct RotateAddTween {
  TweenGetter<glm::quat> get;
  TweenSetter<glm::quat> set;
  glm::vec3 byEuler{0.0f};
  RotateMode mode = RotateMode::LocalAxisAdd;
  glm::quat start{1.0f, 0.0f, 0.0f, 0.0f};
  // A turn about one axis (the common spin) is one angle-axis rotation per frame.
  glm::vec3 singleAxis{0.0f};
  float singleAngle = 0.0f;  // degrees; 0 when more than one axis turns
};

struct PathTween {
  TweenGetter<glm::vec3> get;
  TweenSetter<glm::vec3> set;
  TweenSetter<glm::quat> orient;
  std::vector<glm::vec3> points;     // as given
  std::vector<glm::vec3> waypoints;  // the start value in front when it differs
  std::vector<float> lengths;        // cumulative arc length at each subdivision
  PathType type = PathType::CatmullRom;
  int resolution = 10;
};

struct PunchTween {
  TweenGetter<glm::vec3> get;
  TweenSetter<glm::vec3> set;
  std::vector<glm::vec3> offsets;  // swing targets, relative to the start value
  std::vector<float> ends;         // normalised end time of each swing
  glm::vec3 start{0.0f};
};

using TweenValue = std::variant<std::monostate, ValueTween<float>, ValueTween<glm::vec2>, ValueTween<glm::vec3>,
                                ValueTween<glm::vec4>, ValueTween<glm::quat>, EulerTween, RotateAddTween, PathTween,
                                PunchTween>;

struct SequenceItem {
  double start = 0.0;        // seconds into one loop of the sequence
  uint32_t slot = kNoSlot;   // a nested tween, or kNoSlot for a callback
  TweenCallback callback;
  bool fired = false;        // the callback ran in the current loop
};

struct TweenSlot {
  uint32_t index = 0;
  uint32_t generation = 1;
  bool live = false;
  bool isSequence = false;
  uint32_t parent = kNoSlot;  // owning sequence

  // Settings.
  float duration = 0.0f;  // one loop
  float delay = 0.0f;
  int loops = 1;          // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  float period = 0.0f;
  bool ignoreTimeScale = false;
  bool relative = false;
  bool autoKill = true;
  bool isFrom = false;
  ObjectId target;
  TweenId id;
  TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

  // Play state.
  bool playing = true;
  bool delayDone = false;
  bool started = false;   // start values read, OnStart run
  bool complete = false;
  bool rendered = false;  // drawn at least once since it started or was rewound
  double delayElapsed = 0.0;
  double elapsed = 0.0;   // seconds played, loops included
  int completedLoops = 0;

  TweenValue value;

  // Sequence timeline.
  std::vector<SequenceItem> items;
  double lastTweenStart = 0.0;
  double timelinePosition = 0.0;  // last rendered time inside one loop

  bool Infinite() const { return loops < 0; }
  double FullDuration() const {
    if (duration <= 0.0f) return 0.0;
    if (Infinite()) return std::numeric_limits<double>::infinity();
    return double(duration) * double(loops < 1 ? 1 : loops);
  }
  int LoopCount() const { return loops < 1 ? 1 : loops; }
};

// Value plug-ins (TweenSlot.cpp). StartValue reads the start value through the getter and
// resolves relative / from settings; ApplyValue eases `normalized` (0..1 of one loop,
// already mirrored for a yoyo's backward loops) and calls the setter.
void StartValue(TweenSlot& tween);
void ApplyValue(TweenSlot& tween, float normalized, int loopIndex);
// Fills the swings of a punch.
void BuildPunch(PunchTween& punch, glm::vec3 direction, float duration, int vibrato, float elasticity);

}  // namespace orbix

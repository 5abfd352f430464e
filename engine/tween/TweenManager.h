#pragma once
// TweenManager: creates, runs and kills tweens (the engine's DOTween stand-in).
//
// A tween animates one value through a getter and a setter (To), a rotation (Rotate,
// RotateAdd), a motion along a path (Path) or a punch around the start value (Punch);
// sequences (CreateSequence) arrange tweens, intervals and callbacks on one timeline.
// Scene-object shortcuts live in TransformTweens.h; UI shortcuts build on To() the same way.
//
// Lifetimes: tweens live in pooled slots owned by the manager; callers hold TweenHandles.
// A new tween plays automatically from the next Step. Start values are read from the getter
// when the tween starts (after its delay). A tween with a target (an ObjectId) is killed
// silently, without any callback, as soon as the target is no longer alive, before it
// calls its setter again, so getters and setters may capture raw pointers to the target.
// Finished tweens are killed unless SetAutoKill(false).
//
// Frame: the engine calls Step once per frame (after routines). Tweens created during Step
// start moving in the next one; tweens killed during Step stop at once. In steady state
// (tweens running, none created) Step does not allocate. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/FrameTime.h"
#include "engine/core/ObjectId.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace orbix {

class ObjectRegistry;
struct TweenSlot;

template <typename T>
using TweenGetter = std::function<T()>;
template <typename T>
using TweenSetter = std::function<void(T)>;

class TweenManager {
 public:
  explicit TweenManager(const ObjectRegistry& registry);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // [SECTION] Creating tweens
  // Value tweens from the getter's value at start to endValue. Quaternions interpolate
  // spherically; vec4 suits colours.
  TweenHandle To(ObjectId target, TweenGetter<float> get, TweenSetter<float> set, float endValue, float duration);
  TweenHandle To(ObjectId target, TweenGetter<glm::vec2> get, TweenSetter<glm::vec2> set, glm::vec2 endValue, float duration);
  TweenHandle To(ObjectId target, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set, glm::vec3 endValue, float duration);
  TweenHandle To(ObjectId target, TweenGetter<glm::vec4> get, TweenSetter<glm::vec4> set, glm::vec4 endValue, float duration);
  TweenHandle To(ObjectId target, TweenGetter<glm::quat> get, TweenSetter<glm::quat> set, glm::quat endValue, float duration);
  // Without a target (values that belong to no object, such as a counter shown in a text).
  template <typename T>
  TweenHandle To(std::type_identity_t<TweenGetter<T>> get, std::type_identity_t<TweenSetter<T>> set, T endValue,
                 float duration) {
    return To(kNoObject, std::move(get), std::move(set), endValue, duration);
  }

  // Euler rotation in degrees (RotateMode::Fast or FastBeyond360): the angles are tweened
  // and handed to the setter, so a turn of more than 360 degrees is kept. With From(v) the
  // start angles are v exactly (not re-read from the rotation), so a From of (0, 0, 540)
  // really turns one and a half times.
  TweenHandle Rotate(ObjectId target, TweenGetter<glm::vec3> getEuler, TweenSetter<glm::vec3> setEuler,
                     glm::vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
  // Adds `byEuler` degrees (applied z, then x, then y) to the start rotation about the
  // world axes (WorldAxisAdd) or the object's own axes (LocalAxisAdd). Incremental loops
  // keep adding, which makes an endless spin.
  TweenHandle RotateAdd(ObjectId target, TweenGetter<glm::quat> get, TweenSetter<glm::quat> set,
                        glm::vec3 byEuler, float duration, RotateMode mode = RotateMode::LocalAxisAdd);

  // Moves through `points` (the start value is put in front when it differs from the first
  // point). Motion has constant speed along the curve, measured with `resolution`
  // subdivisions per segment. When `orient` is set it receives, after every move, the
  // rotation that turns +z along the direction of travel with +y kept up.
  TweenHandle Path(ObjectId target, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set,
                   std::span<const glm::vec3> points, float duration, PathType type = PathType::CatmullRom,
                   int resolution = 10, TweenSetter<glm::quat> orient = {});

  // A punch: swings from the start value towards start + punch and back, `vibrato` times a
  // second, each swing smaller, ending where it started. elasticity 0..1: how far the
  // swings go past the start on the other side.
  TweenHandle Punch(ObjectId target, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set, glm::vec3 punch,
                    float duration, int vibrato = 10, float elasticity = 1.0f);

  // Calls `callback` after `delay` seconds (a tween of no value).
  TweenHandle DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = false);

  SequenceHandle CreateSequence();

  // [SECTION] Control by target and id (top-level tweens only; nested ones go with their
  // sequence). Each returns how many tweens it touched.
  int KillTarget(ObjectId target, bool complete = false);
  int KillById(const TweenId& id, bool complete = false);
  int KillAll(bool complete = false);
  int PlayById(const TweenId& id);
  int PauseById(const TweenId& id);
  int RestartById(const TweenId& id, bool includeDelay = true);
  int GotoById(const TweenId& id, float seconds, bool andPlay = false);
  int CompleteById(const TweenId& id);
  // A live tween with that target / id exists (and is playing, when onlyPlaying).
  bool IsTweening(ObjectId target, bool onlyPlaying = false) const;
  bool IsTweening(const TweenId& id, bool onlyPlaying = false) const;
  // Live tweens with that id, oldest first. The second form reuses the caller's vector.
  std::vector<TweenHandle> TweensById(const TweenId& id) const;
  void TweensById(const TweenId& id, std::vector<TweenHandle>& out) const;

  // [SECTION] Frame
  void Step(const FrameTime& time);
  // Runs tweens by these deltas directly (tests, tools); Step forwards to it.
  void Update(float scaledDelta, float unscaledDelta);

  // Ease of new tweens (sequences always start Linear). Default OutQuad.
  void SetDefaultEase(Ease ease) { _defaultEase = ease; }
  Ease DefaultEase() const { return _defaultEase; }

  // [SECTION] Counters for the debug console
  size_t ActiveCount() const { return _liveCount; }  // live tweens, nested ones included
  size_t PlayingTopLevelCount() const;
  size_t Capacity() const { return _capacity; }

 private:
  friend class TweenHandle;
  friend class SequenceHandle;
  struct Busy;
  // The top-level tween a render started from; a callback that kills it ends the render.
  struct Guard {
    TweenSlot* top;
    uint32_t generation;
    bool Ok() const;
  };
  struct TopEntry {
    uint32_t slot;
    uint32_t generation;
  };

  // Pool.
  TweenSlot& Slot(uint32_t index) const;
  TweenSlot* Resolve(uint32_t slot, uint32_t generation) const;
  TweenSlot& Allocate(bool sequence);
  static void ResetSlot(TweenSlot& slot);
  void FlushReleased();
  TweenHandle HandleOf(const TweenSlot& slot);
  template <typename T>
  TweenHandle MakeValue(ObjectId target, TweenGetter<T> get, TweenSetter<T> set, T end, float duration);

  // Sequences.
  bool CanEdit(TweenSlot& sequence) const;
  bool Nest(TweenSlot& sequence, uint32_t slot, uint32_t generation, double& length);
  static void InsertItem(TweenSlot& sequence, double at, uint32_t childSlot, TweenCallback callback, bool front);
  static void ShiftItems(TweenSlot& sequence, double by);

  // Timeline.
  void Advance(TweenSlot& tween, float delta);
  bool TargetDead(const TweenSlot& tween) const;
  bool Start(TweenSlot& tween, bool callbacks, Guard guard);
  bool Fire(TweenSlot& tween, TweenCallback TweenSlot::*which, Guard guard);
  static int LoopAt(const TweenSlot& tween, double elapsed);
  bool RenderAt(TweenSlot& tween, int loop, double position, bool callbacks, Guard guard);
  bool Render(TweenSlot& tween, double to, bool callbacks, Guard guard);
  bool RenderTimeline(TweenSlot& sequence, double to, bool callbacks, Guard guard);
  bool RewindTimeline(TweenSlot& sequence, Guard guard);
  bool SetLocalTime(TweenSlot& child, double local, bool callbacks, Guard guard);

  // Commands.
  void Kill(TweenSlot& tween, bool runOnKill);
  void MarkDead(TweenSlot& tween);
  void KillCommand(TweenSlot& tween, bool complete);
  void Complete(TweenSlot& tween);
  void Rewind(TweenSlot& tween);
  bool RewindState(TweenSlot& tween, Guard guard);
  void Restart(TweenSlot& tween, bool includeDelay);
  void Goto(TweenSlot& tween, double seconds, bool andPlay);
  template <typename Match, typename Action>
  int ForEachTop(Match match, Action action);

  const ObjectRegistry* _registry;
  Ease _defaultEase = Ease::OutQuad;
  // Slots live in fixed chunks so their addresses survive growth during callbacks.
  std::vector<std::unique_ptr<TweenSlot[]>> _chunks;
  std::vector<uint32_t> _free;      // reusable slot indices
  std::vector<uint32_t> _released;  // killed while busy; reset and freed when not
  std::vector<uint32_t> _flushing;
  std::vector<TopEntry> _top;       // top-level tweens in creation order (dead ones dropped lazily)
  size_t _capacity = 0;
  size_t _liveCount = 0;
  int _busy = 0;
  bool _topDirty = false;
  bool _flushingNow = false;
};

}  // namespace orbix

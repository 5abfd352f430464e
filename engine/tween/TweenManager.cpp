// [SECTION] Index
//   Pool           slots in fixed chunks, deferred release while callbacks may run
//   Creating       value, rotation, path, punch tweens and sequences
//   Frame          Update and the top-level advance
//   Timeline       Render (loops and callbacks), the sequence timeline, nested local time
//   Commands       kill, complete, restart, rewind, goto
//   By target / id
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/ObjectRegistry.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenSlot.h"

namespace orbix {
namespace {
// Slot 300 lives in chunk 1 at offset 44. Adding a chunk leaves the existing ones where they are,
// so a TweenSlot reference stays valid while a callback creates more tweens.
constexpr uint32_t kChunkSize = 256;
}

// Keeps released slots unreused while any callback may still be running on them.
struct TweenManager::Busy {
  // Scopes nest, and the outermost one does the flush. A Kill from a callback inside Update takes
  // the count from 1 to 2 and back to 1, so the killed slot keeps its contents until Update
  // returns.
  explicit Busy(TweenManager& m) : manager(m) { ++manager._busy; }
  ~Busy() {
    if (--manager._busy == 0) manager.FlushReleased();
  }
  TweenManager& manager;
};

// The guard watches the top-level tween of the current call, not the nested one being drawn. Each
// step that may run user code checks it and returns false when it fails, which unwinds the whole
// render without touching the dead tween again.
bool TweenManager::Guard::Ok() const { return top->live && top->generation == generation; }

TweenManager::TweenManager(const ObjectRegistry& registry) : _registry(&registry) {}

TweenManager::~TweenManager() = default;

// [SECTION] Pool

TweenSlot& TweenManager::Slot(uint32_t index) const { return _chunks[index / kChunkSize][index % kChunkSize]; }

TweenSlot* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
  // Generation 0 belongs to default-constructed handles, and MarkDead skips it on wraparound. The
  // capacity test must come before Slot(), which does no bounds check.
  if (generation == 0 || slot >= _capacity) return nullptr;
  TweenSlot& s = Slot(slot);
  return s.live && s.generation == generation ? &s : nullptr;
}

// Hands out a free slot and lists it as top-level. Apart from the fields set here it relies on
// ResetSlot having restored the defaults. The generation is left alone because MarkDead already
// moved it on when the previous tween died.
TweenSlot& TweenManager::Allocate(bool sequence) {
  if (_free.empty()) {
    auto base = uint32_t(_capacity);
    _chunks.push_back(std::make_unique<TweenSlot[]>(kChunkSize));
    _capacity += kChunkSize;
    // Pushed from high to low so that pop_back hands out the lowest index first: a fresh pool
    // gives 0, 1, 2 and so on.
    for (uint32_t i = kChunkSize; i-- > 0;) {
      Slot(base + i).index = base + i;
      _free.push_back(base + i);
    }
  }
  uint32_t index = _free.back();
  _free.pop_back();
  TweenSlot& s = Slot(index);
  s.live = true;
  s.isSequence = sequence;
  s.ease = sequence ? Ease::Linear : _defaultEase;
  // The generation tells this entry from a stale one. A slot killed and reused before _top is
  // cleaned is listed twice, and just the entry with the current generation counts. Appending also
  // makes creation order the update order.
  _top.push_back(TopEntry{index, s.generation});
  ++_liveCount;
  return s;
}

// Assigning a fresh TweenSlot destroys the old callbacks, getters and setters, so destructors of
// captured objects run here and may call back into the manager. Index and generation must survive:
// the first is the slot's identity, the second keeps old handles dead.
void TweenManager::ResetSlot(TweenSlot& s) {
  uint32_t index = s.index, generation = s.generation;
  std::vector<SequenceItem> items = std::move(s.items);
  items.clear();  // keeps its capacity for the next sequence in this slot
  s = TweenSlot{};
  s.index = index;
  s.generation = generation;
  s.items = std::move(items);
}

void TweenManager::FlushReleased() {
  // Destroying a callback can run a destructor that kills more tweens; those land in
  // _released and this loop takes them, instead of a nested flush. Swapping keeps both
  // vectors' capacity.
  if (_flushingNow) return;
  _flushingNow = true;
  while (!_released.empty()) {
    _flushing.swap(_released);
    for (uint32_t index : _flushing) {
      // Reset before the index goes on the free list. A destructor that creates a tween during the
      // reset then cannot be given this half-cleared slot.
      ResetSlot(Slot(index));
      _free.push_back(index);
    }
    _flushing.clear();
  }
  _flushingNow = false;
}

TweenHandle TweenManager::HandleOf(const TweenSlot& s) { return TweenHandle(this, s.index, s.generation); }

// [SECTION] Creating

template <typename T>
TweenHandle TweenManager::MakeValue(ObjectId target, TweenGetter<T> get, TweenSetter<T> set, T end, float duration) {
  // Nothing is read from the target here. The getter is stored and the end value kept as given, so
  // settings chained after creation can still change how both are used when the tween starts.
  TweenSlot& s = Allocate(false);
  s.target = target;
  // A negative duration becomes 0, which RenderAt draws directly at the end value.
  s.duration = std::max(0.0f, duration);
  ValueTween<T> v;
  v.get = std::move(get);
  v.set = std::move(set);
  v.endInput = end;
  s.value = std::move(v);
  return HandleOf(s);
}

TweenHandle TweenManager::To(ObjectId target, TweenGetter<float> get, TweenSetter<float> set, float end, float d) {
  return MakeValue(target, std::move(get), std::move(set), end, d);
}
TweenHandle TweenManager::To(ObjectId target, TweenGetter<glm::vec2> get, TweenSetter<glm::vec2> set, glm::vec2 end,
                             float d) {
  return MakeValue(target, std::move(get), std::move(set), end, d);
}
TweenHandle TweenManager::To(ObjectId target, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set, glm::vec3 end,
                             float d) {
  return MakeValue(target, std::move(get), std::move(set), end, d);
}
TweenHandle TweenManager::To(ObjectId target, TweenGetter<glm::vec4> get, TweenSetter<glm::vec4> set, glm::vec4 end,
                             float d) {
  return MakeValue(target, std::move(get), std::move(set), end, d);
}
TweenHandle TweenManager::To(ObjectId target, TweenGetter<glm::quat> get, TweenSetter<glm::quat> set, glm::quat end,
                             float d) {
  return MakeValue(target, std::move(get), std::move(set), end, d);
}

TweenHandle TweenManager::Rotate(ObjectId target, TweenGetter<glm::vec3> getEuler, TweenSetter<glm::vec3> setEuler,
                                 glm::vec3 endEuler, float duration, RotateMode mode) {
  // The check exists in debug builds; with NDEBUG the mode is stored as passed.
  assert((mode == RotateMode::Fast || mode == RotateMode::FastBeyond360) &&
         "Rotate tweens Euler angles; use RotateAdd for the axis-add modes");
  TweenSlot& s = Allocate(false);
  s.target = target;
  s.duration = std::max(0.0f, duration);
  EulerTween e;
  e.value.get = std::move(getEuler);
  e.value.set = std::move(setEuler);
  e.value.endInput = endEuler;
  e.mode = mode;
  s.value = std::move(e);
  return HandleOf(s);
}

// Works on quaternions, unlike Rotate, because adding a turn about an axis has to be composed with
// the current orientation and not added per Euler angle.
TweenHandle TweenManager::RotateAdd(ObjectId target, TweenGetter<glm::quat> get, TweenSetter<glm::quat> set,
                                    glm::vec3 byEuler, float duration, RotateMode mode) {
  assert((mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd) &&
         "RotateAdd takes WorldAxisAdd or LocalAxisAdd; use Rotate for Euler tweens");
  TweenSlot& s = Allocate(false);
  s.target = target;
  s.duration = std::max(0.0f, duration);
  RotateAddTween r;
  r.get = std::move(get);
  r.set = std::move(set);
  r.byEuler = byEuler;
  r.mode = mode;
  s.value = std::move(r);
  return HandleOf(s);
}

TweenHandle TweenManager::Path(ObjectId target, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set,
                               std::span<const glm::vec3> points, float duration, PathType type, int resolution,
                               TweenSetter<glm::quat> orient) {
  TweenSlot& s = Allocate(false);
  s.target = target;
  s.duration = std::max(0.0f, duration);
  PathTween p;
  p.get = std::move(get);
  p.set = std::move(set);
  p.orient = std::move(orient);
  // The points are copied because the span does not own them and the caller's array may be gone by
  // the time the tween starts.
  p.points.assign(points.begin(), points.end());
  p.type = type;
  // At least one step, so a zero or negative resolution cannot reach the path code.
  p.resolution = std::max(1, resolution);
  s.value = std::move(p);
  return HandleOf(s);
}

TweenHandle TweenManager::Punch(ObjectId target, TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set,
                                glm::vec3 punch, float duration, int vibrato, float elasticity) {
  TweenSlot& s = Allocate(false);
  s.target = target;
  s.duration = std::max(0.0f, duration);
  PunchTween p;
  p.get = std::move(get);
  p.set = std::move(set);
  // The punch is built now and not at the start. It takes the clamped s.duration, so a negative
  // argument does not get into the calculation.
  BuildPunch(p, punch, s.duration, vibrato, elasticity);
  s.value = std::move(p);
  return HandleOf(s);
}

// A tween without a value, whose duration is the wait and whose OnComplete is the call. Killing it
// plainly drops the call, killing it with complete runs it, and setting OnComplete on the returned
// handle replaces it. Even a delay of 0 waits for the next Update.
TweenHandle TweenManager::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
  TweenSlot& s = Allocate(false);
  s.duration = std::max(0.0f, delay);
  s.ease = Ease::Linear;
  s.ignoreTimeScale = ignoreTimeScale;
  s.onComplete = std::move(callback);
  return HandleOf(s);
}

SequenceHandle TweenManager::CreateSequence() {
  TweenSlot& s = Allocate(true);
  return SequenceHandle(this, s.index, s.generation);
}

bool TweenManager::CanEdit(TweenSlot& sequence) const {
  if (!sequence.isSequence) return false;
  // The started flag survives Rewind and Restart, so a sequence that has played once stays locked
  // even when it is back at its beginning. RenderTimeline depends on this, as it holds references
  // into items while callbacks run.
  if (sequence.started) {
    Log::Error("[Tween] a sequence cannot change once it has started");
    return false;
  }
  return true;
}

// Moves a top-level tween under the sequence and reports how much timeline it takes up. `length`
// is written on success and left untouched on failure, so callers must check the result first. The
// caller still has to add the item and adjust the duration.
bool TweenManager::Nest(TweenSlot& sequence, uint32_t slot, uint32_t generation, double& length) {
  TweenSlot* child = Resolve(slot, generation);
  if (!CanEdit(sequence) || !child) return false;
  // One parent at most: MarkDead walks down from a sequence to its children, so a tween held by
  // two sequences would be released twice. A started tween is refused because its start value and
  // elapsed time are already fixed.
  if (child == &sequence || child->parent != kNoSlot || child->started) {
    Log::Error("[Tween] only a fresh top-level tween can join a sequence");
    return false;
  }
  // An endless child would have an infinite length, and nothing appended after it could ever be
  // reached.
  if (child->Infinite()) {
    Log::Warning("[Tween] a nested tween cannot loop forever; it plays once");
    child->loops = 1;
  }
  // From here on the child's entry in _top is skipped by Update and by the target and id commands.
  // The dirty flag gets the entry erased later.
  child->parent = sequence.index;
  _topDirty = true;
  // The child's delay becomes part of the timeline: a delay of 0.2 and a full duration of 0.6 take
  // up 0.8 seconds.
  length = double(child->delay) + child->FullDuration();
  return true;
}

// `front` affects the order in the list, not the time. That order decides which of two tweens on
// the same value wins and which of two callbacks due in the same step runs first. An item with
// kNoSlot is a callback. The sequence's duration is not changed here.
void TweenManager::InsertItem(TweenSlot& sequence, double at, uint32_t childSlot, TweenCallback callback,
                              bool front) {
  SequenceItem item;
  item.start = at;
  item.slot = childSlot;
  item.callback = std::move(callback);
  if (front)
    sequence.items.insert(sequence.items.begin(), std::move(item));
  else
    sequence.items.push_back(std::move(item));
}

// Makes room at the beginning. Shifting by 2 moves an item from 1 to 3 and lengthens a sequence of
// 4 seconds to 6.
void TweenManager::ShiftItems(TweenSlot& sequence, double by) {
  for (auto& item : sequence.items) item.start += by;
  sequence.duration = float(double(sequence.duration) + by);
}

// [SECTION] Frame

void TweenManager::Step(const FrameTime& time) { Update(time.deltaTime, time.unscaledDeltaTime); }

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  Busy busy(*this);
  // Tweens created by callbacks below are appended and wait for the next frame.
  const size_t count = _top.size();
  for (size_t i = 0; i < count; ++i) {
    // Copied, because a callback that creates a tween can make _top reallocate.
    TopEntry entry = _top[i];
    TweenSlot& s = Slot(entry.slot);
    if (!s.live || s.generation != entry.generation || s.parent != kNoSlot) continue;
    Advance(s, s.ignoreTimeScale ? unscaledDelta : scaledDelta);
  }
  // Erasing shifts indices, so it waits until no outer loop over _top is running. If this Update
  // was called from inside another one or from ForEachTop, the flag stays set for a later Update.
  if (_topDirty && _busy == 1) {
    std::erase_if(_top, [this](const TopEntry& e) {
      const TweenSlot& s = Slot(e.slot);
      return !s.live || s.generation != e.generation || s.parent != kNoSlot;
    });
    _topDirty = false;
  }
}

void TweenManager::Advance(TweenSlot& s, float delta) {
  if (!s.playing || s.complete) return;
  // Checked before the delay is counted, so a tween can die while still waiting. It goes without
  // OnKill.
  if (TargetDead(s)) {
    Kill(s, false);
    return;
  }
  Guard guard{&s, s.generation};
  double step = delta;
  if (!s.delayDone) {
    s.delayElapsed += delta;
    if (s.delayElapsed < s.delay) return;
    // Time beyond the delay is not lost: with a delay of 0.2, 0.15 already waited and a step of
    // 0.1, the tween starts and plays 0.05 seconds in the same frame.
    step = s.delayElapsed - s.delay;
    s.delayDone = true;
  }
  if (!s.started && !Start(s, true, guard)) return;
  if (!Render(s, s.elapsed + step, true, guard)) return;
  // Looks at the state after the callbacks. An OnComplete that restarts the tween clears
  // `complete`, so the tween lives on.
  if (s.complete && s.autoKill) Kill(s, true);
}

bool TweenManager::TargetDead(const TweenSlot& s) const {
  return s.target.IsValid() && !_registry->IsAlive(s.target);
}

// The flags are set before any user code runs, so OnStart already sees a started tween. Setting
// delayDone drops what is left of the delay when Complete or Goto starts a waiting tween. With
// `callbacks` false the start value is still taken but OnStart is skipped.
bool TweenManager::Start(TweenSlot& s, bool callbacks, Guard guard) {
  s.started = true;
  s.delayDone = true;
  StartValue(s);
  return !callbacks || Fire(s, &TweenSlot::onStart, guard);
}

// Runs one callback, chosen by member pointer. False means that this tween or the guarded
// top-level one is gone and the caller must return at once.
bool TweenManager::Fire(TweenSlot& s, TweenCallback TweenSlot::*which, Guard guard) {
  if (!(s.*which)) return true;
  // Moved out while it runs, so the callback may replace or drop itself safely.
  uint32_t generation = s.generation;
  TweenCallback callback = std::move(s.*which);
  s.*which = nullptr;
  callback();
  bool alive = s.live && s.generation == generation;
  // Put back for the next loop or restart, unless the callback installed a replacement, which then
  // stays.
  if (alive && !(s.*which)) s.*which = std::move(callback);
  return alive && guard.Ok();
}

// [SECTION] Timeline

int TweenManager::LoopAt(const TweenSlot& s, double elapsed) {
  if (s.duration <= 0.0f) return s.LoopCount() - 1;
  // The exact end belongs to the last loop, not to one after it: with 3 loops of 1 second, 2.5
  // gives loop 2, and 3.0 gives 3, which the next line lowers to 2.
  int loop = int(std::floor(elapsed / double(s.duration)));
  if (!s.Infinite()) loop = std::min(loop, s.LoopCount() - 1);
  return std::max(loop, 0);
}

// Draws one point of one loop, with `position` counted from that loop's start. It leaves elapsed
// and completedLoops alone; callers keep those in step.
bool TweenManager::RenderAt(TweenSlot& s, int loop, double position, bool callbacks, Guard guard) {
  double n = s.duration > 0.0f ? std::clamp(position / double(s.duration), 0.0, 1.0) : 1.0;
  // Odd loops run backwards: 0.25 into a loop of 1 second draws 0.75. Mirroring before the
  // sequence's ease is applied makes the way back retrace the same curve.
  if (s.loopType == LoopType::Yoyo && (loop % 2) != 0) n = 1.0 - n;
  if (s.isSequence) {
    // Linear stays in double so timeline points (callbacks, tween starts) are hit exactly.
    double eased = s.ease == Ease::Linear ? n : double(EvaluateEase(s.ease, float(n), s.overshoot, s.period));
    double local = eased * double(s.duration);
    // An ease that overshoots would ask for a time outside the timeline, so the position is held
    // at its ends.
    return RenderTimeline(s, std::clamp(local, 0.0, double(s.duration)), callbacks, guard);
  }
  if (TargetDead(s)) {
    // A nested tween whose target died sits still; a top-level one dies with it.
    if (s.parent != kNoSlot) return true;
    Kill(s, false);
    return false;
  }
  ApplyValue(s, float(n), loop);
  // The setter is user code and may have killed the tween.
  return guard.Ok();
}

bool TweenManager::Render(TweenSlot& s, double to, bool callbacks, Guard guard) {
  const double full = s.FullDuration();
  to = std::clamp(to, 0.0, full);
  const double d = s.duration;
  // The loop in progress is known; most frames stay inside it and skip the division.
  const int fromLoop = s.Infinite() ? s.completedLoops : std::min(s.completedLoops, s.LoopCount() - 1);
  // Half open: a time exactly on the boundary counts as the next loop, so the loop below gets to
  // finish this one.
  const bool sameLoop = d > 0.0 && to >= double(fromLoop) * d && to < double(fromLoop + 1) * d;
  const int toLoop = sameLoop ? fromLoop : LoopAt(s, to);
  for (int loop = fromLoop; loop < toLoop; ++loop) {
    if (!RenderAt(s, loop, d, callbacks, guard)) return false;
    // Progress is stored before OnStepComplete fires, so the callback reads the loop as done.
    s.completedLoops = loop + 1;
    s.elapsed = double(loop + 1) * d;
    if (callbacks && !Fire(s, &TweenSlot::onStepComplete, guard)) return false;
    // The next loop plays from the beginning, so children go back to their start and timeline
    // callbacks are armed again. Yoyo needs no rewind because its next loop runs the timeline
    // backwards from where it is.
    if (s.isSequence && s.loopType != LoopType::Yoyo && !RewindTimeline(s, guard)) return false;
  }
  if (!RenderAt(s, toLoop, to - double(toLoop) * d, callbacks, guard)) return false;
  s.elapsed = to;
  s.rendered = true;
  if (callbacks && !Fire(s, &TweenSlot::onUpdate, guard)) return false;
  // Completion is recorded once, before the callbacks, which run in the order OnUpdate,
  // OnStepComplete, OnComplete. With callbacks off the state still becomes complete, and Complete
  // then fires OnComplete itself.
  if (!s.Infinite() && to >= full && !s.complete) {
    s.complete = true;
    s.completedLoops = s.LoopCount();
    if (callbacks && !Fire(s, &TweenSlot::onStepComplete, guard)) return false;
    if (callbacks && !Fire(s, &TweenSlot::onComplete, guard)) return false;
  }
  return true;
}

bool TweenManager::RenderTimeline(TweenSlot& sequence, double to, bool callbacks, Guard guard) {
  const double from = sequence.timelinePosition;
  sequence.timelinePosition = to;
  const size_t count = sequence.items.size();
  // Standing still counts as forwards, so a callback at time 0 fires on a first draw at 0.
  if (to >= from) {
    // Forwards in insertion order, so a later tween on the same value wins.
    for (size_t i = 0; i < count; ++i) {
      SequenceItem& item = sequence.items[i];
      if (item.slot == kNoSlot) {
        if (item.fired || to < item.start) continue;
        // Marked before the call and even when callbacks are off, so a point passed silently, as
        // by Complete, does not fire later in the same pass.
        item.fired = true;
        if (callbacks && item.callback) {
          item.callback();
          if (!guard.Ok()) return false;
        }
        continue;
      }
      TweenSlot& child = Slot(item.slot);
      double childStart = item.start + double(child.delay);
      // A child that has started is updated even after its end, because a large step may jump past
      // it and it must still reach its final value. Once there, SetLocalTime returns early.
      if (!child.started && to < childStart) continue;
      // For an item at 1 with a child delay of 0.5, timeline time 2 is local time 0.5.
      if (!SetLocalTime(child, to - childStart, callbacks, guard)) return false;
    }
  } else {
    // Backwards in reverse order; callbacks run only when the timeline passes them forwards.
    for (size_t i = count; i-- > 0;) {
      SequenceItem& item = sequence.items[i];
      if (item.slot == kNoSlot) {
        // Moving back before a callback arms it again; landing exactly on its time does not.
        if (to < item.start) item.fired = false;
        continue;
      }
      TweenSlot& child = Slot(item.slot);
      // A child that has not begun has no start value to return to.
      if (!child.started) continue;
      if (!SetLocalTime(child, std::max(0.0, to - (item.start + double(child.delay))), false, guard)) return false;
    }
  }
  return true;
}

bool TweenManager::RewindTimeline(TweenSlot& sequence, Guard guard) {
  if (!RenderTimeline(sequence, 0.0, false, guard)) return false;
  // Drawing time 0 leaves callbacks at time 0 marked as fired, so the flags are cleared for the
  // whole list before the next pass.
  for (auto& item : sequence.items) item.fired = false;
  return true;
}

// Brings a nested tween to a time of its own, with its delay already taken off. The child's play
// state, time scale choice and auto-kill are not consulted; the sequence alone drives it.
bool TweenManager::SetLocalTime(TweenSlot& child, double local, bool callbacks, Guard guard) {
  local = std::clamp(local, 0.0, child.FullDuration());
  if (!child.started) {
    // A dead target does not stop the sequence: the child is skipped and the remaining items go
    // on.
    if (TargetDead(child)) return true;
    if (!Start(child, callbacks, guard)) return false;
  }
  // Saves redrawing finished children on each frame. The `rendered` flag lets a fresh child
  // through for its first draw at 0, where local and elapsed are already equal.
  if (child.rendered && local == child.elapsed) return true;
  if (local < child.elapsed) {
    // Going back: drop the loop and completion state, then draw the earlier point.
    child.complete = false;
    // A nested sequence cannot jump back directly, since its own children and callbacks have
    // state. It is rewound to 0 and played forwards silently to the wanted time.
    if (child.isSequence) {
      if (!RewindTimeline(child, guard)) return false;
      child.elapsed = 0.0;
      child.completedLoops = 0;
      return Render(child, local, false, guard);
    }
    child.elapsed = local;
    // A plain value depends just on the loop and the position in it, so it is drawn directly: with
    // loops of 1 second, local 1.4 is loop 1 at 0.4.
    child.completedLoops = LoopAt(child, local);
    child.rendered = true;
    int loop = LoopAt(child, local);
    return RenderAt(child, loop, local - double(loop) * child.duration, false, guard);
  }
  return Render(child, local, callbacks, guard);
}

// [SECTION] Commands

void TweenManager::Kill(TweenSlot& s, bool runOnKill) {
  if (!s.live) return;
  Busy busy(*this);
  // Dead before OnKill runs, so handles are already quiet inside the callback and killing the
  // tween again there does nothing. The slot's contents stay readable because Busy holds back the
  // release.
  MarkDead(s);
  _topDirty = true;
  if (runOnKill && s.onKill) {
    TweenCallback callback = std::move(s.onKill);
    s.onKill = nullptr;
    callback();
  }
}

// Releases the tween and, recursively, the tweens nested in it. The slot is queued and not reset,
// because code further up the call stack may still hold a reference to it.
void TweenManager::MarkDead(TweenSlot& s) {
  s.live = false;
  if (++s.generation == 0) s.generation = 1;
  --_liveCount;
  _released.push_back(s.index);
  for (auto& item : s.items)
    if (item.slot != kNoSlot) MarkDead(Slot(item.slot));
}

void TweenManager::Complete(TweenSlot& s) {
  if (s.Infinite() || s.complete) return;
  Busy busy(*this);
  Guard guard{&s, s.generation};
  // A tween still in its delay starts first, so OnStart runs and the start value exists before the
  // end is drawn.
  if (!s.started && !Start(s, true, guard)) return;
  // Like DOTween: the end is reached without the callbacks on the way, then OnComplete.
  if (!Render(s, s.FullDuration(), false, guard)) return;
  if (!Fire(s, &TweenSlot::onComplete, guard)) return;
  if (s.autoKill) Kill(s, true);
}

void TweenManager::Rewind(TweenSlot& s) {
  Busy busy(*this);
  Guard guard{&s, s.generation};
  // A tween that has not started has written nothing, so resetting its delay is enough.
  if (s.started && !RewindState(s, guard)) return;
  s.delayElapsed = 0.0;
  s.delayDone = false;
  s.playing = false;
}

// Draws the start and then clears the progress, in that order, because the timeline is wound back
// from its current position. `started` stays set: the start value taken the first time is used
// again and OnStart does not fire twice.
bool TweenManager::RewindState(TweenSlot& s, Guard guard) {
  if (s.isSequence) {
    if (!RewindTimeline(s, guard)) return false;
  } else if (!RenderAt(s, 0, 0.0, false, guard)) {
    return false;
  }
  s.elapsed = 0.0;
  s.completedLoops = 0;
  s.complete = false;
  s.rendered = false;
  return true;
}

void TweenManager::Restart(TweenSlot& s, bool includeDelay) {
  Busy busy(*this);
  Guard guard{&s, s.generation};
  if (s.started && !RewindState(s, guard)) return;
  s.delayElapsed = 0.0;
  // With the delay marked as done, the next Update plays its full delta at once instead of
  // counting it as waiting.
  s.delayDone = !includeDelay || s.delay <= 0.0f;
  s.playing = true;
}

void TweenManager::Goto(TweenSlot& s, double seconds, bool andPlay) {
  Busy busy(*this);
  Guard guard{&s, s.generation};
  if (!s.started && !Start(s, true, guard)) return;
  // Render goes forwards only, so an earlier time means returning to the start first: from 2.0 to
  // 1.5 the tween rewinds and then plays 1.5 silently. A later time continues from where it is.
  if ((seconds < s.elapsed || s.complete) && !RewindState(s, guard)) return;
  if (!Render(s, std::max(0.0, seconds), false, guard)) return;
  s.playing = andPlay;
  // Landing on the end removes an auto-kill tween with OnKill but without OnComplete.
  if (s.complete && s.autoKill) Kill(s, true);
}

// [SECTION] By target / id

template <typename Match, typename Action>
int TweenManager::ForEachTop(Match match, Action action) {
  Busy busy(*this);
  int touched = 0;
  const size_t count = _top.size();
  for (size_t i = 0; i < count; ++i) {
    TopEntry entry = _top[i];
    TweenSlot& s = Slot(entry.slot);
    if (!s.live || s.generation != entry.generation || s.parent != kNoSlot || !match(s)) continue;
    action(s);
    ++touched;
  }
  return touched;
}

int TweenManager::KillTarget(ObjectId target, bool complete) {
  if (!target.IsValid()) return 0;
  return ForEachTop([target](const TweenSlot& s) { return s.target == target; },
                    [this, complete](TweenSlot& s) { KillCommand(s, complete); });
}

int TweenManager::KillById(const TweenId& id, bool complete) {
  // Two unset ids compare equal, so without this test an unset id would kill the tweens that have
  // none. The other commands by id make the same test inside their match.
  if (!id.IsSet()) return 0;
  return ForEachTop([&id](const TweenSlot& s) { return s.id == id; },
                    [this, complete](TweenSlot& s) { KillCommand(s, complete); });
}

int TweenManager::KillAll(bool complete) {
  return ForEachTop([](const TweenSlot&) { return true; },
                    [this, complete](TweenSlot& s) { KillCommand(s, complete); });
}

// An endless tween ignores Complete and is simply killed.
void TweenManager::KillCommand(TweenSlot& s, bool complete) {
  if (complete) Complete(s);
  Kill(s, true);  // no-op when completing already killed it
}

// Just sets the flag: a completed tween also matches and is counted, but Advance skips it until it
// is rewound or restarted.
int TweenManager::PlayById(const TweenId& id) {
  return ForEachTop([&id](const TweenSlot& s) { return id.IsSet() && s.id == id; },
                    [](TweenSlot& s) { s.playing = true; });
}

int TweenManager::PauseById(const TweenId& id) {
  return ForEachTop([&id](const TweenSlot& s) { return id.IsSet() && s.id == id; },
                    [](TweenSlot& s) { s.playing = false; });
}

int TweenManager::RestartById(const TweenId& id, bool includeDelay) {
  return ForEachTop([&id](const TweenSlot& s) { return id.IsSet() && s.id == id; },
                    [this, includeDelay](TweenSlot& s) { Restart(s, includeDelay); });
}

int TweenManager::GotoById(const TweenId& id, float seconds, bool andPlay) {
  return ForEachTop([&id](const TweenSlot& s) { return id.IsSet() && s.id == id; },
                    [this, seconds, andPlay](TweenSlot& s) { Goto(s, seconds, andPlay); });
}

int TweenManager::CompleteById(const TweenId& id) {
  return ForEachTop([&id](const TweenSlot& s) { return id.IsSet() && s.id == id; },
                    [this](TweenSlot& s) { Complete(s); });
}

// Nested tweens do not count, even when their own target matches. Without onlyPlaying, paused and
// completed tweens count too; with it, one still waiting in its delay does.
bool TweenManager::IsTweening(ObjectId target, bool onlyPlaying) const {
  if (!target.IsValid()) return false;
  for (const TopEntry& entry : _top) {
    const TweenSlot& s = Slot(entry.slot);
    if (s.live && s.generation == entry.generation && s.parent == kNoSlot && s.target == target &&
        (!onlyPlaying || (s.playing && !s.complete)))
      return true;
  }
  return false;
}

bool TweenManager::IsTweening(const TweenId& id, bool onlyPlaying) const {
  if (!id.IsSet()) return false;
  for (const TopEntry& entry : _top) {
    const TweenSlot& s = Slot(entry.slot);
    if (s.live && s.generation == entry.generation && s.parent == kNoSlot && s.id == id &&
        (!onlyPlaying || (s.playing && !s.complete)))
      return true;
  }
  return false;
}

// Appends to `out` without clearing it, so a caller can reuse one vector or collect several ids.
// Handles can command tweens and so need a non-const manager, hence the cast in this const method.
void TweenManager::TweensById(const TweenId& id, std::vector<TweenHandle>& out) const {
  if (!id.IsSet()) return;
  for (const TopEntry& entry : _top) {
    const TweenSlot& s = Slot(entry.slot);
    if (s.live && s.generation == entry.generation && s.parent == kNoSlot && s.id == id)
      out.push_back(TweenHandle(const_cast<TweenManager*>(this), s.index, s.generation));
  }
}

std::vector<TweenHandle> TweenManager::TweensById(const TweenId& id) const {
  std::vector<TweenHandle> out;
  TweensById(id, out);
  return out;
}

// Dead and nested entries can linger in _top until Update cleans it, so they are filtered here.
// Tweens waiting in their delay are counted.
size_t TweenManager::PlayingTopLevelCount() const {
  size_t n = 0;
  for (const TopEntry& entry : _top) {
    const TweenSlot& s = Slot(entry.slot);
    if (s.live && s.generation == entry.generation && s.parent == kNoSlot && s.playing && !s.complete) ++n;
  }
  return n;
}

}  // namespace orbix

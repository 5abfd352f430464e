#pragma once
// TweenHandle: a weak, copyable reference to one tween of a TweenManager.
//
// A handle is (slot, generation). Once its tween is killed (by hand, by completing with
// auto-kill on, by its target dying, or by a kill by target or id) the slot's generation
// moves on and every copy of the handle goes quiet: queries answer false / 0 and commands
// do nothing. A default-constructed handle is such a dead handle.
//
// Setters are fluent and return the handle, so a tween is written in one chain:
//   tweens.To(get, set, 1.0f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(done);
// Settings meant for the start (ease, delay, loops, relative, from) take effect when the
// tween starts, which is never earlier than the manager's next Step. Callbacks run on the
// main thread inside TweenManager::Step (or inside the command that caused them, such as
// Complete or Kill), and may create, kill or control any tween, including their own.
//
// A tween nested in a sequence belongs to that sequence: set it up before appending it;
// afterwards control it through the sequence (commands on the nested handle are ignored).
// The manager must outlive every handle that is still used.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ObjectId.h"
#include "engine/tween/Ease.h"

namespace orbix {

class TweenManager;
struct TweenSlot;

enum class LoopType : uint8_t {
  Restart,      // every loop plays from the start again
  Yoyo,         // every other loop plays backwards
  Incremental,  // every loop continues from where the previous one ended
};

enum class RotateMode : uint8_t {
  Fast,           // shortest way per Euler axis, never more than 180 degrees
  FastBeyond360,  // straight from the start angles to the end angles, full turns allowed
  WorldAxisAdd,   // adds the given Euler rotation about the world (parent) axes
  LocalAxisAdd,   // adds the given Euler rotation about the object's own axes
};

enum class PathType : uint8_t { Linear, CatmullRom };

using TweenCallback = std::function<void()>;

// An id for grouping tweens: an integer or a text (DOTween's SetId). Ids of different kinds
// never match: 1 and "1" are different ids.
class TweenId {
 public:
  TweenId() = default;
  TweenId(int value) : _kind(Kind::Int), _int(value) {}           // NOLINT: implicit on purpose
  TweenId(int64_t value) : _kind(Kind::Int), _int(value) {}       // NOLINT
  TweenId(const char* text) : _kind(Kind::Text), _text(text) {}   // NOLINT
  TweenId(std::string text) : _kind(Kind::Text), _text(std::move(text)) {}  // NOLINT
  TweenId(std::string_view text) : _kind(Kind::Text), _text(text) {}        // NOLINT

  bool IsSet() const { return _kind != Kind::None; }
  friend bool operator==(const TweenId& a, const TweenId& b) {
    if (a._kind != b._kind) return false;
    if (a._kind == Kind::Int) return a._int == b._int;
    return a._kind == Kind::None || a._text == b._text;
  }
  // "7" or "Toast"; empty when unset. For the debug console.
  std::string ToString() const;

 private:
  enum class Kind : uint8_t { None, Int, Text };
  Kind _kind = Kind::None;
  int64_t _int = 0;
  std::string _text;
};

class TweenHandle {
 public:
  TweenHandle() = default;

  // [SECTION] State
  // The tween still exists (not killed). A completed tween with auto-kill off stays active.
  bool IsActive() const;
  bool IsPlaying() const;
  // All loops are done (never true for infinite loops).
  bool IsComplete() const;
  // True once the delay has passed and the tween has begun (OnStart has run).
  bool HasStarted() const;
  // Part of a sequence (controlled through it).
  bool IsNested() const;
  // One loop in seconds, or all loops when includeLoops (infinity for infinite loops).
  float Duration(bool includeLoops = true) const;
  // Seconds played since the start, loops included, delay excluded.
  float Elapsed() const;
  int CompletedLoops() const;
  ObjectId Target() const;

  // [SECTION] Settings (fluent)
  TweenHandle SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f) const;
  // Seconds before the first loop starts; played once, not per loop.
  TweenHandle SetDelay(float seconds) const;
  // count -1: forever. A count of 0 or 1 plays once.
  TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
  TweenHandle SetId(TweenId id) const;
  // Bind the tween to an object: it dies silently, before its next setter call, once
  // the object is no longer alive, and can be killed with TweenManager::KillTarget.
  TweenHandle SetTarget(ObjectId target) const;
  // true: the tween runs on unscaled time (pause menus, panel animations).
  TweenHandle SetUpdate(bool ignoreTimeScale) const;
  // End value taken as an offset from the start value.
  TweenHandle SetRelative(bool relative = true) const;
  // false: the tween stays (paused at its end) after completing, so it can be restarted.
  TweenHandle SetAutoKill(bool autoKill) const;
  // Play from the given end value back to the value the target has when the tween starts.
  TweenHandle From() const;
  // Play from this value to the end value. The type must match the tween's value type.
  TweenHandle From(float value) const;
  TweenHandle From(glm::vec2 value) const;
  TweenHandle From(glm::vec3 value) const;
  TweenHandle From(glm::vec4 value) const;
  TweenHandle From(glm::quat value) const;

  // [SECTION] Callbacks (fluent; a new one replaces the old)
  TweenHandle OnStart(TweenCallback callback) const;         // once, when the delay is over
  TweenHandle OnUpdate(TweenCallback callback) const;        // after every value change
  TweenHandle OnStepComplete(TweenCallback callback) const;  // at the end of every loop
  TweenHandle OnComplete(TweenCallback callback) const;      // when all loops are done
  TweenHandle OnKill(TweenCallback callback) const;          // when the tween is removed

  // [SECTION] Commands
  // complete: jump to the end first (OnComplete runs). OnKill runs in both cases.
  void Kill(bool complete = false) const;
  // Jump to the end of all loops; no effect on infinite loops.
  void Complete() const;
  // From the start again, with the delay when includeDelay; plays.
  void Restart(bool includeDelay = true) const;
  // Back to the start values (when it has started) and paused.
  void Rewind() const;
  // To `seconds` played (loops included, delay skipped); pauses unless andPlay.
  void Goto(float seconds, bool andPlay = false) const;
  void Play() const;
  void Pause() const;

  friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
    return a._manager == b._manager && a._slot == b._slot && a._generation == b._generation;
  }

 protected:
  friend class TweenManager;
  friend class SequenceHandle;
  TweenHandle(TweenManager* manager, uint32_t slot, uint32_t generation)
      : _manager(manager), _slot(slot), _generation(generation) {}
  TweenSlot* Get() const;     // null once the tween is gone
  TweenSlot* GetTop() const;  // null also when the tween is nested

  TweenManager* _manager = nullptr;
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

// A sequence: a timeline of nested tweens, intervals and callbacks that plays as one tween
// (it has its own delay, loops, ease, id, target and callbacks). Appending a tween moves it
// into the sequence, which owns it from then on; a tween can be in one sequence only, and
// only before the sequence has started. The sequence's ease (default Linear) bends its
// whole timeline.
class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;

  // After everything so far.
  SequenceHandle Append(TweenHandle tween) const;
  // At the start, shifting everything else later.
  SequenceHandle Prepend(TweenHandle tween) const;
  // At the start time of the last appended / inserted / joined / prepended tween.
  SequenceHandle Join(TweenHandle tween) const;
  // At `atSeconds`; the sequence grows if needed.
  SequenceHandle Insert(float atSeconds, TweenHandle tween) const;
  SequenceHandle AppendInterval(float seconds) const;
  SequenceHandle PrependInterval(float seconds) const;
  SequenceHandle AppendCallback(TweenCallback callback) const;
  SequenceHandle PrependCallback(TweenCallback callback) const;
  SequenceHandle InsertCallback(float atSeconds, TweenCallback callback) const;

  // The settings of TweenHandle, returning the sequence so one chain can build it.
  SequenceHandle SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f) const {
    TweenHandle::SetEase(ease, overshootOrAmplitude, period); return *this;
  }
  SequenceHandle SetDelay(float seconds) const { TweenHandle::SetDelay(seconds); return *this; }
  SequenceHandle SetLoops(int count, LoopType type = LoopType::Restart) const {
    TweenHandle::SetLoops(count, type); return *this;
  }
  SequenceHandle SetId(TweenId id) const { TweenHandle::SetId(std::move(id)); return *this; }
  SequenceHandle SetTarget(ObjectId target) const { TweenHandle::SetTarget(target); return *this; }
  SequenceHandle SetUpdate(bool ignoreTimeScale) const { TweenHandle::SetUpdate(ignoreTimeScale); return *this; }
  SequenceHandle SetAutoKill(bool autoKill) const { TweenHandle::SetAutoKill(autoKill); return *this; }
  SequenceHandle OnStart(TweenCallback c) const { TweenHandle::OnStart(std::move(c)); return *this; }
  SequenceHandle OnUpdate(TweenCallback c) const { TweenHandle::OnUpdate(std::move(c)); return *this; }
  SequenceHandle OnStepComplete(TweenCallback c) const { TweenHandle::OnStepComplete(std::move(c)); return *this; }
  SequenceHandle OnComplete(TweenCallback c) const { TweenHandle::OnComplete(std::move(c)); return *this; }
  SequenceHandle OnKill(TweenCallback c) const { TweenHandle::OnKill(std::move(c)); return *this; }

 private:
  friend class TweenManager;
  SequenceHandle(TweenManager* manager, uint32_t slot, uint32_t generation)
      : TweenHandle(manager, slot, generation) {}
  TweenSlot* Editable() const;  // null unless a live sequence that has not started
};

}  // namespace orbix

#pragma once
// DelayedActions: "run this callback in N seconds unless its owner is gone".
//
// Every action is bound to an owner id (a scene object, a component, a runner); when the
// owner has died by the time the action falls due, the action is dropped without running.
// kNoObject as owner means unbound. Time is scaled engine time, or unscaled time with
// ignoreTimeScale. Step runs the actions that are due, ordered by the moment within the
// frame at which they fell due, then by creation; an action added while Step runs waits for
// a later Step. Slots are pooled and reused, so a steady frame does not allocate (the
// std::function is built by the caller). Main thread only.
//
// The delay counts from "now": the time of the last Step, or, when the engine passes its
// live FrameTime, the current frame's time (so a Call made earlier in frame N counts from
// frame N, not from frame N-1).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/ObjectRegistry.h"

namespace orbix {

// Generation 0 is "no action"; a handle of an action that ran or was cancelled goes stale.
struct DelayHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  constexpr bool IsValid() const { return generation != 0; }
  friend constexpr bool operator==(DelayHandle, DelayHandle) = default;
};

class DelayedActions {
 public:
  // liveTime, when given, must outlive this object; it is read at every Call.
  explicit DelayedActions(const ObjectRegistry& registry, const FrameTime* liveTime = nullptr);
  DelayedActions(const DelayedActions&) = delete;
  DelayedActions& operator=(const DelayedActions&) = delete;

  // Negative seconds count as 0 (runs at the next Step).
  DelayHandle Call(ObjectId owner, float seconds, std::function<void()> action, bool ignoreTimeScale = false);
  // False when the action already ran, was cancelled or was dropped.
  bool Cancel(DelayHandle handle);
  // Returns how many were cancelled.
  size_t CancelAll(ObjectId owner);
  bool IsPending(DelayHandle handle) const;

  void Step(const FrameTime& time);

  // Pending actions, and the slots the pool holds (debug console).
  size_t Count() const { return _live; }
  size_t Capacity() const { return _slots.size(); }

 private:
  enum class Place : uint8_t { Free, Active, Due };
  struct Slot {
    std::function<void()> action;
    ObjectId owner;
    double due = 0.0;
    uint64_t sequence = 0;
    uint32_t generation = 1;
    bool unscaled = false;
    bool live = false;
    Place place = Place::Free;
  };
  struct DueEntry {
    uint32_t slot;
    double order;  // unscaled seconds into the frame at which it fell due
    uint64_t sequence;
  };

  double Now(bool unscaled) const;
  bool OwnerGone(const Slot& slot) const;
  void Kill(Slot& slot);
  void Release(uint32_t index);

  const ObjectRegistry* _registry;
  const FrameTime* _liveTime;
  std::vector<Slot> _slots;
  std::vector<uint32_t> _free;
  std::vector<uint32_t> _active;
  std::vector<DueEntry> _due;
  double _time = 0.0;  // as of the last Step
  double _unscaledTime = 0.0;
  uint64_t _nextSequence = 1;
  size_t _live = 0;
  bool _stepping = false;
};

}  // namespace orbix

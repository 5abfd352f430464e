#include "engine/timer/DelayedActions.h"

#include <algorithm>
#include <cassert>

namespace orbix {

DelayedActions::DelayedActions(const ObjectRegistry& registry, const FrameTime* liveTime)
    : _registry(&registry), _liveTime(liveTime) {}

double DelayedActions::Now(bool unscaled) const {
  if (_liveTime) return unscaled ? _liveTime->unscaledTime : _liveTime->time;
  return unscaled ? _unscaledTime : _time;
}

bool DelayedActions::OwnerGone(const Slot& slot) const { return slot.owner.IsValid() && !_registry->IsAlive(slot.owner); }

DelayHandle DelayedActions::Call(ObjectId owner, float seconds, std::function<void()> action, bool ignoreTimeScale) {
  assert(action && "DelayedActions::Call needs an action");
  if (!action) return {};
  uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = uint32_t(_slots.size());
    _slots.emplace_back();
  }
  Slot& slot = _slots[index];
  slot.action = std::move(action);
  slot.owner = owner;
  slot.unscaled = ignoreTimeScale;
  slot.due = Now(ignoreTimeScale) + std::max(0.0f, seconds);
  slot.sequence = _nextSequence++;
  slot.live = true;
  slot.place = Place::Active;
  _active.push_back(index);
  ++_live;
  return DelayHandle{index, slot.generation};
}

void DelayedActions::Kill(Slot& slot) {
  if (!slot.live) return;
  slot.live = false;
  slot.action = nullptr;
  slot.owner = kNoObject;
  // Generation 0 means "no action", so skip it on wrap-around.
  if (++slot.generation == 0) slot.generation = 1;
  --_live;
}

void DelayedActions::Release(uint32_t index) {
  _slots[index].place = Place::Free;
  _free.push_back(index);
}

bool DelayedActions::IsPending(DelayHandle handle) const {
  return handle.IsValid() && handle.slot < _slots.size() && _slots[handle.slot].generation == handle.generation &&
         _slots[handle.slot].live;
}

bool DelayedActions::Cancel(DelayHandle handle) {
  if (!IsPending(handle)) return false;
  // The slot stays where it is listed and is freed when Step next walks past it.
  Kill(_slots[handle.slot]);
  return true;
}

size_t DelayedActions::CancelAll(ObjectId owner) {
  if (!owner.IsValid()) return 0;
  size_t cancelled = 0;
  for (Slot& slot : _slots)
    if (slot.live && slot.owner == owner) {
      Kill(slot);
      ++cancelled;
    }
  return cancelled;
}

void DelayedActions::Step(const FrameTime& time) {
  assert(!_stepping && "DelayedActions::Step called from a delayed action");
  if (_stepping) return;
  const double previousTime = _time;
  const double previousUnscaled = _unscaledTime;
  _time = time.time;
  _unscaledTime = time.unscaledTime;

  // Take out what is due, and free what was cancelled or lost its owner.
  for (size_t i = 0; i < _active.size();) {
    uint32_t index = _active[i];
    Slot& slot = _slots[index];
    bool due = slot.live && slot.due <= (slot.unscaled ? _unscaledTime : _time);
    if (slot.live && !OwnerGone(slot) && !due) {
      ++i;
      continue;
    }
    _active[i] = _active.back();
    _active.pop_back();
    if (slot.live && !OwnerGone(slot)) {
      // Scaled and unscaled actions meet on one axis: how far into this frame's real
      // time each one fell due (0 for those already late when the frame began).
      double order = slot.unscaled ? slot.due - previousUnscaled
                     : time.deltaTime > 0.0f
                         ? (slot.due - previousTime) / time.deltaTime * time.unscaledDeltaTime
                         : 0.0;
      slot.place = Place::Due;
      _due.push_back(DueEntry{index, std::max(order, 0.0), slot.sequence});
    } else {
      Kill(slot);
      Release(index);
    }
  }
  std::sort(_due.begin(), _due.end(), [](const DueEntry& a, const DueEntry& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });

  _stepping = true;
  // New Calls go to _active, never to _due, so this list holds still. Slot references are
  // not kept across an action: a Call inside it may grow _slots.
  for (const DueEntry& entry : _due) {
    Slot& slot = _slots[entry.slot];
    if (!slot.live || OwnerGone(slot)) {
      Kill(slot);
      Release(entry.slot);
      continue;
    }
    std::function<void()> action = std::move(slot.action);
    Kill(slot);
    Release(entry.slot);
    action();
  }
  _due.clear();
  _stepping = false;
}

}  // namespace orbix

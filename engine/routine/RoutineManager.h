#pragma once
// RoutineManager: runs Routines on runners and resumes them when their waits end.
//
// Every routine runs on a runner, the ObjectId of the object that owns it (a component, an
// "Executor" object). When the runner is no longer alive the routine is destroyed at the
// next Step without resuming; StopAll(runner) cancels its routines at once. Cancelling
// destroys the coroutine frame, the children it awaits included, so their locals'
// destructors run. kNoObject as runner means the routine is bound to no object and ends
// only by finishing or by Stop.
//
// Order and timing (Unity's): Start runs the routine synchronously up to its first wait.
// Step resumes, in start order, every routine whose wait is over this frame; a routine
// started during Step is first checked in the next Step. A routine that stops itself (or
// its runner) keeps running until its next wait and is destroyed there.
//
// Slots are pooled; a steady state of waiting routines does not allocate. The coroutine
// frame is allocated when the coroutine is called. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/ObjectId.h"
#include "engine/routine/Routine.h"

namespace orbix {

class ObjectRegistry;

// A weak reference to a started routine; goes quiet when the routine ends or is stopped.
struct RoutineHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool IsValid() const { return generation != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// One running routine as the debug console shows it. Valid until the next call on the
// manager.
struct RoutineInfo {
  RoutineHandle handle;
  std::string_view name;
  ObjectId runner;
  RoutineWaitKind waitKind = RoutineWaitKind::None;
  double secondsLeft = 0.0;  // Seconds, SecondsRealtime
  int framesLeft = 0;        // Frames
  int depth = 0;             // how deep the waiting coroutine is nested
};

class RoutineManager {
 public:
  // liveTime, when given, must outlive the manager: it is the engine's FrameTime of the frame
  // in progress, so a wait begun before the routines' Step of frame N counts from frame N.
  // Without it a wait counts from the last Step.
  explicit RoutineManager(const ObjectRegistry& registry, const FrameTime* liveTime = nullptr);
  ~RoutineManager();  // destroys every routine still running
  RoutineManager(const RoutineManager&) = delete;
  RoutineManager& operator=(const RoutineManager&) = delete;

  // Runs `routine` up to its first wait. The handle is already dead when the routine
  // finished right away or the runner is not alive (then the routine never runs).
  RoutineHandle Start(ObjectId runner, Routine routine, std::string_view name = {});
  // Cancels one routine. False when it had already ended.
  bool Stop(RoutineHandle handle);
  // Cancels every routine of the runner; returns how many.
  int StopAll(ObjectId runner);
  int StopEverything();

  bool IsRunning(RoutineHandle handle) const;
  size_t RunningCount() const { return _runningCount; }
  size_t RunningCount(ObjectId runner) const;

  void Step(const FrameTime& time);
  // Advances the manager's own clocks by these deltas and resumes (tests, tools).
  void Update(float scaledDelta, float unscaledDelta);

  // Appends every running routine, in start order.
  void List(std::vector<RoutineInfo>& out) const;
  // "CheckEnterPopFlow (runner 12:1) WaitUntil, depth 1" for the console.
  static std::string Describe(const RoutineInfo& info);
  static std::string_view WaitKindName(RoutineWaitKind kind);

  size_t Capacity() const { return _entries.size(); }

 private:
  struct Entry;
  struct OrderEntry {
    uint32_t slot;
    uint32_t generation;
  };
  Entry* Resolve(RoutineHandle handle) const;
  void RunAll();
  bool WaitOver(const Entry& entry) const;
  void Resume(Entry& entry);
  void Cancel(Entry& entry);
  void Release(Entry& entry);
  double ScaledNow() const;
  double UnscaledNow() const;
  uint64_t FrameNow() const;

  const ObjectRegistry* _registry;
  const FrameTime* _liveTime;
  std::vector<std::unique_ptr<Entry>> _entries;  // stable addresses: coroutines point at them
  std::vector<uint32_t> _free;
  std::vector<OrderEntry> _order;  // running slots in start order (dead ones dropped lazily)
  double _scaledTime = 0.0;        // the last Step's clocks
  double _unscaledTime = 0.0;
  uint64_t _frame = 0;
  size_t _runningCount = 0;
  int _stepping = 0;
  bool _orderDirty = false;
};

}  // namespace orbix

#pragma once
// ScheduleThread: runs a callback after a delay of real (wall-clock) time on a background
// timer.
//
// Where the callback runs depends on who asked: a Delay made on the main thread is
// delivered through Loom's main-thread queue (so it may touch the scene), one made on any
// other thread runs on the timer worker that ends the wait. The timer has a few workers; a
// worker-side callback that blocks holds one of them, so long work belongs in
// Loom::RunAsync. Cancelling the handle any time before the callback starts prevents it.
// A callback that throws is logged and swallowed. A main-thread callback whose Loom was
// replaced in the meantime is dropped with a log line.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

namespace orbix {

class ScheduleHandle {
 public:
  ScheduleHandle() = default;
  // Safe from any thread, any number of times; no effect once the callback has started.
  void Cancel();
  bool IsCancelled() const;
  bool IsValid() const { return _cancelled != nullptr; }

 private:
  friend class ScheduleThread;
  explicit ScheduleHandle(std::shared_ptr<std::atomic<bool>> cancelled) : _cancelled(std::move(cancelled)) {}
  std::shared_ptr<std::atomic<bool>> _cancelled;
};

class ScheduleThread {
 public:
  // second is cut to whole milliseconds (truncated; negative counts as 0).
  static ScheduleHandle Delay(float second, std::function<void()> callback);
  // Delays not yet run (or not yet handed to the main thread).
  static size_t PendingCount();
  // Drops every pending delay and joins the timer workers; a later Delay starts them again.
  // Call at shutdown and between tests that must not see each other's timers.
  static void Shutdown();
};

}  // namespace orbix

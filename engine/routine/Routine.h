#pragma once
// Routine: a stepwise routine written as a C++20 coroutine (Unity's coroutines).
//
//   Routine ShowLater(Panel* panel) {
//     co_await WaitSeconds(0.5f);             // engine (scaled) time
//     co_await WaitUntil([panel] { return panel->IsReady(); });
//     co_await OtherRoutine();                // nested: resumes when the child has ended
//     panel->Show();
//   }
//   routines.Start(runnerId, ShowLater(panel), "ShowLater");
//
// A Routine object owns a coroutine that has not run yet. RoutineManager::Start takes it
// over and runs it at once up to its first wait; the manager then resumes it in the frame
// its wait ends. Awaiting a Routine inside another runs the child at once in the same slot
// of the manager; stopping the outer routine destroys the child too. A wait that is
// already over when reached (WaitUntil of a true condition, WaitSeconds(0)) does not
// suspend. Waiting for a frame always suspends until the next Step.
//
// Lifetimes: a coroutine's parameters are copied into its frame, but a lambda coroutine's
// captures are not: pass what it needs as parameters, not as captures. Predicates live in
// the awaiting routine's frame while it waits. Main thread only.

#include <coroutine>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/tween/TweenHandle.h"

namespace orbix {

enum class RoutineWaitKind : uint8_t {
  None,             // running, or about to run
  Seconds,          // WaitSeconds: engine time (follows the time scale)
  SecondsRealtime,  // WaitSecondsRealtime: unscaled time
  Frames,           // NextFrame / WaitFrames
  Until,            // WaitUntil / WaitForCompletion
  While,            // WaitWhile
};

// What a running routine is blocked on; written by the awaitables, read by the manager.
struct RoutineWait {
  RoutineWaitKind kind = RoutineWaitKind::None;
  double seconds = 0.0;  // how long (Seconds, SecondsRealtime), counted from the suspension
  int frames = 0;        // how many Steps (Frames)
  void* predicate = nullptr;             // the awaiter's callable (Until, While)
  bool (*evaluate)(void*) = nullptr;     // calls it
};

// The part of a manager slot that coroutines see: the wait and the innermost coroutine.
struct RoutineState {
  RoutineWait wait;
  std::coroutine_handle<> leaf;  // the coroutine to resume (the deepest nested one)
  int leafDepth = 0;             // 0: the routine itself; 1: a child it awaits; ...
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;           // set by the manager or by the awaiting parent
    std::coroutine_handle<> continuation;    // the parent awaiting this child
    int depth = 0;
    bool failed = false;                     // an exception escaped the body

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
        promise_type& p = self.promise();
        if (p.continuation) return p.continuation;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Holds a coroutine (false once moved into the manager or another routine).
  bool IsValid() const { return static_cast<bool>(_handle); }
  // The coroutine ran to its end.
  bool IsDone() const { return _handle && _handle.done(); }

  // Awaiting a child: it runs at once; the parent resumes right when it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      promise_type& c = child.promise();
      c.state = parent.promise().state;
      c.depth = parent.promise().depth + 1;
      c.continuation = parent;
      c.state->leaf = child;
      c.state->leafDepth = c.depth;
      c.state->wait = {};
      return child;
    }
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{_handle}; }
  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{_handle}; }

  // The manager's side: takes the coroutine out of this object.
  Handle Release() { return std::exchange(_handle, {}); }

 private:
  explicit Routine(Handle handle) : _handle(handle) {}
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

namespace routine_detail {
// Records the wait on the suspending coroutine's slot.
inline void Suspend(Routine::Handle self, const RoutineWait& wait) {
  RoutineState* state = self.promise().state;
  state->wait = wait;
  state->leaf = self;
  state->leafDepth = self.promise().depth;
}
}  // namespace routine_detail

// [SECTION] Awaitables

// Waits `seconds` of engine time (scaled: a time scale of 0 holds it).
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return seconds <= 0.0f; }
  void await_suspend(Routine::Handle self) const noexcept {
    routine_detail::Suspend(self, RoutineWait{RoutineWaitKind::Seconds, seconds, 0, nullptr, nullptr});
  }
  void await_resume() const noexcept {}
};

// Waits `seconds` of real (unscaled) time.
struct WaitSecondsRealtime {
  explicit WaitSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return seconds <= 0.0f; }
  void await_suspend(Routine::Handle self) const noexcept {
    routine_detail::Suspend(self, RoutineWait{RoutineWaitKind::SecondsRealtime, seconds, 0, nullptr, nullptr});
  }
  void await_resume() const noexcept {}
};

// Resumes after `count` Steps (WaitFrames(1) is NextFrame). count <= 0 does not wait.
struct WaitFrames {
  explicit WaitFrames(int n) : count(n) {}
  int count;
  bool await_ready() const noexcept { return count <= 0; }
  void await_suspend(Routine::Handle self) const noexcept {
    routine_detail::Suspend(self, RoutineWait{RoutineWaitKind::Frames, 0.0, count, nullptr, nullptr});
  }
  void await_resume() const noexcept {}
};
inline WaitFrames NextFrame() { return WaitFrames(1); }

// Checks `predicate` at every Step and resumes when it answers `resumeWhen`.
template <typename Predicate>
struct WaitCondition {
  Predicate predicate;
  bool resumeWhen;
  static bool Evaluate(void* self) {
    auto* me = static_cast<WaitCondition*>(self);
    return static_cast<bool>(me->predicate()) == me->resumeWhen;
  }
  bool await_ready() { return static_cast<bool>(predicate()) == resumeWhen; }
  void await_suspend(Routine::Handle self) noexcept {
    routine_detail::Suspend(self, RoutineWait{resumeWhen ? RoutineWaitKind::Until : RoutineWaitKind::While, 0.0, 0,
                                              this, &WaitCondition::Evaluate});
  }
  void await_resume() const noexcept {}
};

// Resumes at the first Step where predicate() is true (at once when it already is).
template <typename Predicate>
WaitCondition<std::decay_t<Predicate>> WaitUntil(Predicate&& predicate) {
  return {std::forward<Predicate>(predicate), true};
}
// Resumes at the first Step where predicate() is false (at once when it already is).
template <typename Predicate>
WaitCondition<std::decay_t<Predicate>> WaitWhile(Predicate&& predicate) {
  return {std::forward<Predicate>(predicate), false};
}

// Resumes once the tween has completed or is gone (killed, target dead).
inline auto WaitForCompletion(TweenHandle tween) {
  return WaitUntil([tween] { return !tween.IsActive() || tween.IsComplete(); });
}

}  // namespace orbix

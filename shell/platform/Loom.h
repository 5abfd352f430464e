#pragma once
// Loom: hands work between threads. Worker threads queue callbacks that the main thread
// runs in its next frame; the main thread starts actions on a small thread pool.
//
// One instance, a component on the scene object "Loom", created by Initialize (or by the
// first Current). Its per-frame step is an engine hook in FramePhase::MainThreadQueue:
// it takes everything queued so far (callbacks queued while it runs wait for the next
// frame), then the delayed callbacks whose engine time has come. The two queues each have
// their own lock and numThreads is an atomic counter; the main thread never waits on a
// worker except in RunAsync's slot wait.
//
// The main thread is the one that first initialised Loom (or called MarkMainThread); the
// scheduling of ScheduleThread::Delay depends on knowing it. Disabling the component
// clears the instance; the next Current creates a new one. Destroying it finishes the
// pool's queued actions and joins its threads; callbacks still queued for the main thread
// are dropped with it.
//
// The "Loom" object is created in the current scene (SceneLocator: the engine's scene).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/scene/Component.h"

namespace orbix {

class Engine;
class WorkerPool;

class Loom final : public Component {
 public:
  static constexpr int maxThreads = 8;

  struct DelayedQueueItem {
    double time = 0.0;  // engine time at which to run
    std::function<void()> action;
  };

  Loom();
  ~Loom() override;

  // Main thread. The instance, created on first use; null only when no scene exists.
  static Loom* Current();
  // Main thread. Creates the "Loom" object in the current scene once (returns the existing
  // instance otherwise) and records the calling thread as the main thread.
  static Loom* Initialize();

  // Any thread. Runs `action` on the main thread in the next frame. Without an instance, a
  // call from the main thread creates one; a call from a worker is logged and dropped.
  static void QueueOnMainThread(std::function<void()> action);
  // Any thread. time <= 0: as above; otherwise in the first frame whose engine time is at
  // least the current engine time + time (on a worker, "current" is the last frame's).
  static void QueueOnMainThread(std::function<void()> action, float time);

  // Runs `action` on the pool. Blocks while maxThreads actions are running: do not call it
  // from the main thread when eight long actions may be running.
  static void RunAsync(std::function<void()> action);
  // Actions currently running or queued on the pool.
  static int NumThreads() { return numThreads.load(); }

  static void MarkMainThread();
  static bool IsMainThread();

  // For ScheduleThread: the generation of the instance (creating it on the main thread;
  // 0 when there is none), and a queue call that lands only while that same instance is
  // current, so a delay made for one Loom never runs in a later one.
  static uint64_t CurrentGeneration();
  static bool QueueForGeneration(uint64_t generation, std::function<void()> action);

  // Number of callbacks waiting (both queues); for the debug console and tests.
  size_t PendingCount() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The per-frame step (main thread).
  void Update();
  void Enqueue(std::function<void()> action, float time, bool onMainThread);
  void Unregister();
  void EnsureHook();
  void RemoveHook();

  static inline std::atomic<int> numThreads{0};
  static inline Loom* _current = nullptr;

  mutable std::mutex _actionsLock;
  std::vector<std::function<void()>> _actions;
  mutable std::mutex _delayedLock;
  std::vector<DelayedQueueItem> _delayed;
  std::vector<std::function<void()>> _currentActions;
  std::vector<DelayedQueueItem> _currentDelayed;

  std::unique_ptr<WorkerPool> _pool;
  Engine* _engine = nullptr;
  uint64_t _hookId = 0;
  uint64_t _generation = 0;
  // Engine time of the last step, for delayed callbacks queued from workers.
  std::atomic<double> _lastFrameTime{0.0};
};

}  // namespace orbix

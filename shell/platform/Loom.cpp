#include "shell/platform/Loom.h"

#include <cassert>
#include <chrono>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLocator.h"
#include "engine/scene/SceneObject.h"
#include "shell/platform/VantLog.h"
#include "shell/platform/WorkerPool.h"

namespace orbix {
namespace {

// Guards Loom::_current against workers reading it while the main thread replaces it.
std::mutex gCurrentMutex;
std::atomic<std::thread::id> gMainThread{};
std::atomic<uint64_t> gNextGeneration{1};

double EngineTimeNow() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->Time().time : 0.0;
}

template <typename F>
void RunGuarded(const Loom* loom, F& action) {
  if (!action) return;
  try {
    action();
  } catch (const std::exception& e) {
    VantLog::Error(loom, "Loom", "main-thread callback failed: {0}", std::string(e.what()));
  } catch (...) {
    VantLog::Error(loom, "Loom", "main-thread callback failed with an unknown error");
  }
}

}  // namespace

Loom::Loom() : _pool(std::make_unique<WorkerPool>(maxThreads)), _generation(gNextGeneration++) {}

Loom::~Loom() {
  Unregister();
  RemoveHook();
  // Finishes what was handed to the pool, so no worker outlives the queues it may touch.
  _pool->Stop();
}

void Loom::MarkMainThread() { gMainThread = std::this_thread::get_id(); }

bool Loom::IsMainThread() { return gMainThread.load() == std::this_thread::get_id(); }

Loom* Loom::Current() {
  assert((gMainThread.load() == std::thread::id() || IsMainThread()) &&
         "Loom::Current is main-thread only; workers use QueueOnMainThread and RunAsync");
  if (!_current) Initialize();
  return _current;
}

Loom* Loom::Initialize() {
  MarkMainThread();
  if (_current) return _current;
  Scene* scene = SceneLocator::Current();
  if (!scene) {
    VantLog::StaticError("Loom", "no scene exists: Loom cannot be created yet");
    return nullptr;
  }
  scene->CreateObject("Loom").AddComponent<Loom>();
  return _current;
}

void Loom::Awake() {
  {
    std::lock_guard lock(gCurrentMutex);
    _current = this;
  }
  EnsureHook();
}

void Loom::OnEnable() {
  EnsureHook();
  if (!_current) {
    std::lock_guard lock(gCurrentMutex);
    _current = this;
  }
}

void Loom::OnDisable() {
  Unregister();
  RemoveHook();
}

void Loom::OnDestroy() {
  Unregister();
  RemoveHook();
}

void Loom::Unregister() {
  std::lock_guard lock(gCurrentMutex);
  if (_current == this) _current = nullptr;
}

void Loom::EnsureHook() {
  if (_hookId) return;
  _engine = Engine::TryGet();
  if (!_engine) {
    VantLog::Warning(this, "Loom", "no engine is running: queued callbacks will not be stepped");
    return;
  }
  _hookId = _engine->AddHook(FramePhase::MainThreadQueue, [this] { Update(); });
}

void Loom::RemoveHook() {
  if (!_hookId) return;
  // The engine may already be gone when the scene outlives it.
  if (Engine::TryGet() == _engine) _engine->RemoveHook(_hookId);
  _hookId = 0;
  _engine = nullptr;
}

void Loom::Update() {
  double now = EngineTimeNow();
  _lastFrameTime.store(now, std::memory_order_relaxed);

  {
    std::lock_guard lock(_actionsLock);
    // _currentActions is empty here, so the swap leaves _actions empty with its old
    // capacity: no allocation from frame to frame.
    if (!_actions.empty()) _currentActions.swap(_actions);
  }
  for (auto& action : _currentActions) RunGuarded(this, action);
  _currentActions.clear();

  {
    std::lock_guard lock(_delayedLock);
    size_t keep = 0;
    for (size_t i = 0; i < _delayed.size(); ++i) {
      if (_delayed[i].time <= now)
        _currentDelayed.push_back(std::move(_delayed[i]));
      else if (keep != i)
        _delayed[keep++] = std::move(_delayed[i]);
      else
        ++keep;
    }
    _delayed.erase(_delayed.begin() + std::ptrdiff_t(keep), _delayed.end());
  }
  for (auto& item : _currentDelayed) RunGuarded(this, item.action);
  _currentDelayed.clear();
}

void Loom::Enqueue(std::function<void()> action, float time, bool onMainThread) {
  if (time <= 0.0f) {
    std::lock_guard lock(_actionsLock);
    _actions.push_back(std::move(action));
    return;
  }
  double now = onMainThread ? EngineTimeNow() : _lastFrameTime.load(std::memory_order_relaxed);
  std::lock_guard lock(_delayedLock);
  _delayed.push_back(DelayedQueueItem{now + double(time), std::move(action)});
}

void Loom::QueueOnMainThread(std::function<void()> action) { QueueOnMainThread(std::move(action), 0.0f); }

void Loom::QueueOnMainThread(std::function<void()> action, float time) {
  if (IsMainThread()) {
    if (Loom* loom = Current()) {
      loom->Enqueue(std::move(action), time, true);
      return;
    }
  } else {
    std::lock_guard lock(gCurrentMutex);
    if (_current) {
      _current->Enqueue(std::move(action), time, false);
      return;
    }
  }
  VantLog::StaticWarning("Loom", "no Loom instance: a main-thread callback was dropped");
}

bool Loom::QueueForGeneration(uint64_t generation, std::function<void()> action) {
  std::lock_guard lock(gCurrentMutex);
  if (!_current || _current->_generation != generation) return false;
  _current->Enqueue(std::move(action), 0.0f, false);
  return true;
}

uint64_t Loom::CurrentGeneration() {
  Loom* loom = IsMainThread() ? Current() : nullptr;
  return loom ? loom->_generation : 0;
}

void Loom::RunAsync(std::function<void()> action) {
  if (IsMainThread()) Current();

  // Compare-and-swap, so two callers cannot both take the last free slot.
  int running = numThreads.load();
  for (;;) {
    if (running >= maxThreads) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      running = numThreads.load();
      continue;
    }
    if (numThreads.compare_exchange_weak(running, running + 1)) break;
  }

  auto task = [action = std::move(action)] {
    try {
      action();
    } catch (const std::exception& e) {
      VantLog::StaticError("Loom", "RunAsync action failed: {0}", std::string(e.what()));
    } catch (...) {
      VantLog::StaticError("Loom", "RunAsync action failed with an unknown error");
    }
    numThreads.fetch_sub(1);
  };

  std::lock_guard lock(gCurrentMutex);
  if (!_current || !_current->_pool->Post(std::move(task))) {
    numThreads.fetch_sub(1);
    VantLog::StaticWarning("Loom", "no Loom instance: a RunAsync action was dropped");
  }
}

size_t Loom::PendingCount() const {
  size_t count = 0;
  {
    std::lock_guard lock(_actionsLock);
    count += _actions.size();
  }
  std::lock_guard lock(_delayedLock);
  return count + _delayed.size();
}

}  // namespace orbix

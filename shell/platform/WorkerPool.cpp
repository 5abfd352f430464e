/*
 * Runs posted actions on threads that share one queue, one mutex and one condition variable. Post
 * starts the threads on first use and queues the action; each thread loops in Run, asleep until
 * there is work or a stop. Stop sets a flag that is never cleared, so a stopped pool cannot be
 * restarted.
 */
#include "shell/platform/WorkerPool.h"

#include <cassert>
#include <exception>

#include "engine/log/Log.h"

namespace orbix {

WorkerPool::WorkerPool(int threadCount) : _threadCount(threadCount) {
  assert(threadCount > 0 && "a worker pool needs at least one thread");
}

WorkerPool::~WorkerPool() { Stop(); }

bool WorkerPool::Post(std::function<void()> action) {
  {
    std::lock_guard lock(_mutex);
    if (_stopping) return false;
    if (_threads.empty()) {
      _threads.reserve(size_t(_threadCount));
      for (int i = 0; i < _threadCount; ++i) _threads.emplace_back([this] { Run(); });
    }
    _queue.push_back(std::move(action));
  }
  _wake.notify_one();
  return true;
}

void WorkerPool::Stop() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(_mutex);
    assert(!IsWorkerThreadLocked() && "WorkerPool::Stop from one of its own workers would join itself");
    _stopping = true;
    // The joins happen outside the lock because the workers need the mutex to drain the queue. The
    // swap also leaves a second Stop nothing to join.
    threads.swap(_threads);
  }
  _wake.notify_all();
  for (auto& thread : threads) thread.join();
}

bool WorkerPool::IsWorkerThread() const {
  std::lock_guard lock(_mutex);
  return IsWorkerThreadLocked();
}

bool WorkerPool::IsWorkerThreadLocked() const {
  auto self = std::this_thread::get_id();
  for (const auto& thread : _threads)
    if (thread.get_id() == self) return true;
  return false;
}

void WorkerPool::Run() {
  for (;;) {
    std::function<void()> action;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
      // Queued work still runs after Stop: callers rely on posted actions happening.
      if (_queue.empty()) return;
      action = std::move(_queue.front());
      _queue.pop_front();
    }
    // An exception that left the thread function would end the whole process.
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error(std::string("[WorkerPool] action failed: ") + e.what());
    } catch (...) {
      Log::Error("[WorkerPool] action failed with an unknown error");
    }
  }
}

}  // namespace orbix

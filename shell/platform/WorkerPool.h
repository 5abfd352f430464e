#pragma once
// WorkerPool: a fixed number of worker threads taking actions from one FIFO queue.
//
// Threads start on the first Post, not at construction, so an owner that never posts costs
// nothing. Stop() lets the queued actions finish, then joins every thread; the destructor
// stops. An action that throws is logged and the worker goes on. Post and Stop may be
// called from any thread except a worker of this pool (Stop from a worker would join
// itself).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orbix {

class WorkerPool {
 public:
  explicit WorkerPool(int threadCount);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False (and the action dropped) once the pool is stopping.
  bool Post(std::function<void()> action);
  void Stop();

  int ThreadCount() const { return _threadCount; }
  // True on one of this pool's threads.
  bool IsWorkerThread() const;

 private:
  void Run();
  bool IsWorkerThreadLocked() const;

  const int _threadCount;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _queue;
  std::vector<std::thread> _threads;
  bool _stopping = false;
};

}  // namespace orbix

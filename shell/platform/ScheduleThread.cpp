#include "shell/platform/ScheduleThread.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "shell/platform/Loom.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

using SteadyClock = std::chrono::steady_clock;

struct TimerItem {
  SteadyClock::time_point due;
  uint64_t sequence = 0;  // equal deadlines keep the order of the Delay calls
  std::function<void()> callback;
  std::shared_ptr<std::atomic<bool>> cancelled;
  uint64_t loomGeneration = 0;  // 0: run on the worker

  bool operator>(const TimerItem& other) const {
    return due != other.due ? due > other.due : sequence > other.sequence;
  }
};

void RunSwallowing(const std::function<void()>& callback) {
  try {
    callback();
  } catch (const std::exception& e) {
    VantLog::StaticError("ScheduleThread", "delayed callback failed: {0}", std::string(e.what()));
  } catch (...) {
    VantLog::StaticError("ScheduleThread", "delayed callback failed with an unknown error");
  }
}

class TimerService {
 public:
  static constexpr int kWorkers = 4;

  ~TimerService() { Shutdown(); }

  void Add(TimerItem item) {
    {
      std::lock_guard lock(_mutex);
      item.sequence = _nextSequence++;
      _items.push(std::move(item));
      if (_threads.empty())
        for (int i = 0; i < kWorkers; ++i) _threads.emplace_back([this] { Run(); });
    }
    _wake.notify_one();
  }

  size_t Pending() const {
    std::lock_guard lock(_mutex);
    return _items.size();
  }

  void Shutdown() {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
      threads.swap(_threads);
    }
    _wake.notify_all();
    for (auto& thread : threads) thread.join();
    std::lock_guard lock(_mutex);
    _items = {};
    _stopping = false;
  }

 private:
  void Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
      if (_stopping) return;
      if (_items.empty()) {
        _wake.wait(lock);
        continue;
      }
      // A copy: wait_until reads the deadline again after waking, when a push may have
      // moved the heap's storage.
      SteadyClock::time_point due = _items.top().due;
      if (due > SteadyClock::now()) {
        _wake.wait_until(lock, due);
        continue;
      }
      TimerItem item = std::move(const_cast<TimerItem&>(_items.top()));
      _items.pop();
      lock.unlock();
      Deliver(std::move(item));
      lock.lock();
    }
  }

  static void Deliver(TimerItem item) {
    if (item.cancelled->load()) return;
    if (item.loomGeneration == 0) {
      RunSwallowing(item.callback);
      return;
    }
    auto cancelled = item.cancelled;
    bool queued = Loom::QueueForGeneration(item.loomGeneration, [cancelled, callback = std::move(item.callback)] {
      if (!cancelled->load()) RunSwallowing(callback);
    });
    if (!queued) VantLog::StaticWarning("ScheduleThread", "the main-thread queue of this delay is gone; dropped");
  }

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::priority_queue<TimerItem, std::vector<TimerItem>, std::greater<>> _items;
  std::vector<std::thread> _threads;
  uint64_t _nextSequence = 0;
  bool _stopping = false;
};

TimerService& Service() {
  static TimerService service;
  return service;
}

}  // namespace

void ScheduleHandle::Cancel() {
  if (_cancelled) _cancelled->store(true);
}

bool ScheduleHandle::IsCancelled() const { return _cancelled && _cancelled->load(); }

ScheduleHandle ScheduleThread::Delay(float second, std::function<void()> callback) {
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  if (!callback) return ScheduleHandle(cancelled);
  int64_t millis = second > 0.0f ? int64_t(double(second) * 1000.0) : 0;
  TimerItem item;
  item.due = SteadyClock::now() + std::chrono::milliseconds(millis);
  item.callback = std::move(callback);
  item.cancelled = cancelled;
  // The synchronisation context of the caller: the main thread's is Loom's queue.
  if (Loom::IsMainThread()) {
    item.loomGeneration = Loom::CurrentGeneration();
    if (item.loomGeneration == 0) {
      VantLog::StaticWarning("ScheduleThread", "Delay on the main thread without a Loom; the callback is dropped");
      return ScheduleHandle(cancelled);
    }
  }
  Service().Add(std::move(item));
  return ScheduleHandle(cancelled);
}

size_t ScheduleThread::PendingCount() { return Service().Pending(); }

void ScheduleThread::Shutdown() { Service().Shutdown(); }

}  // namespace orbix

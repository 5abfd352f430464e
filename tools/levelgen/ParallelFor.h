#pragma once
// ParallelFor: runs fn(i) for i in [0, count) on `threads` worker threads, each taking
// the next index from a shared counter. fn must be safe to call concurrently for distinct
// indices; results go into slots the caller prepared per index, so the output does not
// depend on scheduling.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace orbix::levelgen {

template <typename Fn>
void ParallelFor(size_t count, int threads, Fn&& fn) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) fn(i);
  };
  size_t n = std::min(count, size_t(std::max(1, threads)));
  std::vector<std::thread> pool;
  for (size_t t = 1; t < n; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

// CPUs this process may run on (taskset limits count), at least 1.
int AvailableCpus();

}  // namespace orbix::levelgen

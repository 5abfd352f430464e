#pragma once
// AllocationCounter: counts heap allocations of the benchmark binary.
//
// AllocationCounter.cpp replaces the global operator new and delete of the whole
// orbix_bench binary with versions that count every allocation (plain, array, aligned and
// nothrow forms) before forwarding to malloc. Benchmarks read the count around the code
// they measure and report the difference as a counter, so a steady frame that starts
// allocating shows up at once. Thread-safe (relaxed atomics); the counting costs a few
// nanoseconds per allocation.

#include <cstdint>

namespace orbix::bench {

// Allocations made through operator new since the program started.
uint64_t AllocationCount();

// Allocations made while it lived (or since Reset).
class AllocationScope {
 public:
  AllocationScope() : _start(AllocationCount()) {}
  uint64_t Count() const { return AllocationCount() - _start; }
  void Reset() { _start = AllocationCount(); }

 private:
  uint64_t _start;
};

}  // namespace orbix::bench

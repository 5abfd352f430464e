#pragma once
// AllocationCounter: counts heap allocations, so a test or a benchmark can hold a steady
// path (a frame, a tap, a queue pass) to zero of them.
//
// AllocationCounter.cpp replaces the global operator new and delete, every form (plain,
// array, nothrow, aligned), of the whole binary that links it: one such binary per file.
// Memory still comes from malloc, so the sanitizers see matching pairs. Thread-safe
// (relaxed atomics); counting costs a few nanoseconds per allocation.

#include <cstdint>

namespace orbix::testing {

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

}  // namespace orbix::testing

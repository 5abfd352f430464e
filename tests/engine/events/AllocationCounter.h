#pragma once
// Counts global operator new calls in the engine test binary, so a test can assert that a
// steady-state path does not allocate. The replacement operators live in the .cpp; there
// must be only one such file per binary.

#include <cstddef>

namespace orbix::test {

size_t AllocationCount();

// Allocations made while the scope was alive.
class AllocationScope {
 public:
  AllocationScope() : _start(AllocationCount()) {}
  size_t Count() const { return AllocationCount() - _start; }

 private:
  size_t _start;
};

}  // namespace orbix::test

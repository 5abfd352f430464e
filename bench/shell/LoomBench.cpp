// Loom's per-frame step on a headless engine: idle (nothing queued) and with 64 callbacks
// handed over per frame (half of them delayed). Reports the time per frame and the heap
// allocations per frame; both must stay 0 allocations once the queues have grown.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "tests/alloc/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "shell/platform/Loom.h"

namespace orbix {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

EngineConfig Config() {
  EngineConfig config;
  config.resourceDir = ORBIX_BENCH_RESOURCE_DIR;
  config.dataDir = std::filesystem::temp_directory_path() / "orbix-bench-loom";
  return config;
}

void BM_LoomIdleFrame(benchmark::State& state) {
  Engine engine(Config());
  Loom::Initialize();
  engine.Step(kFrame);
  testing::AllocationScope allocations;
  for (auto _ : state) engine.Step(kFrame);
  state.counters["allocs/frame"] = benchmark::Counter(double(allocations.Count()) / double(state.iterations()));
}
BENCHMARK(BM_LoomIdleFrame);

void BM_LoomBusyFrame(benchmark::State& state) {
  Engine engine(Config());
  Loom::Initialize();
  int ran = 0;
  auto queue = [&] {
    for (int i = 0; i < 32; ++i) {
      Loom::QueueOnMainThread([&ran] { ++ran; });
      Loom::QueueOnMainThread([&ran] { ++ran; }, kFrame * 0.5f);
    }
  };
  // Warm-up: the queues reach their working size.
  for (int i = 0; i < 4; ++i) {
    queue();
    engine.Step(kFrame);
  }
  testing::AllocationScope allocations;
  for (auto _ : state) {
    queue();
    engine.Step(kFrame);
  }
  state.counters["allocs/frame"] = benchmark::Counter(double(allocations.Count()) / double(state.iterations()));
  benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_LoomBusyFrame);

}  // namespace
}  // namespace orbix

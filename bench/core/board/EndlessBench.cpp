// Endless mode: the decision of one tap on a full four-shell board (the own-shell walk, the
// obstacle lookups on the outer shells' faces and the table by depth; targets < 5 µs, no
// heap allocation) and generating one shell (target < 20 µs). The game runs headless on a
// fresh data folder with the engine log off, as a product build plays.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/HeadlessApp.h"
#include "tests/alloc/AllocationCounter.h"
#include "core/app/GameManager.h"
#include "core/board/EndlessModeController.h"
#include "core/board/EndlessShellGenerator.h"
#include "core/entities/CubeEntity.h"
#include "engine/log/Log.h"

namespace orbix {
namespace {

void BM_EndlessTapResolve(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orbix-endless-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  {
    HeadlessApp app(HeadlessAppConfig{ORBIX_BENCH_RESOURCE_DIR, dir, DateTime::FromCivil(2026, 3, 10, 12), 0});
    app.Launch();
    app.Step(2.0);
    Log::SetEnabled(false);
    GameManager::Instance().StartGame(GameMode::Endless, 0, LevelType::Normal, GameEnterFrom::GameModeChange);
    app.Step(2.5);
    auto* endless = dynamic_cast<EndlessModeController*>(GameManager::Instance().CurController());
    std::vector<CubeEntity*> cubes;
    for (int d = 0; d < EndlessModeController::kShellCount; ++d)
      for (int c = 0; c < 125; ++c)
        if (CubeEntity* cube = endless->CubeAt(d, glm::vec3(float(c / 25 - 2), float(c / 5 % 5 - 2), float(c % 5 - 2))))
          cubes.push_back(cube);
    std::shuffle(cubes.begin(), cubes.end(), std::mt19937(99));
    size_t i = 0;
    testing::AllocationScope allocations;
    for (auto _ : state) {
      const auto outcome = endless->ResolveTap(cubes[i++ % cubes.size()]);
      benchmark::DoNotOptimize(outcome);
    }
    state.counters["allocs/tap"] = benchmark::Counter(double(allocations.Count()) / double(state.iterations()));
    state.counters["cubes"] = double(cubes.size());
    Log::SetEnabled(true);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EndlessTapResolve);

void BM_EndlessGenerateShell(benchmark::State& state) {
  std::mt19937 random(5);
  EndlessShellGenerator::Shell shell;
  for (auto _ : state) {
    EndlessShellGenerator::Generate(random, shell);
    benchmark::DoNotOptimize(shell.data());
  }
}
BENCHMARK(BM_EndlessGenerateShell);

}  // namespace
}  // namespace orbix

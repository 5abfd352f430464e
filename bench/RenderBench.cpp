// The board renderer's frame: a typical level and the largest boss level drawn into a
// 540 x 960 target with 4x multisampling (the window's default) and without, waited for
// with glFinish,
// so on Mesa's llvmpipe the figure is the whole software-rendered frame. Reports the draw
// calls, instances and heap allocations per frame. Needs a display (run under
// `xvfb-run -a`); without one the benchmarks are skipped with the reason.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/HeadlessApp.h"
#include "bench/support/AllocationCounter.h"
#include "core/app/GameManager.h"
#include "core/model/LevelDataReader.h"
#include "engine/core/Engine.h"
#include "platform/desktop/render/BoardRenderer.h"
#include "platform/desktop/render/OffscreenTarget.h"
#include "platform/desktop/window/DesktopWindow.h"
#include "platform/desktop/window/DisplayProbe.h"

namespace orbix {
namespace {

constexpr int kTypicalNormalLevel = 120;

// The boss level with the most entries, read the way the game reads it.
int LargestBossLevel(int& entries) {
  int best = 1;
  entries = 0;
  int files = 0;
  for ([[maybe_unused]] const auto& file :
       std::filesystem::directory_iterator(std::filesystem::path(ORBIX_BENCH_RESOURCE_DIR) / "boss_lv"))
    ++files;
  for (int n = 1; n <= files; ++n) {
    const int count = int(LevelDataReader::GetLevelData(n, LevelType::Boss).Entities.size());
    if (count > entries) entries = count, best = n;
  }
  return best;
}

void BM_RenderBoard(benchmark::State& state) {
  const DisplayProbeResult display = DisplayProbe::Probe();
  if (!display.available) {
    state.SkipWithError(("no display (run under xvfb-run -a): " + display.reason).c_str());
    return;
  }
  const bool boss = state.range(0) != 0;
  const int samples = int(state.range(1));
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("orbix-render-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  auto app = std::make_unique<HeadlessApp>(
      HeadlessAppConfig{ORBIX_BENCH_RESOURCE_DIR, dataDir, DateTime::FromCivil(2026, 3, 10, 12), 0});
  app->Launch();
  app->Step(3.0);
  int entries = 0;
  const int level = boss ? LargestBossLevel(entries) : kTypicalNormalLevel;
  GameManager::Instance().StartGame(GameMode::Level, level, boss ? LevelType::Boss : LevelType::Normal,
                                    GameEnterFrom::First);
  app->Step(4.0);  // past the fly-in

  DesktopWindow window;
  DesktopWindowConfig config;
  config.hidden = true;
  config.vsync = false;
  config.msaaSamples = 0;
  if (!window.Open(config)) {
    state.SkipWithError(("no GL window: " + window.LastError()).c_str());
    return;
  }
  {
    BoardRenderer renderer;
    OffscreenTarget target;
    const glm::ivec2 size(540, 960);
    if (!renderer.Init(app->GetEngine().Res()) || !target.Create(size, samples)) {
      state.SkipWithError("the renderer or its target did not start");
      return;
    }
    // Warm-up: textures load on first use.
    target.Bind();
    renderer.Render(app->GetEngine(), size);
    OffscreenTarget::Finish();
    bench::AllocationScope allocations;
    for (auto _ : state) {
      target.Bind();
      renderer.Render(app->GetEngine(), size);
      OffscreenTarget::Finish();
    }
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["instances"] = renderer.Stats().instances;
    state.counters["allocs_per_frame"] = double(allocations.Count()) / double(state.iterations());
    state.counters["level"] = level;
    if (boss) state.counters["entries"] = entries;
  }
  window.Close();
  app->Quit();
  app.reset();
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_RenderBoard)
    ->ArgsProduct({{0, 1}, {4, 1}})
    ->ArgNames({"boss", "msaa"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace orbix

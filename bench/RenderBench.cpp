// The board renderer's frame: a typical level and the largest boss level drawn into a
// 540 x 960 target with 4x multisampling (the window's default) and without, waited for
// with glFinish,
// so on Mesa's llvmpipe the figure is the whole software-rendered frame. Reports the draw
// calls, instances and heap allocations per frame. Needs a display (run under
// `xvfb-run -a`); without one the benchmarks are skipped with the reason.
// BM_WindowFrame is the whole frame the game shows: the board, the UI and what goes over
// it, drawn into a shown 540 x 960 window opened as the game opens it, then swapped.
// With ORBIX_BENCH_SHOT_DIR set, each case also writes its frame there as a PNG, so a
// change to the renderer can be compared picture against picture.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <epoxy/gl.h>

#include <cstdlib>

#include <filesystem>
#include <memory>
#include <string>

#include "app/HeadlessApp.h"
#include "tests/alloc/AllocationCounter.h"
#include "core/app/GameManager.h"
#include "core/model/LevelDataReader.h"
#include "engine/core/Engine.h"
#include "platform/desktop/gl/GlReadback.h"
#include "platform/desktop/render/BoardRenderer.h"
#include "platform/desktop/render/OffscreenTarget.h"
#include "platform/desktop/ui/UIRenderer.h"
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

// The game on a fresh data folder, in a typical or the largest boss level, past the fly-in.
class BenchGame {
 public:
  explicit BenchGame(bool boss)
      : _dataDir(std::filesystem::temp_directory_path() / ("orbix-render-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(_dataDir);
    app = std::make_unique<HeadlessApp>(
        HeadlessAppConfig{ORBIX_BENCH_RESOURCE_DIR, _dataDir, DateTime::FromCivil(2026, 3, 10, 12), 0});
    app->Launch();
    app->GetEngine().SetScreen(ScreenInfo{540, 960, 96.0f});  // the window's, as the game has it
    app->Step(3.0);
    level = boss ? LargestBossLevel(entries) : kTypicalNormalLevel;
    GameManager::Instance().StartGame(GameMode::Level, level, boss ? LevelType::Boss : LevelType::Normal,
                                      GameEnterFrom::First);
    app->Step(4.0);
  }
  ~BenchGame() {
    app->Quit();
    app.reset();
    std::filesystem::remove_all(_dataDir);
  }

  std::unique_ptr<HeadlessApp> app;
  int level = 0;
  int entries = 0;

 private:
  std::filesystem::path _dataDir;
};

void Shoot(const RgbaImage& image, const std::string& name) {
  if (const char* shots = std::getenv("ORBIX_BENCH_SHOT_DIR"); shots && *shots)
    image.WritePng(std::filesystem::path(shots) / (name + ".png"));
}

bool SkipWithoutDisplay(benchmark::State& state) {
  const DisplayProbeResult display = DisplayProbe::Probe();
  if (!display.available) state.SkipWithError(("no display (run under xvfb-run -a): " + display.reason).c_str());
  return !display.available;
}

void BM_RenderBoard(benchmark::State& state) {
  if (SkipWithoutDisplay(state)) return;
  const bool boss = state.range(0) != 0;
  const int samples = int(state.range(1));
  BenchGame game(boss);
  HeadlessApp* app = game.app.get();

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
    Shoot(target.Read(), std::string(boss ? "boss" : "typical") + "-msaa" + std::to_string(samples));
    testing::AllocationScope allocations;
    for (auto _ : state) {
      target.Bind();
      renderer.Render(app->GetEngine(), size);
      OffscreenTarget::Finish();
    }
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["instances"] = renderer.Stats().instances;
    state.counters["allocs_per_frame"] = double(allocations.Count()) / double(state.iterations());
    state.counters["level"] = game.level;
    if (boss) state.counters["entries"] = game.entries;
  }
  window.Close();
}
BENCHMARK(BM_RenderBoard)
    ->ArgsProduct({{0, 1}, {4, 1}})
    ->ArgNames({"boss", "msaa"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_WindowFrame(benchmark::State& state) {
  if (SkipWithoutDisplay(state)) return;
  const bool boss = state.range(0) != 0;
  BenchGame game(boss);
  Engine& engine = game.app->GetEngine();
  DesktopWindow window;
  DesktopWindowConfig config;
  config.vsync = false;  // the window's own multisampling choice is kept
  if (!window.Open(config)) {
    state.SkipWithError(("no GL window: " + window.LastError()).c_str());
    return;
  }
  {
    BoardRenderer board;
    UIRenderer ui(engine.Res());
    if (!board.Init(engine.Res()) || !ui.Init()) {
      state.SkipWithError("the renderers did not start");
      return;
    }
    const glm::ivec2 size = window.DrawableSize();
    auto frame = [&] {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      board.Render(engine, size);
      ui.Draw(engine.UI(), size);
      board.RenderOverlay(engine, size);
    };
    frame();
    glFinish();
    if (std::getenv("ORBIX_BENCH_SHOT_DIR")) {
      Shoot(ReadBackBufferOpaque(size), std::string("window-") + (boss ? "boss" : "typical"));
    }
    window.SwapBuffers();
    for (auto _ : state) {
      frame();
      window.SwapBuffers();
      glFinish();
    }
    state.counters["msaa"] = window.MsaaSamples();
    state.counters["ui_draw_calls"] = double(ui.LastFrame().drawCalls);
    state.counters["level"] = game.level;
  }
  window.Close();
}
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->ArgName("boss")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orbix

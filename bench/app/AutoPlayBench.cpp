// The bot playing levels 1-200 through the real game, headless: how many times faster than
// real time it runs, and the process's peak memory. The data folder sits on tmpfs when the
// machine has one, so the figure is the game's cost rather than the disk's fsync latency.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/AutoPlay.h"

namespace orbix {
namespace {

std::filesystem::path FreshDataDir() {
  std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::filesystem::path dir = base / ("orbix-autoplay-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

void BM_AutoPlayLevels1To200(benchmark::State& state) {
  double gameSeconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::path dataDir = FreshDataDir();
    state.ResumeTiming();
    AutoPlay bot(HeadlessAppConfig{ORBIX_BENCH_RESOURCE_DIR, dataDir, DateTime::FromCivil(2026, 3, 10, 12), 0});
    std::ostringstream lines;
    if (bot.Run(200, lines) != 0) {
      state.SkipWithError("the bot did not win every level");
      return;
    }
    // The summary line says "... N frames (S s of game time) ..."; the engine is gone by now.
    const std::string text = lines.str();
    const size_t open = text.rfind(" frames (");
    if (open != std::string::npos) gameSeconds += std::stod(text.substr(open + 9));
    state.PauseTiming();
    std::filesystem::remove_all(dataDir);
    state.ResumeTiming();
  }
  state.counters["game_seconds_per_run"] = gameSeconds / double(state.iterations());
  // Game seconds per wall second: divide by the measured time per run.
  state.counters["realtime_factor"] =
      benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_AutoPlayLevels1To200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace orbix

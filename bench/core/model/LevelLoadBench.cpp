// Loading a level: gunzip, parse and build the GameData of a 1,000-entry normal level
// (target < 200 us), from the resource file and from bytes already in memory, and a
// 4,000-entry boss level. A DOM parse of the same text shows what the strict reader saves.
// The files are made here in the level files' own form.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tests/alloc/AllocationCounter.h"
#include "core/model/LevelDataReader.h"
#include "engine/resources/Resources.h"
#include "shell/platform/Util.h"

namespace orbix {
namespace {

// Entries on a block of cells around the origin, half-unit offsets included, written as a
// JSON serializer writes floats ("-3.0", "1.5").
std::string Entries(int count) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> cell(-8, 8);
  std::uniform_int_distribution<int> kind(1, 6);
  std::string json = "[";
  for (int i = 0; i < count; ++i) {
    if (i) json += ',';
    json += fmt::format(R"({{"P":[{:.1f},{:.1f},{:.1f}],"T":{}}})", cell(rng) + 0.5 * (i % 2), double(cell(rng)),
                        double(cell(rng)), kind(rng));
  }
  return json + "]";
}

std::string BossText(int count) {
  return fmt::format(R"({{"dts":{},"rotate":[20.0,30.0,0.0],"initScale":0.0}})", Entries(count));
}

Util::Bytes Gzip(const std::string& text) {
  return Util::Compress({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void ReportSize(benchmark::State& state, const std::string& text, const Util::Bytes& gz) {
  state.counters["json_bytes"] = double(text.size());
  state.counters["gzip_bytes"] = double(gz.size());
}

void BM_LevelLoadFromBytes(benchmark::State& state) {
  bool boss = state.range(1) != 0;
  std::string text = boss ? BossText(int(state.range(0))) : Entries(int(state.range(0)));
  Util::Bytes gz = Gzip(text);
  testing::AllocationScope allocations;
  for (auto _ : state) {
    auto bytes = Util::Decompress(gz);
    bool hasEntities = false;
    GameData data = LevelDataReader::BuildGameData(
        {reinterpret_cast<const char*>(bytes->data()), bytes->size()}, boss, hasEntities);
    benchmark::DoNotOptimize(data.Entities.data());
    if (data.Entities.size() != size_t(state.range(0))) state.SkipWithError("wrong entity count");
  }
  state.counters["allocs/load"] = double(allocations.Count()) / double(state.iterations());
  ReportSize(state, text, gz);
}
BENCHMARK(BM_LevelLoadFromBytes)->Args({1000, 0})->Args({4000, 1})->Unit(benchmark::kMicrosecond);

// The whole GetLevelData path, file read included.
void BM_LevelLoadFromResource(benchmark::State& state) {
  auto root = std::filesystem::temp_directory_path() / "orbix-bench-levels";
  std::filesystem::create_directories(root / "normal_lv");
  std::string text = Entries(1000);
  Util::Bytes gz = Gzip(text);
  std::ofstream(root / "normal_lv" / "lv00001", std::ios::binary)
      .write(reinterpret_cast<const char*>(gz.data()), std::streamsize(gz.size()));
  Resources resources(root);
  LevelDataReader::UseResources(&resources);
  for (auto _ : state) {
    GameData data = LevelDataReader::GetLevelData(6, LevelType::Normal);
    benchmark::DoNotOptimize(data.Entities.data());
    if (data.Entities.size() != 1000) state.SkipWithError("level not read");
  }
  LevelDataReader::UseResources(nullptr);
  std::filesystem::remove_all(root);
  ReportSize(state, text, gz);
}
BENCHMARK(BM_LevelLoadFromResource)->Unit(benchmark::kMicrosecond);

void BM_LevelGunzip(benchmark::State& state) {
  Util::Bytes gz = Gzip(Entries(1000));
  for (auto _ : state) benchmark::DoNotOptimize(Util::Decompress(gz));
}
BENCHMARK(BM_LevelGunzip)->Unit(benchmark::kMicrosecond);

void BM_LevelParseStrict(benchmark::State& state) {
  std::string text = Entries(1000);
  for (auto _ : state) {
    bool hasEntities = false;
    benchmark::DoNotOptimize(LevelDataReader::BuildGameData(text, false, hasEntities));
  }
}
BENCHMARK(BM_LevelParseStrict)->Unit(benchmark::kMicrosecond);

void BM_LevelParseDom(benchmark::State& state) {
  std::string text = Entries(1000);
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text).get<std::vector<LevelData>>());
}
BENCHMARK(BM_LevelParseDom)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbix

#pragma once
// FuzzHarness: what the fuzz targets share. A scratch folder per process (removed at
// exit), whole-file writes into it, and an Engine on a data folder of that scratch space
// with the status store bound, for readers that only run inside a live engine. Logging is
// off: readers log every bad input, and the fuzzer would spend its time formatting.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace orbix {
class Engine;
}

namespace orbix::fuzz {

// Call once from LLVMFuzzerInitialize (or the first input): silences logs.
void Init();

const std::filesystem::path& ScratchDir();
// A fresh, empty folder of the scratch space (wiped on each call).
std::filesystem::path FreshDir(std::string_view name);
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// An Engine whose Storage reads the data folder as it is when the engine starts, so a
// file written before construction is what the game finds at launch.
class LaunchedEngine {
 public:
  LaunchedEngine(const std::filesystem::path& dataDir, const std::filesystem::path& resourceDir);
  ~LaunchedEngine();
  LaunchedEngine(const LaunchedEngine&) = delete;
  LaunchedEngine& operator=(const LaunchedEngine&) = delete;
  Engine& Get() { return *_engine; }

 private:
  std::unique_ptr<Engine> _engine;
};

// One engine for the whole run, never destroyed: at exit the engine's teardown would run
// after the singletons' own statics are gone.
LaunchedEngine& RunEngine();

}  // namespace orbix::fuzz

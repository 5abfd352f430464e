#pragma once
// TestEngine: an Engine on a fresh temporary data folder with a manual calendar clock, the
// build's resource folder and the status store bound to it. Relaunch() ends the engine and
// starts a new one on the same folder, like a player quitting and starting the app again.

#include <filesystem>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace orbix::testing {

class TestEngine {
 public:
  // The clock starts at the given local time (default 2026-03-10 12:00).
  explicit TestEngine(DateTime start = DateTime::FromCivil(2026, 3, 10, 12, 0, 0));
  ~TestEngine();

  Engine& Get() { return *_engine; }
  ManualClock& Clock() { return *_clock; }
  const std::filesystem::path& DataDir() const { return _dataDir; }

  void Relaunch();
  // Steps whole frames of 1/60 s until `seconds` of unscaled time have passed.
  void Run(float seconds);

 private:
  void Start();
  std::filesystem::path _dataDir;
  std::shared_ptr<ManualClock> _clock;
  std::unique_ptr<Engine> _engine;
};

}  // namespace orbix::testing

#pragma once
// RunningGame: the game started on a fresh temporary data folder and the build's levels,
// stepped until the first level stands on the board, as a window launch does it.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/app/StartScene.h"
#include "engine/core/Engine.h"
#include "progression/status/StatusUtil.h"

namespace orbix::test {

class RunningGame {
 public:
  explicit RunningGame(float seconds = 5.0f, ScreenInfo screen = {540, 960, 96.0f}) {
    _dataDir = std::filesystem::temp_directory_path() / ("orbix-render-" + std::to_string(::getpid()) + "-" +
                                                        std::to_string(_counter++));
    std::filesystem::remove_all(_dataDir);
    std::filesystem::create_directories(_dataDir);
    EngineConfig config;
    config.resourceDir = ORBIX_TEST_RESOURCE_DIR;
    config.dataDir = _dataDir;
    _engine = std::make_unique<Engine>(config);
    _engine->SetScreen(screen);
    StartScene::Build(*_engine);
    Run(seconds);
  }
  ~RunningGame() {
    const bool bound = StatusUtil::Bound() == &_engine->GetStorage();
    _engine.reset();
    if (bound) StatusUtil::Bind(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }

  Engine& Get() { return *_engine; }
  void Run(float seconds) {
    for (int i = 0; i < int(seconds * 60.0f); ++i) _engine->Step(1.0f / 60.0f);
  }

 private:
  static inline int _counter = 0;
  std::filesystem::path _dataDir;
  std::unique_ptr<Engine> _engine;
};

}  // namespace orbix::test

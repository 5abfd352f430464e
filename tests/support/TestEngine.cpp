#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

#include "progression/status/StatusUtil.h"

namespace orbix::testing {

TestEngine::TestEngine(DateTime start) {
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "engine";
  for (char& c : name)
    if (c == '/') c = '_';
  _dataDir = std::filesystem::temp_directory_path() /
             ("orbix-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + name);
  std::filesystem::remove_all(_dataDir);
  std::filesystem::create_directories(_dataDir);
  _clock = ManualClock::AtLocal(start);
  Start();
}

TestEngine::~TestEngine() {
  StatusUtil::Bind(nullptr);
  _engine.reset();
  std::error_code ec;
  std::filesystem::remove_all(_dataDir, ec);
}

void TestEngine::Start() {
  EngineConfig config;
  config.resourceDir = ORBIX_TEST_RESOURCE_DIR;
  config.dataDir = _dataDir;
  config.clock = _clock;
  _engine = std::make_unique<Engine>(config);
  StatusUtil::Bind(&_engine->GetStorage());
}

void TestEngine::Relaunch() {
  StatusUtil::Bind(nullptr);
  _engine.reset();
  Start();
}

void TestEngine::Run(float seconds) {
  const int frames = int(seconds * 60.0f + 0.5f);
  for (int i = 0; i < frames; ++i) _engine->Step(1.0f / 60.0f);
}

}  // namespace orbix::testing

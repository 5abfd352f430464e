#pragma once
// DriverHarness: a Driver on a fresh temporary data folder, the build's resources and a
// calendar clock standing at a fixed local time, fed one command at a time.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/Driver.h"

namespace orbix::testing {

inline std::filesystem::path FreshDataDir(const char* what) {
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : what;
  for (char& c : name)
    if (c == '/') c = '_';
  auto dir = std::filesystem::temp_directory_path() /
             ("orbix-" + std::string(what) + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline HeadlessAppConfig TestAppConfig(const std::filesystem::path& dataDir) {
  HeadlessAppConfig config;
  config.resourceDir = ORBIX_TEST_RESOURCE_DIR;
  config.dataDir = dataDir;
  config.clockStart = DateTime::FromCivil(2026, 3, 10, 12, 0, 0);
  return config;
}

class DriverHarness {
 public:
  DriverHarness() : _dataDir(FreshDataDir("drive")), _driver(TestAppConfig(_dataDir)) {}
  ~DriverHarness() {
    _driver.App().Kill();
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }

  // The answer to one command line, parsed.
  nlohmann::json Line(std::string_view line) {
    const std::string answer = _driver.HandleLine(line);
    EXPECT_EQ(answer.find('\n'), std::string::npos) << "one answer is one line";
    return nlohmann::json::parse(answer);
  }
  nlohmann::json Send(const nlohmann::json& command) { return Line(command.dump()); }
  // Sends and expects {"ok":true}; returns the answer.
  nlohmann::json Ok(const nlohmann::json& command) {
    nlohmann::json answer = Send(command);
    EXPECT_EQ(answer.value("ok", false), true) << command.dump() << " -> " << answer.dump();
    return answer;
  }
  nlohmann::json Status(std::string_view key) { return Ok({{"cmd", "status"}, {"key", key}})["value"]; }
  void SetStatus(std::string_view key, const nlohmann::json& value) {
    Ok({{"cmd", "setStatus"}, {"key", key}, {"value", value}});
  }

  // Steps a tenth of a second at a time until a level has been Playing under the home
  // screen for half a second (the entry pop-ups come right after the fly-in); returns the
  // state then, or the last state seen.
  nlohmann::json UntilPlaying(double maxSeconds = 20.0) {
    nlohmann::json state;
    int settled = 0;
    for (double t = 0.0; t <= maxSeconds && settled < 5; t += 0.1) {
      state = Ok({{"cmd", "state"}});
      const bool playing =
          state["state"] == "Playing" && !state["panels"].empty() && state["panels"].back() == "PanelHome";
      settled = playing ? settled + 1 : 0;
      if (settled < 5) Ok({{"cmd", "step"}, {"seconds", 0.1}});
    }
    return state;
  }

  Driver& Get() { return _driver; }
  const std::filesystem::path& DataDir() const { return _dataDir; }

 private:
  std::filesystem::path _dataDir;
  Driver _driver;
};

}  // namespace orbix::testing

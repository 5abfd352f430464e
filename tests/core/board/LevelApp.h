#pragma once
// LevelApp: one app process for level-mode tests: an engine on its own data folder, the
// start-up services the level controller needs (paths, database, pools, templates), level
// files written by the test into a resource folder of its own, and recording outside
// services. Relaunch ends the process without any focus event (a kill) and starts it again
// on the same data folder.

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <system_error>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include "core/app/GameManager.h"
#include "core/board/LevelModeController.h"
#include "core/entities/ObjectPoolManager.h"
#include "core/model/CellKey.h"
#include "core/model/LevelDataReader.h"
#include "core/model/LevelRecordData.h"
#include "engine/resources/Resources.h"
#include "progression/status/GameConfig.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/TemplateService.h"
#include "shell/platform/SqliteService.h"
#include "support/TestEngine.h"

namespace orbix::testing {

// Keeps what the level controller sends beyond the puzzle core.
struct RecordingServices : LevelModeController::Services {
  std::vector<std::pair<std::string, nlohmann::json>> events;
  std::vector<std::string> nonFatal;
  std::vector<std::string> interstitials;
  std::vector<LevelModeController::GiftOffer> gifts;

  void LogEvent(std::string_view name, const nlohmann::json& params) override {
    events.emplace_back(std::string(name), params);
  }
  void ReportNonFatal(std::string_view message) override { nonFatal.emplace_back(message); }
  void ShowInterstitial(std::string_view type) override { interstitials.emplace_back(type); }
  bool OpenGiftPanel(const LevelModeController::GiftOffer& offer, std::function<void()>) override {
    gifts.push_back(offer);
    return false;
  }
  const nlohmann::json* Find(std::string_view name) const {
    for (const auto& [n, params] : events)
      if (n == name) return &params;
    return nullptr;
  }
};

class LevelApp {
 public:
  // Longer than any fly-in of the small test boards.
  static constexpr float kFlyIn = 2.5f;

  LevelApp() { Boot(); }
  ~LevelApp() {
    LevelDataReader::UseResources(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(_levelRoot, ec);
  }

  // "newer_lv/lv00001" and the like; entries as {"P": [x, y, z], "T": code}.
  void WriteLevel(std::string_view path, const nlohmann::json& json) {
    const std::filesystem::path file = _levelRoot / std::string(path);
    std::filesystem::create_directories(file.parent_path());
    const std::string text = json.dump();
    gzFile out = gzopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    gzwrite(out, text.data(), unsigned(text.size()));
    gzclose(out);
  }

  // The current level as the home screen starts it, then its fly-in.
  void Start(GameEnterFrom from = GameEnterFrom::First, bool flyIn = true) {
    GameManager::Instance().StartGame(GameMode::Level, StatusUtil::GetNowLevelIndex(), StatusUtil::NowLevelType.Get(),
                                      from);
    if (flyIn) env.Run(kFlyIn);
  }
  LevelModeController& Level() {
    return *dynamic_cast<LevelModeController*>(GameManager::Instance().GetController(GameMode::Level));
  }
  bool Has(glm::vec3 cell) { return Level().EntityAt(CellKey::From(cell)) != nullptr; }
  void Tap(glm::vec3 cell) { Level().CubeClicked(Level().EntityAt(CellKey::From(cell))); }
  void LoseFocus() { GameManager::Instance().ApplicationFocus(false); }
  void Kill() {
    env.Relaunch();
    Boot();
  }
  std::vector<LevelRecordData> Records() { return SqliteService::Instance().SelectAllData<LevelRecordData>(); }

  TestEngine env;
  std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();

 private:
  void Boot() {
    GameConfig::Init(env.DataDir());
    SqliteService::Instance().Init();
    SqliteService::Instance().CreateDataTable<LevelRecordData>();
    TemplateService::Instance().Init(env.Get().Res());
    ObjectPoolManager::Instance().InitPool();
    LevelModeController::SetServices(services);
    LevelDataReader::UseResources(&_levels);
    // Steps count from the start; the step tutorial that switches them on comes later.
    if (!_booted) StatusUtil::Tutorial6LimitStepFinished.Set(true);
    _booted = true;
  }

  std::filesystem::path _levelRoot = env.DataDir().parent_path() / (env.DataDir().filename().string() + "-levels");
  Resources _levels{_levelRoot};
  bool _booted = false;
};

}  // namespace orbix::testing

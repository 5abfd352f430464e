#pragma once
// ServicesFixture: an engine on a fresh data folder with Loom running, small analytics
// template tables, and helpers to wait for the services' worker answers and to read what
// reached services.db.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/services/ServicesDatabase.h"
#include "progression/text/TemplateFiles.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/Loom.h"
#include "support/TestEngine.h"

namespace orbix::testing {

// Tokens chosen so each lookup rule shows: "both_tables" has a row in each table,
// "ad_only" only in the ad table, "no_token" an empty token.
inline constexpr const char* kAnalyticRows =
    "stage_start|i1|tok_stage|True|\r\n"
    "both_tables|i2|tok_analytic|False|\r\n"
    "no_token|i3||True|\r\n"
    "Ad_rewarded_video_show|i4|tok_rv_show|True|\r\n";
inline constexpr const char* kAdRows =
    "both_tables|a1|tok_ad|True|\r\n"
    "ad_only|a2|tok_ad_only|False|\r\n"
    "Ad_open_request|a3|tok_open|True|\r\n";

class ServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    _templates.WriteEmptyTables();
    _templates.Write("AnalyticTemplate", testing_text::TableText(kAnalyticRows));
    _templates.Write("AdanalyticTemplate", testing_text::TableText(kAdRows));
    TemplateService::Instance().Init(_templates.Res());
    Loom::Initialize();
  }
  void TearDown() override { BuildSettings::Instance().LoadFromJson(nlohmann::json::object()); }

  // Steps frames until `done` holds or 5 s of real time pass; false on time-out.
  bool Pump(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      engine.Run(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::vector<ServicesDatabase::EventRow> Events(std::string_view sink = {}) const {
    std::vector<ServicesDatabase::EventRow> rows;
    auto db = ServicesDatabase::OpenReadOnly(engine.DataDir());
    if (!db) return rows;
    for (auto& row : db->Events())
      if (sink.empty() || row.sink == sink) rows.push_back(std::move(row));
    return rows;
  }

  void WriteRemoteConfig(const std::string& text) const {
    std::ofstream(engine.DataDir() / "remote_config.json", std::ios::binary) << text;
  }

  TestEngine engine;
  testing_text::TempResources _templates;
};

}  // namespace orbix::testing

#include "ads/services/GAnalyticKey.h"

#include <gtest/gtest.h>

#include <set>

#include "progression/text/TemplateFiles.h"
#include "progression/text/TemplateService.h"

namespace orbix {
namespace {

size_t IndexOf(std::string_view name) {
  for (size_t i = 0; i < GAnalyticKey::AllKeys.size(); ++i)
    if (GAnalyticKey::AllKeys[i] == name) return i;
  return SIZE_MAX;
}

TEST(GAnalyticKey, TableKeepsItsOrderAndNames) {
  const auto& keys = GAnalyticKey::AllKeys;
  EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), 89u) << "names are unique";
  EXPECT_EQ(keys.front(), "Ad_open_request");
  EXPECT_EQ(keys.back(), "stage_end_100");
  EXPECT_EQ(GAnalyticKey::stage_end_15, "stage_end_15");
  // Callers step from one key to the next for these pairs.
  EXPECT_EQ(IndexOf("consent_gdpr_no"), IndexOf("consent_gdpr_yes") + 1);
  EXPECT_EQ(IndexOf("click_sdk_consent_save_reject"), IndexOf("click_sdk_consent_save_accept") + 1);
  EXPECT_EQ(IndexOf("gift_block_rv_cli"), IndexOf("gift_block_show") + 1);
  EXPECT_EQ(IndexOf("glass_block_rv_cli"), IndexOf("glass_block_show") + 1);
  // The fifteen single stages, then the tens.
  EXPECT_EQ(IndexOf("stage_end_15"), IndexOf("stage_end_1") + 14);
  EXPECT_EQ(IndexOf("stage_end_20"), IndexOf("stage_end_15") + 1);
  EXPECT_EQ(IndexOf("stage_end_1"), IndexOf("daily_login_claim") + 1);
  EXPECT_EQ(GAnalyticKey::KeyAt(IndexOf("tutorial")), "tutorial");
  EXPECT_EQ(GAnalyticKey::KeyAt(89), "");
}

TEST(GAnalyticKey, RewardedLogNamesOnlyClicksOfFourPlacements) {
  const std::map<RewardedVideoType, std::string> clicks{
      {RewardedVideoType::CompleteDoubleCoin, "stage_end_suc_rv_cli"},
      {RewardedVideoType::FailAddTenStep, "stage_end_failed_rv_cli"},
      {RewardedVideoType::GlassBlock, "glass_block_rv_cli"},
      {RewardedVideoType::Gift, "gift_block_rv_cli"},
  };
  for (int type = 0; type <= int(RewardedVideoType::Theme); ++type) {
    for (int status = 0; status <= int(AdStatus::End); ++status) {
      const auto t = RewardedVideoType(type);
      const auto s = AdStatus(status);
      std::string expected;
      if (s == AdStatus::Click && clicks.count(t)) expected = clicks.at(t);
      EXPECT_EQ(GAnalyticKey::RewardedLog(t, s), expected) << "type " << type << " status " << status;
    }
  }
}

TEST(GAnalyticKey, ChecklistTakesNecessaryFromTheAdTableFirst) {
  testing_text::TempResources files;
  files.WriteEmptyTables();
  // stage_start in both tables with opposite flags; tutorial only in the analytics table.
  files.Write("AnalyticTemplate", testing_text::TableText("stage_start|i|a|False|\r\ntutorial|i|b|True|\r\n"));
  files.Write("AdanalyticTemplate", testing_text::TableText("stage_start|i|c|True|\r\nAd_open_show|i|d|False|\r\n"));
  TemplateService::Instance().Init(files.Res());

  const auto dic = GAnalyticKey::AllKeyDic();
  ASSERT_EQ(dic.size(), 89u);
  EXPECT_TRUE(dic.at("stage_start").Necessary);
  EXPECT_TRUE(dic.at("tutorial").Necessary);
  EXPECT_FALSE(dic.at("Ad_open_show").Necessary);
  EXPECT_FALSE(dic.at("bomb_use").Necessary) << "no row: not necessary";
  for (const auto& [name, item] : dic) {
    EXPECT_EQ(item.Name, name);
    EXPECT_FALSE(item.Logged);
  }
  DestroySingletons();
}

}  // namespace
}  // namespace orbix

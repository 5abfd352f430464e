#include "ads/services/GAnalyticKey.h"

#include "progression/text/TemplateService.h"

namespace orbix {

static_assert(GAnalyticKey::AllKeys.size() == 89, "the analytics table has 89 names");

std::string GAnalyticKey::RewardedLog(RewardedVideoType type, AdStatus status) {
  if (status != AdStatus::Click) return {};
  switch (type) {
    case RewardedVideoType::CompleteDoubleCoin: return std::string(stage_end_suc_rv_cli);
    case RewardedVideoType::FailAddTenStep: return std::string(stage_end_failed_rv_cli);
    case RewardedVideoType::GlassBlock: return std::string(glass_block_rv_cli);
    case RewardedVideoType::Gift: return std::string(gift_block_rv_cli);
    default: return {};
  }
}

std::map<std::string, GAnalyticKey::AnalyticKeyItem> GAnalyticKey::AllKeyDic() {
  const TemplateService& templates = TemplateService::Instance();
  std::map<std::string, AnalyticKeyItem> dic;
  for (std::string_view key : AllKeys) {
    bool necessary = false;
    if (const auto* row = templates.GetAdanalyticTemplate().Find(key))
      necessary = row->necessary;
    else if (const auto* analytic = templates.GetAnalyticTemplate().Find(key))
      necessary = analytic->necessary;
    dic.emplace(std::string(key), AnalyticKeyItem{std::string(key), necessary, false});
  }
  return dic;
}

std::string_view GAnalyticKey::KeyAt(size_t index) {
  return index < AllKeys.size() ? AllKeys[index] : std::string_view();
}

}  // namespace orbix

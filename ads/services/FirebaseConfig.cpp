#include "ads/services/FirebaseConfig.h"

#include "progression/status/GameConfig.h"

namespace orbix {

const FirebaseConfig::Defaults& FirebaseConfig::RemoteConfigDefaultDic() {
  static const Defaults defaults{
      {"interstitial_ad_scene", int32_t(2)},
      {"update_popup", std::string()},
      {"boolean_gdpr_show", false},
      {"use_amazon_logic", false},
      {"gift_colling_time", int32_t(GameConfig::GiftCollingTimeSec)},
      {"s_ad_top10percent", 0.4f},
      {"s_ad_top20percent", 0.3f},
      {"s_ad_top30percent", 0.2f},
      {"s_ad_top40percent", 0.1f},
      {"s_ad_top50percent", 0.08f},
      {"s_ad_top60percent", 0.05f},
      {"adsdk_log_level", int32_t(0)},
      {"ad_md_style", int32_t(2)},
      {"adsdk_keyword_type", int32_t(0)},
      {"DepthUserLevel", int32_t(400)},
      {"adsdk_ltv_medium", 0.5},
      {"adsdk_ltv_high", 2.0},
      {"adsdk_uac_campaign", std::string()},
      {"adsdk_days_of_new_user", int32_t(1)},
      {"openad_config", std::string("0,0,0,0,0,0")},
  };
  return defaults;
}

RemoteConfigValue FirebaseConfig::Find(std::string_view key) {
  for (const auto& [name, value] : RemoteConfigDefaultDic())
    if (name == key) return value;
  return std::monostate{};
}

nlohmann::json FirebaseConfig::DefaultsJson() {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& entry : RemoteConfigDefaultDic()) {
    // Not a structured binding: clang 14 cannot capture one in the visitor below.
    const auto& name = entry.first;
    const auto& value = entry.second;
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>)
            json[name] = nullptr;
          else if constexpr (std::is_same_v<T, float>)
            json[name] = double(v);
          else
            json[name] = v;
        },
        value);
  }
  return json;
}

}  // namespace orbix

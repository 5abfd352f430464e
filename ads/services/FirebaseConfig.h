#pragma once
// FirebaseConfig: the game's remote-configuration defaults, handed to the service before
// the first fetch and used whenever a value cannot be read. Built once, in table order;
// "gift_colling_time" takes GameConfig::GiftCollingTimeSec.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/services/RemoteConfigValue.h"

namespace orbix {

class FirebaseConfig {
 public:
  using Defaults = std::vector<std::pair<std::string, RemoteConfigValue>>;

  static const Defaults& RemoteConfigDefaultDic();
  // The default of key, or monostate when the table has none.
  static RemoteConfigValue Find(std::string_view key);
  // The table as the service takes it: a JSON object of typed values.
  static nlohmann::json DefaultsJson();
};

}  // namespace orbix

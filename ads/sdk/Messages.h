#pragma once
// Messages: the names of the plugin's callback protocol: the fields of a message and the
// message types (RuDuzCallbacks decodes them).

#include <string_view>

namespace orbix {

struct Messages {
  static constexpr std::string_view CallbackPropsType = "type";
  static constexpr std::string_view CallbackPropsAdid = "ad_id";
  static constexpr std::string_view CallbackPropsError = "error";
  static constexpr std::string_view CallbackPropsRewardLabel = "reward_label";
  static constexpr std::string_view CallbackPropsRewardAmount = "reward_amount";
  static constexpr std::string_view CallbackPropsADEventKey = "ad_event_key";
  static constexpr std::string_view CallbackPropsADEventParams = "ad_event_params";

  static constexpr std::string_view CallbackTypeSdkInitialized = "OnSdkInitializedCallback";
  static constexpr std::string_view CallbackTypeADEvent = "OnAdEventCallback";
};

}  // namespace orbix

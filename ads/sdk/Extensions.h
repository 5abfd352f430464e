#pragma once
// Extensions: the ad layer's conversions to and from the plugin's integer codes, and the
// field readers of the plugin's callback messages.

#include <cstdint>
#include <optional>
#include <string>

#include "ads/sdk/AdPosition.h"
#include "ads/sdk/CountedEvent.h"
#include "ads/sdk/Mediation.h"
#include "ads/sdk/RuDuzUtils.h"

namespace orbix {

struct Extensions {
  // The value itself for 1..8; anything else is the plugin's default, bottom centre (0).
  static int ToInt(AdPosition position);
  static int ToInt(Mediation mediation);
  // Top10..Top60 -> 1..6, anything else -1.
  static int ToInt(CountedEvent event);
  // 1 is Admob; every other code is Max.
  static Mediation ToMediation(int code);
  static Mediation RemoteConfig2Mediation(int value);

  // Message fields. Type, ad id and reward label: the value's text ("" when missing).
  static std::string GetType(const RuDuzDict& message);
  static std::string GetAdId(const RuDuzDict& message);
  static std::string GetRewardLabel(const RuDuzDict& message);
  // None for a missing or null value, else the value's text.
  static std::optional<std::string> GetError(const RuDuzDict& message);
  static std::optional<std::string> GetADEventKey(const RuDuzDict& message);
  // A 32-bit integer (a JSON integer, or text holding one); -1, logged, otherwise.
  static int32_t GetRewardAmount(const RuDuzDict& message);
  // The nested object, or an empty dictionary.
  static RuDuzDict GetADEventParams(const RuDuzDict& message);
};

}  // namespace orbix

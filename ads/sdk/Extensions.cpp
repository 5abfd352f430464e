/*
 * Translates between the ad layer's enums and the plugin's integer codes, and reads fields out of
 * the plugin's callback dictionaries. The conversions map unknown values to a fallback instead of
 * failing. The readers share one lookup that yields null for a missing key, and each reader then
 * chooses its own answer for a missing or unsuitable value.
 */
#include "ads/sdk/Extensions.h"

#include <charconv>
#include <limits>

#include "ads/sdk/Messages.h"
#include "engine/log/Log.h"

namespace orbix {

int Extensions::ToInt(AdPosition position) {
  const int value = static_cast<int>(position);
  return value >= 1 && value <= 8 ? value : 0;
}

int Extensions::ToInt(Mediation mediation) { return mediation == Mediation::Admob ? 1 : 0; }

int Extensions::ToInt(CountedEvent event) {
  const int value = static_cast<int>(event);
  return value >= 0 && value <= 5 ? value + 1 : -1;
}

Mediation Extensions::ToMediation(int code) { return code == 1 ? Mediation::Admob : Mediation::Max; }

Mediation Extensions::RemoteConfig2Mediation(int value) { return value == 1 ? Mediation::Admob : Mediation::Max; }

namespace {

// The pointer refers into the message, so it is valid only while that dictionary lives unchanged.
const RuDuzValue* Field(const RuDuzDict& message, std::string_view name) {
  auto it = message.find(name);
  return it == message.end() ? nullptr : &it->second;
}

std::string TextOf(const RuDuzDict& message, std::string_view name) {
  const RuDuzValue* v = Field(message, name);
  return v ? v->ToString() : std::string();
}

// Unlike TextOf, this keeps "no value" apart from an empty text: a missing field and a null one
// both give nullopt.
std::optional<std::string> NullableTextOf(const RuDuzDict& message, std::string_view name) {
  const RuDuzValue* v = Field(message, name);
  if (!v || v->IsNull()) return std::nullopt;
  return v->ToString();
}

}  // namespace

std::string Extensions::GetType(const RuDuzDict& m) { return TextOf(m, Messages::CallbackPropsType); }
std::string Extensions::GetAdId(const RuDuzDict& m) { return TextOf(m, Messages::CallbackPropsAdid); }
std::string Extensions::GetRewardLabel(const RuDuzDict& m) { return TextOf(m, Messages::CallbackPropsRewardLabel); }
std::optional<std::string> Extensions::GetError(const RuDuzDict& m) {
  return NullableTextOf(m, Messages::CallbackPropsError);
}
std::optional<std::string> Extensions::GetADEventKey(const RuDuzDict& m) {
  return NullableTextOf(m, Messages::CallbackPropsADEventKey);
}

int32_t Extensions::GetRewardAmount(const RuDuzDict& m) {
  const RuDuzValue* v = Field(m, Messages::CallbackPropsRewardAmount);
  // The range is checked before the cast, since an integer such as 3000000000 does not fit
  // int32_t.
  if (v && v->GetType() == RuDuzValue::Type::Integer && v->AsInteger() >= std::numeric_limits<int32_t>::min() &&
      v->AsInteger() <= std::numeric_limits<int32_t>::max())
    return int32_t(v->AsInteger());
  if (v && v->GetType() == RuDuzValue::Type::String) {
    const std::string& s = v->AsString();
    int32_t amount = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), amount);
    // The whole text must be consumed: "12" gives 12, while "12.5" stops at the dot and
    // "3000000000" reports out of range, so both end in the warning and -1.
    if (ec == std::errc() && ptr == s.data() + s.size() && !s.empty()) return amount;
  }
  Log::Warning("[KA_AD_SDK] reward_amount is missing or not an integer: " + (v ? v->ToString() : std::string("<missing>")));
  return -1;
}

RuDuzDict Extensions::GetADEventParams(const RuDuzDict& m) {
  const RuDuzValue* v = Field(m, Messages::CallbackPropsADEventParams);
  if (v && v->GetType() == RuDuzValue::Type::Dict) return v->AsDict();
  return {};
}

}  // namespace orbix

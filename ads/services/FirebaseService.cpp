#include "ads/services/FirebaseService.h"

#include <charconv>
#include <limits>

#include "ads/services/FirebaseConfig.h"
#include "ads/services/FirebaseEvents.h"
#include "ads/services/FirebaseUtil.h"
#include "ads/services/GFirebaseKey.h"
#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/ui/UIManager.h"
#include "shell/ui/UILevel.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/PlatformUtil.h"
#include "shell/platform/Util.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

constexpr std::string_view kTag = "FirebaseDebug";

// The boxed value as T: numbers convert between their types; anything else is a
// programming or data mistake that is logged and read as T's zero.
template <typename T>
T Unbox(const RemoteConfigValue& value, std::string_view key) {
  if (auto* same = std::get_if<T>(&value)) return *same;
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    std::optional<T> converted;
    std::visit(
        [&converted](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
            if constexpr (std::is_integral_v<T> && std::is_floating_point_v<V>) {
              // Out-of-range reals would be undefined when cast.
              if (v >= V(std::numeric_limits<T>::min()) && v <= V(std::numeric_limits<T>::max())) converted = T(v);
            } else {
              converted = T(v);
            }
          }
        },
        value);
    if (converted) return *converted;
  }
  if (std::holds_alternative<std::monostate>(value))
    VantLog::StaticError("RemoteConfig", "Key:{0} has no value and no default", key);
  else
    VantLog::StaticError("RemoteConfig", "Key:{0} Value:{1} cannot be read as the getter's type", key,
                         RemoteConfigValueText(value));
  return T{};
}

// An integer with optional surrounding blanks; nothing else.
std::optional<int> ParseInt(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

FirebaseService::~FirebaseService() {
  FirebaseUtil::FirebaseInitSuccessCallBack.UnsubscribeOwner(this);
  FirebaseUtil::RemoteConfigFetchSuccessCallBack.UnsubscribeOwner(this);
  FirebaseUtil::MessageReceivedSuccessEvent.UnsubscribeOwner(this);
}

void FirebaseService::InitSDK() {
  _isInited = false;
  FirebaseUtil::FirebaseInitSuccessCallBack.UnsubscribeOwner(this);
  FirebaseUtil::RemoteConfigFetchSuccessCallBack.UnsubscribeOwner(this);
  FirebaseUtil::MessageReceivedSuccessEvent.UnsubscribeOwner(this);
  FirebaseUtil::FirebaseInitSuccessCallBack.Subscribe(this, [this] { OnFirebaseInitSuccess(); });
  // FirebaseUtil already raises this on the main thread.
  FirebaseUtil::RemoteConfigFetchSuccessCallBack.Subscribe(this, [this] { OnRemoteConfigFetchSuccess(); });
  FirebaseUtil::MessageReceivedSuccessEvent.Subscribe(
      this, [this](const std::string& sender, const std::string& message) { OnMessageReceived(sender, message); });
  FirebaseUtil::Instance().InitSDK();
}

void FirebaseService::LogEvent(std::string_view name, const AnalyticParams* params) {
  FirebaseUtil::Instance().LogEvent(name, params);
}

void FirebaseService::LogException(std::string_view message) { FirebaseUtil::Instance().RecordException(message); }

int FirebaseService::GetIntRemoteConfig(std::string_view key) {
  return Unbox<int32_t>(FirebaseUtil::Instance().GetRemoteConfigValue(key, RemoteConfigType::Int), key);
}
double FirebaseService::GetDoubleRemoteConfig(std::string_view key) {
  return Unbox<double>(FirebaseUtil::Instance().GetRemoteConfigValue(key, RemoteConfigType::Double), key);
}
float FirebaseService::GetFloatRemoteConfig(std::string_view key) {
  return Unbox<float>(FirebaseUtil::Instance().GetRemoteConfigValue(key, RemoteConfigType::Float), key);
}
bool FirebaseService::GetBoolRemoteConfig(std::string_view key) {
  return Unbox<bool>(FirebaseUtil::Instance().GetRemoteConfigValue(key, RemoteConfigType::Bool), key);
}
std::string FirebaseService::GetStringRemoteConfig(std::string_view key) {
  return Unbox<std::string>(FirebaseUtil::Instance().GetRemoteConfigValue(key, RemoteConfigType::String), key);
}

void FirebaseService::SetDefaultValues() { FirebaseUtil::Instance().InitDefaultValuesAndFetch(FirebaseConfig::DefaultsJson()); }

void FirebaseService::InitMessage() { FirebaseUtil::Instance().InitMessage(PlatformUtil::HaveNotificatoinPermission()); }

bool FirebaseService::GDPRCheck() {
  RemoteConfigValue value = FirebaseUtil::Instance().GetRemoteConfigValue(GFirebaseKey::boolean_gdpr_show, RemoteConfigType::Bool);
  if (auto* flag = std::get_if<bool>(&value)) {
    VantLog::Log(this, "GDPR", "GDPR Remote Config InUse:{0}", *flag);
    return *flag;
  }
  VantLog::Error(this, "GDPR", "GDPR Remote Config Error:{0}", RemoteConfigValueText(value));
  return false;
}

std::optional<FirebaseService::FirebaseUpdateInfo> FirebaseService::UpdateCheck() {
  return UpdateCheck(BuildSettings::Instance().GetString("App.Version", "0.0.0"));
}

std::optional<FirebaseService::FirebaseUpdateInfo> FirebaseService::UpdateCheck(std::string_view localVersion) {
  RemoteConfigValue raw = FirebaseUtil::Instance().GetRemoteConfigValue(GFirebaseKey::update_popup, RemoteConfigType::String);
  auto* text = std::get_if<std::string>(&raw);
  if (!text) {
    VantLog::Error(this, kTag, "Error:{0}", "update_popup cannot be read as text");
    return std::nullopt;
  }
  if (text->empty()) {
    VantLog::Log(this, kTag, "No Update Json Str");
    return std::nullopt;
  }
  VantLog::Log(this, kTag, "Update Json Str:{0}", *text);
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  // Each member is read as text, as the service delivers it.
  auto member = [&json](const char* name) -> std::optional<std::string> {
    auto it = json.find(name);
    if (it == json.end() || it->is_null()) return std::nullopt;
    return it->is_string() ? it->get<std::string>() : it->dump();
  };
  if (!json.is_object()) {
    VantLog::Error(this, kTag, "Error:{0}", "update_popup is not a JSON object");
    return std::nullopt;
  }
  const std::optional<std::string> offered = member("upgdate_to_version");
  const std::optional<int> online = offered ? Util::ExtractFigure(*offered) : std::nullopt;
  const std::optional<int> local = Util::ExtractFigure(localVersion);
  if (!online || !local) {
    VantLog::Error(this, kTag, "Error:{0}", "a version has no number");
    return std::nullopt;
  }
  VantLog::Log(this, kTag, "onlineVersion:{0},\nlocalVersion:{1}", *online, *local);
  if (!(*local < *online)) {
    VantLog::Log(this, kTag, "No need Upadte");
    return std::nullopt;
  }
  const std::optional<std::string> forced = member("forced_updating");
  const std::optional<int> forcedValue = forced ? ParseInt(*forced) : std::nullopt;
  if (!forcedValue) {
    VantLog::Error(this, kTag, "Error:{0}", "forced_updating is not an integer");
    return std::nullopt;
  }
  VantLog::Log(this, kTag, "Need Upadte");
  return FirebaseUpdateInfo{member("update_text").value_or(""), *forcedValue == 0, *offered};
}

void FirebaseService::OnFirebaseInitSuccess() {
  _isInited = true;
  SetDefaultValues();
  InitMessage();
}

void FirebaseService::OnRemoteConfigFetchSuccess() {
  if (Engine* engine = Engine::TryGet()) engine->Events().Send(GEvent_Firebase_FetchSuccess{});
  VantLog::Log(this, "FirebaseUpgrade", "UpdateCheck Start");
  _lastUpdateInfo = UpdateCheck();
  VantLog::Log(this, "FirebaseUpgrade", "UpdateCheck End");
  if (!_lastUpdateInfo) return;
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  auto data = std::make_shared<PanelPopUpgradeData>();
  data->FirebaseUpdateInfo = *_lastUpdateInfo;
  engine->UI().OpenPanel<PanelPopUpgrade>(UILevel_PopUI, data);
}

void FirebaseService::OnMessageReceived(const std::string& /*sender*/, const std::string& /*message*/) {}

}  // namespace orbix

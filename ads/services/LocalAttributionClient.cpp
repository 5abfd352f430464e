#include "ads/services/LocalAttributionClient.h"

#include <random>

#include <fmt/format.h>

#include "ads/services/ServicesDatabase.h"
#include "engine/core/Engine.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/Loom.h"

namespace orbix {
namespace {

constexpr std::string_view kAdIdKey = "gps_adid";
constexpr std::string_view kPushTokenKey = "push_token";
constexpr std::string_view kDeviceIdKey = "adid";
constexpr std::string_view kDeliveredKey = "attribution_delivered";

nlohmann::json TextParam(const std::string& name, const std::string& value) {
  return {{"name", name}, {"type", "string"}, {"value", value}};
}

std::optional<std::string> Field(const nlohmann::json& json, const char* name) {
  auto it = json.find(name);
  if (it == json.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

LocalAttributionClient::LocalAttributionClient(const std::filesystem::path& dataDir, std::optional<Attribution> attribution)
    : _db(ServicesDatabase::Shared(dataDir)), _attribution(std::move(attribution)) {}

std::unique_ptr<LocalAttributionClient> LocalAttributionClient::CreateDefault() {
  std::filesystem::path dataDir;
  if (Engine* engine = Engine::TryGet()) dataDir = engine->DataDir();
  std::optional<Attribution> attribution;
  const std::string configured = BuildSettings::Instance().GetString("Services.Attribution");
  const nlohmann::json json = nlohmann::json::parse(configured, nullptr, false);
  if (json.is_object()) {
    attribution = Attribution{Field(json, "trackerName"), Field(json, "trackerToken"), Field(json, "network"),
                              Field(json, "campaign"),    Field(json, "adgroup"),      Field(json, "creative"),
                              Field(json, "clickLabel"),  Field(json, "adid")};
  }
  return std::make_unique<LocalAttributionClient>(dataDir, std::move(attribution));
}

void LocalAttributionClient::Start(const Config& config, Callbacks callbacks) {
  _config = config;
  _callbacks = std::move(callbacks);
  _started = true;
  StoredOrNewId(kDeviceIdKey);
  if (!_attribution || !_db || _db->GetValue(kDeliveredKey)) return;
  std::weak_ptr<int> alive = _alive;
  Loom::QueueOnMainThread([this, alive] {
    if (alive.expired()) return;
    _db->SetValue(kDeliveredKey, "1");
    if (_callbacks.attributionChanged) _callbacks.attributionChanged(*_attribution);
  });
}

void LocalAttributionClient::TrackEvent(const Event& event) {
  nlohmann::json params = nlohmann::json::array();
  for (const auto& [name, value] : event.callbackParams) params.push_back(TextParam(name, value));
  const bool withRevenue = event.revenue.has_value() && !event.currency.empty();
  const bool stored = _db && _db->AddEvent(ServicesDatabase::kAttribution, event.token, params,
                                           withRevenue ? event.revenue : std::nullopt,
                                           withRevenue ? event.currency : std::string());
  if (stored) {
    if (_callbacks.eventSuccess) _callbacks.eventSuccess(event.token);
  } else if (_callbacks.eventFailure) {
    _callbacks.eventFailure(event.token, "the event could not be stored");
  }
}

void LocalAttributionClient::TrackAdRevenue(const AdRevenue& revenue) {
  if (!_db) return;
  nlohmann::json params = nlohmann::json::array(
      {TextParam("network", revenue.network), TextParam("adUnit", revenue.adUnit), TextParam("placement", revenue.placement)});
  _db->AddEvent(ServicesDatabase::kAdRevenue, revenue.source, params, revenue.amount, revenue.currency);
}

std::string LocalAttributionClient::StoredOrNewId(std::string_view key) {
  std::string id;
  if (_db) id = _db->GetValue(key).value_or("");
  if (id.empty()) {
    std::random_device device;
    std::mt19937_64 random(device());
    id = fmt::format("{:016x}{:016x}", random(), random());
    if (_db) _db->SetValue(key, id);
  }
  return id;
}

void LocalAttributionClient::GetGoogleAdId(std::function<void(const std::string& id)> answer) {
  std::string id = StoredOrNewId(kAdIdKey);
  if (answer) answer(id);
}

std::string LocalAttributionClient::Adid() const {
  if (!_started) return {};
  if (_attribution && _attribution->adid) return *_attribution->adid;
  return _db ? _db->GetValue(kDeviceIdKey).value_or("") : std::string();
}

std::string LocalAttributionClient::Idfa() const {
  return _db ? _db->GetValue(kAdIdKey).value_or("") : std::string();
}

void LocalAttributionClient::SetPushToken(const std::string& token) {
  if (_db) _db->SetValue(kPushTokenKey, token);
}

}  // namespace orbix

#include "ads/services/LocalSocialClient.h"

#include "ads/services/ServicesDatabase.h"
#include "engine/core/Engine.h"
#include "shell/platform/BuildSettings.h"

namespace orbix {

LocalSocialClient::LocalSocialClient(const std::filesystem::path& dataDir, std::string appId)
    : _db(ServicesDatabase::Shared(dataDir)), _appId(std::move(appId)) {}

std::unique_ptr<LocalSocialClient> LocalSocialClient::CreateDefault() {
  std::filesystem::path dataDir;
  if (Engine* engine = Engine::TryGet()) dataDir = engine->DataDir();
  return std::make_unique<LocalSocialClient>(dataDir, BuildSettings::Instance().GetString("Services.FacebookAppId"));
}

void LocalSocialClient::Init(std::function<void()> done) {
  _initialized = true;
  if (done) done();
}

void LocalSocialClient::ActivateApp() {
  if (_db) _db->AddEvent(ServicesDatabase::kSocial, kActivateEvent, nlohmann::json::array());
}

void LocalSocialClient::LogAppEvent(std::string_view name) {
  if (_db) _db->AddEvent(ServicesDatabase::kSocial, name, nlohmann::json::array());
}

}  // namespace orbix

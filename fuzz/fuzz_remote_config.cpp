// Remote-configuration values that arrive as text: "openad_config" (six comma-separated
// integers) and "update_popup" (a JSON object). The first byte picks which.
#include "ads/services/FirebaseService.h"
#include "ads/services/FirebaseUtil.h"
#include "ads/services/LocalHostedServices.h"
#include "core/app/LaunchManager.h"
#include "engine/core/Engine.h"
#include "support/FuzzHarness.h"

using namespace orbix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  if (size == 0) return 0;
  const std::string body(fuzz::AsText(data + 1, size - 1));
  if (data[0] % 2 == 0) {
    (void)LaunchManager::ParseOpenAdConfig(body);
    return 0;
  }
  static fuzz::LaunchedEngine& engine = fuzz::RunEngine();
  static HostedServicesSdk* sdk = [] {
    FirebaseUtil::Instance().SetSdk(std::make_unique<LocalHostedServices>(
        LocalHostedServices::Options{engine.Get().DataDir(), "", true}));
    return FirebaseUtil::Instance().Sdk();
  }();
  sdk->SetDefaults({{"update_popup", body}});
  (void)FirebaseService::Instance().UpdateCheck("1.2.9");
  return 0;
}

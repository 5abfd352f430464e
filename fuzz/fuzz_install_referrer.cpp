// The install referrer the store hands over ("event" or "event&key,value|key,value").
// Whatever it holds, the referrer counts as received, so it is never asked for again.
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "progression/status/StatusUtil.h"
#include "shell/platform/OrbixNativeInterface.h"
#include "support/FuzzHarness.h"

using namespace orbix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  static fuzz::LaunchedEngine& engine = fuzz::RunEngine();
  static OrbixNativeInterface& receiver = []() -> OrbixNativeInterface& {
    OrbixNativeInterface::SetEventLogger([](const std::string&, const std::map<std::string, std::string>&) {});
    return OrbixNativeInterface::Create(engine.Get().GetScene());
  }();
  StatusUtil::GetInstallReferrerInfo = false;
  receiver.InstallReferrrerCallBack(fuzz::AsText(data, size));
  if (!StatusUtil::GetInstallReferrerInfo.Get()) __builtin_trap();
  return 0;
}

// The ad plugin's callback messages: the decoder, then the dispatcher that routes a
// decoded message to the ad layer's events.
#include "ads/sdk/RuDuzCallbacks.h"
#include "ads/sdk/RuDuzUtils.h"
#include "engine/core/Engine.h"
#include "support/FuzzHarness.h"

using namespace orbix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  // One engine for the whole run: the dispatcher lives in its scene.
  static fuzz::LaunchedEngine engine(fuzz::FreshDir("data"), fuzz::FreshDir("resources"));
  static RuDuzCallbacks& callbacks = RuDuzCallbacks::Create(engine.Get().GetScene());
  const std::string_view text = fuzz::AsText(data, size);
  (void)RuDuzUtils::Json2Dict(text);
  callbacks.OnKaCallback(text);
  return 0;
}

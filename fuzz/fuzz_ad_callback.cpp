// The ad plugin's callback messages: the decoder, then the dispatcher that routes a
// decoded message to the ad layer's events.
#include <optional>
#include <string>

#include "ads/sdk/RuDuzCallbacks.h"
#include "ads/sdk/RuDuzUtils.h"
#include "engine/core/Engine.h"
#include "support/FuzzHarness.h"

using namespace orbix;

namespace {

// Reads every byte of what a handler got, so a dangling view shows under ASan.
size_t g_sink = 0;
void Touch(const std::string& id, const std::optional<std::string>& other) {
  for (char c : id) g_sink += size_t(c);
  if (other)
    for (char c : *other) g_sink += size_t(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  // One engine for the whole run: the dispatcher lives in its scene.
  static fuzz::LaunchedEngine& engine = fuzz::RunEngine();
  static RuDuzCallbacks& callbacks = []() -> RuDuzCallbacks& {
    // Events without a subscriber are skipped before their fields are read.
    using C = RuDuzCallbacks;
    C::Rv::OnRvAdLoadFailedCallback.Subscribe([](C::Id id, C::Error error) { Touch(id, error); });
    C::Rv::OnRvAdRewardedCallback.Subscribe([](C::Id id, const std::string& label, int32_t) { Touch(id, label); });
    C::Interstitial::OnInterstitialAdLoadedCallback.Subscribe([](C::Id id) { Touch(id, std::nullopt); });
    C::Banner::OnBannerLoadFailedCallback.Subscribe([](C::Id id, C::Error error) { Touch(id, error); });
    return RuDuzCallbacks::Create(engine.Get().GetScene());
  }();
  const std::string_view text = fuzz::AsText(data, size);
  (void)RuDuzUtils::Json2Dict(text);
  callbacks.OnKaCallback(text);
  return 0;
}

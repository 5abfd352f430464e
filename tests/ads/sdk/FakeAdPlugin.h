#pragma once
// FakeAdPlugin: a scripted native side for the ad layer's tests. It answers the plugin's
// queries from its own tables (ready units, mediation code), hands out token handles, and
// lets the test deliver plugin messages through the scene's message call, as the native
// side does. Install it before the ad layer is first used; Units() gives build settings
// with one id per configured unit.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/sdk/RuDuzAndroid.h"
#include "ads/sdk/RuDuzCallbacks.h"
#include "engine/core/Engine.h"
#include "engine/core/NativeBridge.h"
#include "engine/scene/Scene.h"

namespace orbix::testing {

struct FakeAdPlugin {
  static constexpr const char* kMaxBanner = "00000000000000b1";
  static constexpr const char* kMaxInter = "00000000000000a1";
  static constexpr const char* kMaxOpen = "00000000000000a2";
  static constexpr const char* kMaxRv = "00000000000000c1";
  static constexpr const char* kMaxMrec = "00000000000000d1";
  static constexpr const char* kAdmobBanner = "ca-app-pub-1111111111111111/2222222201";
  static constexpr const char* kAdmobInter = "ca-app-pub-1111111111111111/2222222202";
  static constexpr const char* kAdmobRv = "ca-app-pub-1111111111111111/2222222203";
  static constexpr const char* kAdmobMrec = "ca-app-pub-1111111111111111/2222222204";

  static nlohmann::json Units() {
    return {{"Ads",
             {{"Max",
               {{"Banner", kMaxBanner},
                {"Interstitial", kMaxInter},
                {"InterstitialOpen", kMaxOpen},
                {"Rewarded", kMaxRv},
                {"MRec", kMaxMrec}}},
              {"Admob",
               {{"Banner", kAdmobBanner}, {"Interstitial", kAdmobInter}, {"Rewarded", kAdmobRv}, {"MRec", kAdmobMrec}}}}}};
  }

  int mediationCode = 0;
  bool consentAsked = false;  // the answer to "should the consent dialog show"
  std::map<std::string, bool> ready;

  void Install() {
    NativeBridge::Instance().Register(std::string(RuDuzAndroid::PluginClass), [this](const NativeCall& call) -> NativeAnswer {
      if (call.method == "getPlatform") return std::to_string(mediationCode);
      if (call.method == "shouldShowConsentDialog") return std::string(consentAsked ? "true" : "false");
      if (call.method == "isInterstitialReady" || call.method == "isRvReady")
        return std::string(ready[call.args.at(0)] ? "true" : "false");
      return std::nullopt;
    });
    NativeBridge::Instance().Register(std::string(RuDuzAndroid::TokensBuilderClass),
                                      [](const NativeCall& call) -> NativeAnswer {
                                        if (call.method == "<init>") return std::string("builder#1");
                                        if (call.method == "build") return std::string("tokens#1");
                                        return call.args.at(0);
                                      });
  }

  // A message from the plugin: {"type": type, "ad_id": id} plus extra fields.
  static void Send(const std::string& type, const std::string& id = {}, nlohmann::json extra = nlohmann::json::object()) {
    extra["type"] = type;
    if (!id.empty()) extra["ad_id"] = id;
    Engine::Get().GetScene().SendMessage(RuDuzCallbacks::ObjectName, RuDuzCallbacks::MessageName, extra.dump());
  }

  // The plugin-class calls made, as "method(arg,arg)", getPlatform left out (it is asked on
  // every lookup and says nothing about the flow).
  static std::vector<std::string> Flow() {
    std::vector<std::string> flow;
    for (const NativeCall& call : NativeBridge::Instance().Calls()) {
      if (call.method == "getPlatform") continue;
      std::string line = call.method + "(";
      for (size_t i = 0; i < call.args.size(); ++i) line += (i ? "," : "") + call.args[i];
      flow.push_back(line + ")");
    }
    return flow;
  }
};

}  // namespace orbix::testing

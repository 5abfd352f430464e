#pragma once
// SocialSdk: what the game needs of the social network's SDK: initialisation, app
// activation and app events. AnalyticUtil is its only caller; main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace orbix {

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;

  // done runs on the main thread once the SDK is ready.
  virtual void Init(std::function<void()> done) = 0;
  virtual bool IsInitialized() const = 0;
  virtual std::string AppId() const = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(std::string_view name) = 0;
};

}  // namespace orbix

#pragma once
// AnalyticConfig: the attribution settings of the build: the app token (12 lower-case
// letters, "Secrets.AdjustAppToken": a credential, so it sits with the secrets that the
// settings log masks, and is never logged), the attribution-log address ("Url.AttributionLog", the
// root the log path goes under; the product API root when unset) and the app's package
// identifier ("App.PackageName"). Read from BuildSettings on every call.

#include <string>
#include <string_view>

namespace orbix {

class AnalyticConfig {
 public:
  static constexpr std::string_view kAttributionLogPath = "/packageLog/Instanceallreferrer.php";

  static std::string AdjustId();
  // True for 12 lower-case ASCII letters.
  static bool IsValidAdjustId(std::string_view token);
  static std::string AttributionLogUrl();
  static std::string PackageName();
};

}  // namespace orbix

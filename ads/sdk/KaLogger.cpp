#include "ads/sdk/KaLogger.h"

#include <string>

#include "engine/log/Log.h"

namespace orbix {

void KaLogger::D(std::string_view message) {
  if (LogEnabled) Log::Info("Debug [" + std::string(SdkTag) + "] " + std::string(message));
}

void KaLogger::E(std::string_view message) {
  if (LogEnabled) Log::Info("Debug [" + std::string(SdkTag) + "] " + std::string(message));
}

}  // namespace orbix

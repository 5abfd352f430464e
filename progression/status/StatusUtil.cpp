#include "progression/status/StatusUtil.h"

#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace orbix {
namespace {

Storage* gBound = nullptr;

}  // namespace

namespace status_detail {

Storage& CurrentStorage() {
  if (gBound) return *gBound;
  // Better a run without saves than a crash; the log line shows the missing wiring.
  static Storage memoryOnly{std::filesystem::path()};
  static bool reported = false;
  if (!reported) {
    reported = true;
    Log::Error("[StatusUtil] no Storage bound (StatusUtil::Bind); status kept in memory only");
  }
  return memoryOnly;
}

}  // namespace status_detail

void StatusUtil::Bind(Storage* storage) { gBound = storage; }
Storage* StatusUtil::Bound() { return gBound; }

void StatusUtil::Delete(std::string_view key) {
  SaveFile& file = status_detail::CurrentStorage().DefaultFile();
  file.Delete(key);
  file.Sync();
}

bool StatusUtil::GetPlayerPrefsBool(std::string_view key, bool defaultValue) {
  return status_detail::CurrentStorage().Prefs().GetInt(key, defaultValue ? 1 : 0) != 0;
}

void StatusUtil::SetPlayerPrefsBool(std::string_view key, bool value) {
  status_detail::CurrentStorage().Prefs().SetInt(key, value ? 1 : 0);
}

std::string StatusUtil::GetPlayerPrefsString(std::string_view key, std::string_view defaultValue) {
  return status_detail::CurrentStorage().Prefs().GetString(key, defaultValue);
}

void StatusUtil::SetPlayerPrefsString(std::string_view key, std::string_view value) {
  status_detail::CurrentStorage().Prefs().SetString(key, value);
}

int32_t StatusUtil::GetNowLevelIndex() {
  return NowLevelType == LevelType::Boss ? int32_t(NowBossLevel) : int32_t(NowNormalLevel);
}

}  // namespace orbix

#include "progression/status/GameConfig.h"

#include <fmt/format.h>

#include <system_error>

#include "engine/log/Log.h"
#include "shell/platform/BuildSettings.h"

namespace orbix {

std::string GameConfig::FEEDBACK_URL() { return BuildSettings::Instance().GetString("Url.Feedback"); }
std::string GameConfig::URL_Store() { return BuildSettings::Instance().GetString("Url.Store"); }
std::string GameConfig::URL_Privacy() { return BuildSettings::Instance().GetString("Url.Privacy"); }
std::string GameConfig::URL_Terms() { return BuildSettings::Instance().GetString("Url.Terms"); }
std::string GameConfig::URL_PRODUCT_ROOT() { return BuildSettings::Instance().GetString("Url.ProductRoot"); }
std::string GameConfig::URL_TEST_ROOT() { return BuildSettings::Instance().GetString("Url.TestRoot"); }
std::string GameConfig::MD5_Key() { return BuildSettings::Instance().GetString("Secrets.MD5_Key"); }
std::string GameConfig::EncryptKeyWord() { return BuildSettings::Instance().GetString("Secrets.EncryptKeyWord"); }

void GameConfig::Init(const std::filesystem::path& persistentDataPath) {
  InitBaseDataPath(persistentDataPath);
  // The database and the picture cache expect their folders to exist.
  for (const std::string* folder : {&BaseDataPath, &ImageCachePath, &DBPath, &ImageDownloadPath}) {
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
    if (ec) Log::Error("[GameConfig] cannot create " + *folder + ": " + ec.message());
  }
}

void GameConfig::InitBaseDataPath(const std::filesystem::path& persistentDataPath) {
  BaseDataPath = persistentDataPath.string() + "/" + std::string(Project_Name) + "/";
  ImageCachePath = BaseDataPath + "ImageCache";
  DBPath = BaseDataPath + "GameData";
  ImageDownloadPath = BaseDataPath + "ImageDownload";
}

std::string GameConfig::FormatLevelFile(int level) { return fmt::format("lv{:05}", level); }

}  // namespace orbix

#include "progression/status/GameConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "shell/platform/BuildSettings.h"

namespace orbix {
namespace {

namespace fs = std::filesystem;

TEST(GameConfig, InitSetsTheDataPathsUnderThePersistentFolderAndCreatesThem) {
  std::string pattern = (fs::temp_directory_path() / "orbix-config-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  GameConfig::Init(pattern);
  EXPECT_EQ(GameConfig::BaseDataPath, pattern + "/MainGame/");
  EXPECT_EQ(GameConfig::ImageCachePath, pattern + "/MainGame/ImageCache");
  EXPECT_EQ(GameConfig::DBPath, pattern + "/MainGame/GameData");
  EXPECT_EQ(GameConfig::ImageDownloadPath, pattern + "/MainGame/ImageDownload");
  for (const std::string& folder : {GameConfig::ImageCachePath, GameConfig::DBPath, GameConfig::ImageDownloadPath})
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
  fs::remove_all(pattern);
}

TEST(GameConfig, EndpointsAndSecretsComeFromTheBuildSettings) {
  BuildSettings& settings = BuildSettings::Instance();
  settings.LoadFromJson({{"Url",
                          {{"ProductRoot", "https://p"},
                           {"TestRoot", "https://t"},
                           {"Feedback", "https://p/api/v2/feedbackinsert"},
                           {"Store", "https://s"},
                           {"Privacy", "https://pp"},
                           {"Terms", "https://tt"}}},
                         {"Secrets", {{"MD5_Key", "0123456789abcdef"}, {"EncryptKeyWord", "k32"}}}});
  EXPECT_EQ(GameConfig::URL_PRODUCT_ROOT(), "https://p");
  EXPECT_EQ(GameConfig::URL_TEST_ROOT(), "https://t");
  EXPECT_EQ(GameConfig::FEEDBACK_URL(), "https://p/api/v2/feedbackinsert");
  EXPECT_EQ(GameConfig::URL_Store(), "https://s");
  EXPECT_EQ(GameConfig::URL_Privacy(), "https://pp");
  EXPECT_EQ(GameConfig::URL_Terms(), "https://tt");
  EXPECT_EQ(GameConfig::MD5_Key(), "0123456789abcdef");
  EXPECT_EQ(GameConfig::EncryptKeyWord(), "k32");
  settings.LoadFromJson(nlohmann::json::object());
  EXPECT_EQ(GameConfig::MD5_Key(), "") << "a settings reload must be followed";
}

TEST(GameConfig, LevelFileNamesHaveFiveDigitsAtLeast) {
  EXPECT_EQ(GameConfig::FormatLevelFile(1), "lv00001");
  EXPECT_EQ(GameConfig::FormatLevelFile(5000), "lv05000");
  EXPECT_EQ(GameConfig::FormatLevelFile(123456), "lv123456");
}

}  // namespace
}  // namespace orbix

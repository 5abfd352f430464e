#pragma once
// GameConfig: the game's fixed constants, the build settings it exposes, and the data
// paths under the persistent data folder.
//
// Constants are compile-time. Endpoints and secrets are build settings, read from
// BuildSettings on every call (so they follow a settings reload) and never held in code;
// secrets must never be logged. The data paths are empty until Init runs at start-up.
// Main thread only.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace orbix {

class GameConfig {
 public:
  // [SECTION] Fixed values
  static constexpr std::string_view Project_Name = "MainGame";
  static constexpr std::string_view SqliteDataName = "BaseProject.db";
  static constexpr int AllowNotificationAward = 300;
  static constexpr int BombCostCoins = 150;
  static constexpr int WatchVideoCoin = 200;
  static constexpr int UnlockThemeCoins = 1000;
  static constexpr int InterstitialIntervalLimit = 10;
  // The level number written with at least five digits; FormatLevelFile applies it.
  static constexpr std::string_view LevelFile = "lv{0:00000}";
  static constexpr int MaxLevel = 5000;
  static constexpr int BossLevelInter = 4;
  static constexpr int EasyLevel = 5;
  static constexpr int CompleteReward = 70;
  static constexpr int CompleteDiffcultReward = 120;
  static constexpr std::string_view CubeSkinSpriteName = "img_cube_theme_{0}";
  static constexpr std::string_view BgSkinSpriteName = "bg_pre_{0}";
  static constexpr std::string_view ScreenShootName = "/model_init.png";

  // [SECTION] Values set once at start
  static constexpr std::string_view Culture = "en-US";
  static constexpr int GiftCollingTimeSec = 90;
  static constexpr int GlassCubeMaxCount = 5;
  static constexpr int RestCubeCountGiftShow = 15;
  static constexpr int GlassStartLevel = 6;
  static constexpr int CubeThemeCount = 32;
  static constexpr int BgThemeCount = 6;
  static constexpr int TailThemeCount = 0;
  static constexpr std::array<int, 1> CubeInitialUnlockIndex{0};
  static constexpr std::array<int, 1> TailInitialUnlockIndex{0};
  static constexpr std::array<int, 1> BgInitialUnlockIndex{0};
  static constexpr int IntersitialShowLevel = 6;
  static constexpr std::string_view Temp_Btn_Sound = "click";

  // Glass-block cooling times in seconds: with glass blocks already on the board, and
  // for the first block of a level without any.
  static constexpr int GlassCollingTimeSec = 75;
  static constexpr int GlassCollingTimeSecFirst = 30;

  // [SECTION] Build settings (never log the two secrets)
  static std::string FEEDBACK_URL();
  static std::string URL_Store();
  static std::string URL_Privacy();
  static std::string URL_Terms();
  static std::string URL_PRODUCT_ROOT();
  static std::string URL_TEST_ROOT();
  static std::string MD5_Key();
  static std::string EncryptKeyWord();

  // [SECTION] Data paths
  // Empty until Init. BaseDataPath ends with a separator; the others do not.
  static inline std::string BaseDataPath;
  static inline std::string ImageCachePath;
  static inline std::string DBPath;
  static inline std::string ImageDownloadPath;

  // Sets the data paths under persistentDataPath and creates their folders (a failure
  // is logged; the paths are set anyway).
  static void Init(const std::filesystem::path& persistentDataPath);
  static void InitBaseDataPath(const std::filesystem::path& persistentDataPath);

  // LevelFile for one level number: 1 gives "lv00001".
  static std::string FormatLevelFile(int level);
};

}  // namespace orbix

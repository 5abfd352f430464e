#pragma once
// NetImgUtil: the file side of the picture cache: where a picture lives on disk, the
// download into GameConfig::ImageDownloadPath and the move into ImageCachePath, decoding
// with its integrity check, and the error report of a failed download.
//
// File names: a picture's file is named by its image id (Util::ImgId) when that id is a
// safe file name; otherwise (empty, ".", "..", a path separator or a control character)
// by "u" + the MD5 of the whole URL. An id never
// reaches the file system unchecked, and the two kinds cannot collide (ids have at most
// 10 characters, hashed names 33).
//
// Decoding takes PNG and JPEG (and the other formats stb_image knows) up to kMaxSide
// pixels a side; anything else gives the placeholder texture, which TextureIntact
// rejects. Downloads speak http and https only. Main thread only, except where noted.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "engine/routine/Routine.h"
#include "shell/net/Texture2D.h"

namespace orbix {

class NetImgUtil {
 public:
  static constexpr int kMaxSide = 8192;
  static constexpr int kDownloadTimeOut = 60;

  // A sprite over a whole texture.
  struct Sprite {
    std::shared_ptr<Texture2D> texture;
    glm::vec4 rect{0.0f};  // x, y, width, height
    glm::vec2 pivot{0.5f, 0.5f};
  };

  // texture (null on failure), whole kilobytes, error details (absent on success and for
  // an undecodable picture).
  using DownloadCallback = std::function<void(std::shared_ptr<Texture2D>, int, std::optional<nlohmann::json>)>;
  using ProgressCallback = std::function<void(float)>;

  // [SECTION] Paths
  static std::string FileName(std::string_view url);
  static bool IsSafeFileName(std::string_view name);
  static std::filesystem::path CachePath(std::string_view url);
  static std::filesystem::path DownloadPath(std::string_view url);
  // Creates both folders when missing; false (logged) when that fails or the data paths
  // are not set yet.
  static bool EnsureFolders();

  // [SECTION] Local cache
  static bool HaveLocalTexture(std::string_view url);
  // False when the cache has no file; otherwise decodes it (a broken file is deleted and
  // gives null) and calls back at once.
  static bool GetTextInLocal(std::string_view url, const std::function<void(std::shared_ptr<Texture2D>)>& callback);
  static void DeleteImageCache();
  // Deletes each cached file last read before `beforeDate` (UTC).
  static void DeleteImageCache(DateTime beforeDate);

  // [SECTION] Downloads
  // The routine of a download: run it on a runner (RoutineManager::Start).
  static Routine OrbixGetImageRequest(std::string url, DownloadCallback callback, ProgressCallback progressCallback);
  // Through NetworkUtil::SendGetImageRequest; file work and callback on the main thread.
  static void ImageFromNet(std::string url, std::function<void(std::shared_ptr<Texture2D>)> callback);

  // [SECTION] Decoding (any thread)
  static std::shared_ptr<Texture2D> ImgBytesToTexture(std::span<const uint8_t> bytes);
  static std::optional<Sprite> ImageBytesToSprite(std::span<const uint8_t> bytes);
  static std::optional<Sprite> TextureToSprite(const std::shared_ptr<Texture2D>& texture);
  static bool TextureIntact(const std::shared_ptr<Texture2D>& texture);
  // Decodes; when the result is not intact, deletes the file at `path` and gives null.
  static std::shared_ptr<Texture2D> ImgBytesToTextureWithCheck(const std::filesystem::path& path,
                                                               std::span<const uint8_t> bytes);

  // The error details of a failed download.
  static nlohmann::json ErrorReport(std::string_view url, long responseCode, std::string_view error);
};

}  // namespace orbix

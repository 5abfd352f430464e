/*
 * Maps picture URLs to files, downloads pictures and decodes them into textures.
 * OrbixGetImageRequest loads into the download folder, checks length and content, and only then
 * moves the file into the cache folder, where GetTextInLocal finds it later. ImageFromNet receives
 * the bytes on a worker and does the rest on the main thread, writing straight to the cache path.
 * Decoding reports failure as a placeholder, which ImgBytesToTextureWithCheck turns into null
 * while deleting the file. Both folders come from GameConfig and must be set before a download.
 */
#include "shell/net/NetImgUtil.h"

#include <sys/stat.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "progression/status/GameConfig.h"
#include "shell/net/NetworkUtil.h"
#include "shell/platform/Loom.h"
#include "shell/platform/Util.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

// The sender name of the simple download's log lines.
struct NetworkImageUtil {};

namespace fs = std::filesystem;

// Empty optional means the file could not be opened; an empty file gives an empty byte vector
// instead.
std::optional<Util::Bytes> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Util::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const fs::path& path, std::span<const uint8_t> bytes) {
  // A failed open needs no test of its own: the stream stays in its failed state, the write does
  // nothing and the result is false.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

void Remove(const fs::path& path) {
  // The error code overload keeps a failed removal from throwing; a file that does not exist is no
  // error.
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace

// [SECTION] Paths

bool NetImgUtil::IsSafeFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and fail the
    // test below 0x20, which would reject UTF-8 names.
    auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

// The name serves as file name and as memory cache key, so URLs with the same image id share one
// picture. An id that cannot be a file name is replaced by "u" and the MD5 of the whole URL, which
// stays the same from run to run.
std::string NetImgUtil::FileName(std::string_view url) {
  std::string id = Util::ImgId(url);
  if (IsSafeFileName(id)) return id;
  return "u" + Util::CalculateMD5Hash(url);
}

fs::path NetImgUtil::CachePath(std::string_view url) { return fs::path(GameConfig::ImageCachePath) / FileName(url); }

fs::path NetImgUtil::DownloadPath(std::string_view url) {
  return fs::path(GameConfig::ImageDownloadPath) / FileName(url);
}

bool NetImgUtil::EnsureFolders() {
  if (GameConfig::ImageCachePath.empty() || GameConfig::ImageDownloadPath.empty()) {
    VantLog::StaticError("NetImgUtil", "the picture folders are not set (GameConfig::Init has not run)");
    return false;
  }
  std::error_code ec;
  fs::create_directories(GameConfig::ImageCachePath, ec);
  // The second folder is tried only after the first succeeded, so ec still holds the first error
  // for the log.
  if (!ec) fs::create_directories(GameConfig::ImageDownloadPath, ec);
  if (ec) VantLog::StaticError("NetImgUtil", "cannot create the picture folders: {0}", ec.message());
  return !ec;
}

// [SECTION] Local cache

bool NetImgUtil::HaveLocalTexture(std::string_view url) {
  std::error_code ec;
  return fs::is_regular_file(CachePath(url), ec);
}

// True means that the file was there, not that it decoded: the callback may get null. The callback
// runs before the return, which the caller in NetImgService relies on. A file that does not decode
// is deleted, so the next request for it goes to the network.
bool NetImgUtil::GetTextInLocal(std::string_view url, const std::function<void(std::shared_ptr<Texture2D>)>& callback) {
  fs::path path = CachePath(url);
  VantLog::StaticLog("", "CutImage GetTextInLocal Url:{0}", path.string());
  if (!HaveLocalTexture(url)) return false;
  VantLog::StaticLog("", "CutImage LoadTexture Url:{0}", path.string());
  std::optional<Util::Bytes> bytes = ReadFile(path);
  std::shared_ptr<Texture2D> texture =
      bytes ? ImgBytesToTextureWithCheck(path, *bytes) : std::shared_ptr<Texture2D>();
  if (callback) callback(std::move(texture));
  return true;
}

void NetImgUtil::DeleteImageCache() {
  if (GameConfig::ImageCachePath.empty()) return;
  std::error_code ec;
  fs::remove_all(GameConfig::ImageCachePath, ec);
  // Created again at once so that later moves and writes into the cache find their folder.
  fs::create_directories(GameConfig::ImageCachePath, ec);
  if (ec) VantLog::StaticError("NetImgUtil", "DeleteImageCache: {0}", ec.message());
}

// Goes by last access, not by creation, and looks only at files directly in the folder. A file
// accessed exactly at beforeDate stays.
void NetImgUtil::DeleteImageCache(DateTime beforeDate) {
  if (GameConfig::ImageCachePath.empty()) return;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(GameConfig::ImageCachePath, ec)) {
    struct stat info {};
    if (!entry.is_regular_file() || ::stat(entry.path().c_str(), &info) != 0) continue;
    // Seconds and nanoseconds become whole milliseconds: 12 s and 345,678,901 ns give 12,345.
    int64_t accessedMillis = int64_t(info.st_atim.tv_sec) * 1000 + info.st_atim.tv_nsec / 1000000;
    if (accessedMillis < beforeDate.Millis()) Remove(entry.path());
  }
}

// [SECTION] Downloads

nlohmann::json NetImgUtil::ErrorReport(std::string_view url, long responseCode, std::string_view error) {
  return {
      {"id", Util::ImgId(url)},
      {"response_code", responseCode},
      {"error", std::string(error)},
      {"network_type", int(NetworkUtil::Reachability())},
  };
}

// The callback tells three outcomes apart. Missing folders, a failed transfer or a short file give
// null with an error report; a complete file that does not decode gives null without one; success
// gives the texture and its size. The URL and callbacks are taken by value because the coroutine
// runs on after the call returns.
Routine NetImgUtil::OrbixGetImageRequest(std::string url, DownloadCallback callback, ProgressCallback progressCallback) {
  // True for a URL with "file" anywhere in it; it only switches extra log lines on.
  const bool isFile = url.find("file") != std::string::npos;
  if (isFile) VantLog::StaticLog("ArgumentNullException", "Download Path：{0}", url);
  if (!EnsureFolders()) {
    if (callback) callback(nullptr, 0, ErrorReport(url, 0, "no picture folders"));
    co_return;
  }
  const fs::path downloadPath = DownloadPath(url);
  std::shared_ptr<NetworkUtil::Download> download = NetworkUtil::DownloadToFile(url, downloadPath.string(), kDownloadTimeOut);
  // Polls once a frame, so progress arrives on the routine's side. The result fields are read only
  // once done is set.
  while (!download->done.load()) {
    if (progressCallback) progressCallback(download->progress.load());
    co_await NextFrame();
  }
  // Sent when the transfer has ended, before its outcome is examined, so a failed download reports
  // full progress too.
  if (progressCallback) progressCallback(1.0f);

  if (download->isHttpError || download->isNetworkError) {
    if (isFile)
      VantLog::StaticLog("ArgumentNullException", "Download Error：{0}",
                         fmt::format("{} {}", download->isHttpError ? "True" : "False",
                                     download->isNetworkError ? "True" : "False"));
    // Nothing half-written stays behind.
    Remove(downloadPath);
    if (callback) callback(nullptr, 0, ErrorReport(url, download->responseCode, download->error));
    co_return;
  }
  if (isFile) VantLog::StaticLog("ArgumentNullException", "Download Success：{0}", url);

  Util::Bytes bytes = ReadFile(downloadPath).value_or(Util::Bytes{});
  // The file's own size is the fallback when the length header is missing or is not a plain number
  // to its last character. "1000" with 900 bytes on disk is refused as incomplete, while "12x" is
  // ignored and the check passes. A file that cannot be read counts as 0 bytes and fails here or
  // in decoding.
  size_t expected = bytes.size();
  const std::string& header = download->contentLength;
  size_t announced = 0;
  auto [end, ec] = std::from_chars(header.data(), header.data() + header.size(), announced);
  if (!header.empty() && ec == std::errc() && end == header.data() + header.size()) expected = announced;
  VantLog::StaticLog("NetImgUtilDownload", "Download Size：{0} File Size {1}", bytes.size(), expected);

  if (bytes.size() < expected) {
    Remove(downloadPath);
    if (callback)
      callback(nullptr, 0,
               ErrorReport(url, download->responseCode, fmt::format("Incomplete picture : {}/{}", bytes.size(), expected)));
    co_return;
  }
  // On failure the download file has already been deleted by this call, so the branch below only
  // reports.
  std::shared_ptr<Texture2D> texture = ImgBytesToTextureWithCheck(downloadPath, bytes);
  if (!texture) {
    if (callback) callback(nullptr, 0, std::nullopt);
    co_return;
  }
  std::error_code moveError;
  // Moving after decoding means that this path puts only pictures that decoded into the cache.
  fs::rename(downloadPath, CachePath(url), moveError);
  if (moveError) {
    // The picture is good; only the cache copy is lost.
    VantLog::StaticError("NetImgUtil", "cannot move the picture into the cache: {0}", moveError.message());
    Remove(downloadPath);
  }
  // Whole units of 1024 bytes, rounded down: 1,536 bytes are reported as 1.
  if (callback) callback(std::move(texture), int(bytes.size() / 1024), std::nullopt);
}

void NetImgUtil::ImageFromNet(std::string url, std::function<void(std::shared_ptr<Texture2D>)> callback) {
  // The answer comes back on a worker: the main-thread queue must exist now.
  Loom::Current();
  // mutable lets the captured URL and callback be moved on to the main-thread job, so this lambda
  // can pass them on only once.
  NetworkUtil::SendGetImageRequest(url, [url, callback = std::move(callback)](std::optional<Util::Bytes> bytes) mutable {
    Loom::QueueOnMainThread([url = std::move(url), callback = std::move(callback), bytes = std::move(bytes)] {
      if (!bytes) {
        const NetworkImageUtil* sender = nullptr;
        VantLog::Log(sender, "", "Byte is Null URL:{0}", url);
        if (callback) callback(nullptr);
        return;
      }
      std::shared_ptr<Texture2D> texture;
      if (EnsureFolders()) {
        // The bytes are written to the cache before they are decoded; if decoding fails, the check
        // deletes the file again.
        fs::path path = CachePath(url);
        if (WriteFile(path, *bytes))
          texture = ImgBytesToTextureWithCheck(path, *bytes);
        else
          VantLog::StaticError("NetImgUtil", "cannot write {0}", path.string());
      }
      if (callback) callback(std::move(texture));
    });
  });
}

// [SECTION] Decoding

std::shared_ptr<Texture2D> NetImgUtil::ImgBytesToTexture(std::span<const uint8_t> bytes) {
  // stb takes the length as an int, hence the upper bound. Bad input of any kind yields the
  // placeholder rather than null.
  if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return Texture2D::Placeholder();
  int width = 0, height = 0, channels = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = int(bytes.size());
  // A small header can announce a huge picture: check the size before decoding.
  if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 || height <= 0 ||
      width > kMaxSide || height > kMaxSide)
    return Texture2D::Placeholder();
  // Asks for four channels whatever the file holds; channels receives the file's own count and
  // must not be used for the buffer size. A 64 by 32 picture takes 64 * 32 * 4 = 8,192 bytes.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (!pixels) return Texture2D::Placeholder();
  std::vector<uint8_t> rgba(pixels, pixels + size_t(width) * size_t(height) * 4);
  stbi_image_free(pixels);
  return std::make_shared<Texture2D>(width, height, std::move(rgba));
}

std::optional<NetImgUtil::Sprite> NetImgUtil::TextureToSprite(const std::shared_ptr<Texture2D>& texture) {
  if (!texture) return std::nullopt;
  return Sprite{texture, {0.0f, 0.0f, float(texture->Width()), float(texture->Height())}, {0.5f, 0.5f}};
}

// Bytes that do not decode arrive as the placeholder, so the result is a sprite of the placeholder
// and not an empty optional.
std::optional<NetImgUtil::Sprite> NetImgUtil::ImageBytesToSprite(std::span<const uint8_t> bytes) {
  return TextureToSprite(ImgBytesToTexture(bytes));
}

bool NetImgUtil::TextureIntact(const std::shared_ptr<Texture2D>& texture) {
  return texture && !texture->IsPlaceholder() && !texture->IsDestroyed();
}

// path must name the file that bytes came from or were written to, because it is deleted when they
// do not decode.
std::shared_ptr<Texture2D> NetImgUtil::ImgBytesToTextureWithCheck(const fs::path& path, std::span<const uint8_t> bytes) {
  std::shared_ptr<Texture2D> texture = ImgBytesToTexture(bytes);
  if (TextureIntact(texture)) return texture;
  Remove(path);
  return nullptr;
}

}  // namespace orbix

#include "platform/desktop/ui/SpriteBook.h"

#include <stb_image.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <iterator>
#include <vector>

#include "engine/log/Log.h"
#include "platform/desktop/gl/RgbaImage.h"

namespace orbix {
namespace {

constexpr std::string_view kFilePrefix = "file:";

std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<glm::vec2> HeaderSize(const std::vector<uint8_t>& bytes) {
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) return std::nullopt;
  return glm::vec2(static_cast<float>(w), static_cast<float>(h));
}

}  // namespace

SpriteBook::SpriteBook(Resources resources) : _resources(std::move(resources)) {}

void SpriteBook::SetAtlas(UIAtlas* atlas, int firstLayer, int lastLayer) {
  _atlas = atlas;
  _firstLayer = firstLayer;
  _lastLayer = lastLayer;
}

UITextureRef SpriteBook::Place(const RgbaImage& image, const std::string& key) {
  if (_atlas && image.Width() <= kMaxAtlasSide && image.Height() <= kMaxAtlasSide)
    if (std::optional<UIAtlasSlot> slot = _atlas->Add(image, _firstLayer, _lastLayer))
      return {0, slot->layer, slot->uvRect};
  GlTexture& texture = _ownTextures[key];
  texture.Upload(image);
  return {texture.Id(), -1, {0.0f, 1.0f, 1.0f, -1.0f}};
}

std::string SpriteBook::ResourcePath(std::string_view name) { return "art/sprites/" + std::string(name) + ".png"; }
std::string SpriteBook::BorderPath(std::string_view name) { return "art/sprites/" + std::string(name) + ".slice"; }

std::optional<glm::vec4> SpriteBook::ParseBorder(std::string_view text) {
  std::istringstream in{std::string(text)};
  glm::vec4 border;
  for (int i = 0; i < 4; ++i)
    if (!(in >> border[i]) || border[i] < 0.0f) return std::nullopt;
  std::string rest;
  if (in >> rest) return std::nullopt;
  return border;
}

glm::vec4 SpriteBook::DefaultBorder(glm::vec2 size) { return glm::vec4(0.25f * std::min(size.x, size.y)); }

std::optional<glm::vec2> SpriteBook::PixelSize(const Resources& resources, std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes;
  if (name.starts_with(kFilePrefix)) bytes = ReadFile(std::filesystem::path(name.substr(kFilePrefix.size())));
  else bytes = resources.LoadBytes(ResourcePath(name));
  if (!bytes) return std::nullopt;
  return HeaderSize(*bytes);
}

const SpriteBook::Sprite& SpriteBook::White() {
  if (!_whiteReady) {
    // Sampled at its middle only, so filtering never sees its padding or neighbours.
    UITextureRef ref = Place(RgbaImage(4, 4, {255, 255, 255, 255}), " white");
    ref.uvRect = {ref.uvRect.x + ref.uvRect.z * 0.5f, ref.uvRect.y + ref.uvRect.w * 0.5f, 0.0f, 0.0f};
    _whiteSprite = {ref, {4.0f, 4.0f}, glm::vec4(0.0f), false, false};
    _whiteReady = true;
  }
  return _whiteSprite;
}

const SpriteBook::Sprite& SpriteBook::Fallback() {
  if (!_fallbackReady) {
    const UITextureRef ref = Place(RgbaImage::RoundedRect(kFallbackSize, kFallbackSize, kFallbackRadius), " fallback");
    _fallbackSprite = {ref, glm::vec2(static_cast<float>(kFallbackSize)), glm::vec4(kFallbackRadius), true, false};
    _fallbackReady = true;
  }
  return _fallbackSprite;
}

const SpriteBook::Sprite& SpriteBook::Get(std::string_view name, uint64_t frame) {
  if (name.empty()) return White();
  if (name.starts_with(kFilePrefix)) return LoadFile(name, frame);
  if (auto it = _sprites.find(name); it != _sprites.end()) return it->second;
  return LoadResource(name);
}

const SpriteBook::Sprite& SpriteBook::LoadResource(std::string_view name) {
  const std::string path = ResourcePath(name);
  Sprite sprite;
  std::optional<RgbaImage> image;
  if (std::optional<std::vector<uint8_t>> bytes = _resources.LoadBytes(path)) {
    image = RgbaImage::Decode(*bytes);
    if (!image) Log::Warning("[UI] sprite " + path + " does not decode; drawing a rounded stand-in");
  } else {
    Log::Warning("[UI] sprite " + std::string(name) + " is missing (" + path + "); drawing a rounded stand-in");
  }
  if (!image) {
    sprite = Fallback();
  } else {
    const glm::vec2 size(static_cast<float>(image->Width()), static_cast<float>(image->Height()));
    sprite = {Place(*image, std::string(name)), size, DefaultBorder(size), false, false};
    if (std::optional<std::string> text = _resources.LoadText(BorderPath(name))) {
      if (std::optional<glm::vec4> parsed = ParseBorder(*text)) {
        sprite.border = *parsed;
        sprite.sliced = true;
      } else {
        Log::Warning("[UI] sprite border " + BorderPath(name) + " is not \"left bottom right top\"; ignored");
      }
    }
  }
  return _sprites.emplace(std::string(name), sprite).first->second;
}

const SpriteBook::Sprite& SpriteBook::LoadFile(std::string_view name, uint64_t frame) {
  auto it = _files.find(name);
  if (it == _files.end()) it = _files.emplace(std::string(name), FileSprite{}).first;
  FileSprite& file = it->second;
  // A picture the game rewrites (the snapshot) is checked a few times a second, not per draw.
  if (file.checked && frame >= file.checkedFrame && frame < file.checkedFrame + 15)
    return file.ok ? file.sprite : Fallback();
  file.checked = true;
  file.checkedFrame = frame;
  const std::filesystem::path path(name.substr(kFilePrefix.size()));
  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(path, ec);
  if (ec) {
    // Not written yet: the stand-in shows until it appears.
    file.ok = false;
    return Fallback();
  }
  if (stamp == file.stamp && (file.ok || file.failed)) return file.ok ? file.sprite : Fallback();
  file.stamp = stamp;
  std::optional<RgbaImage> image;
  if (std::optional<std::vector<uint8_t>> bytes = ReadFile(path)) image = RgbaImage::Decode(*bytes);
  if (!image) {
    Log::Warning("[UI] picture " + path.string() + " does not decode");
    file.ok = false;
    file.failed = true;
    return Fallback();
  }
  file.texture.Upload(*image);
  const glm::vec2 size(static_cast<float>(image->Width()), static_cast<float>(image->Height()));
  file.sprite = {{file.texture.Id(), -1, {0.0f, 1.0f, 1.0f, -1.0f}}, size, DefaultBorder(size), false, false};
  file.ok = true;
  file.failed = false;
  return file.sprite;
}

void SpriteBook::Clear() {
  _sprites.clear();
  _files.clear();
  _ownTextures.clear();
  _whiteReady = _fallbackReady = false;
  if (_atlas) _atlas->Reset(_firstLayer, _lastLayer);
}

}  // namespace orbix

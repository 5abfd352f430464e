#include "platform/desktop/gl/TextureCache.h"

#include <optional>
#include <vector>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace orbix {

TextureCache::TextureCache(const Resources& resources, GlTextureOptions options)
    : _resources(resources), _options(options), _fallback(RgbaImage::RoundedRect(64, 64, 16.0f)) {}

const TextureCache::Entry& TextureCache::Get(std::string_view path) {
  if (auto it = _entries.find(path); it != _entries.end()) return it->second;
  Entry entry;
  if (std::optional<std::vector<uint8_t>> bytes = _resources.LoadBytes(path)) {
    if (std::optional<RgbaImage> image = RgbaImage::Decode(*bytes)) {
      entry.texture.Upload(*image, _options);
    } else {
      Log::Warning("[GL] texture " + std::string(path) + " does not decode; drawing a stand-in");
    }
  } else {
    Log::Warning("[GL] texture " + std::string(path) + " is missing; drawing a stand-in");
  }
  if (!entry.texture.Valid()) {
    entry.fallback = true;
    entry.texture.Upload(_fallback, _options);
  }
  return _entries.emplace(std::string(path), std::move(entry)).first->second;
}

const TextureCache::Entry* TextureCache::Find(std::string_view path) const {
  auto it = _entries.find(path);
  return it == _entries.end() ? nullptr : &it->second;
}

}  // namespace orbix

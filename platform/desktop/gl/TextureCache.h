#pragma once
// TextureCache: textures by resource path ("art/sprites/btn_green.png"), loaded on first
// use and kept until Clear.
//
// A missing or undecodable file gets the fallback image instead (by default a white
// rounded rectangle that the drawer tints) and one log line, once per path, so missing art
// shows as a clean shape instead of nothing and the log is not flooded each frame.
// Entries are stable in memory until Clear. Needs a current GL context; Clear (or the
// destructor) must run before the context goes.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/desktop/gl/GlTexture.h"
#include "platform/desktop/gl/RgbaImage.h"

namespace orbix {

class Resources;

class TextureCache {
 public:
  struct Entry {
    GlTexture texture;
    bool fallback = false;  // the file was missing or bad
  };

  // `resources` must outlive the cache.
  explicit TextureCache(const Resources& resources, GlTextureOptions options = {});

  // The entry for `path`; never null. Valid until Clear.
  const Entry& Get(std::string_view path);
  // Null when `path` was never requested.
  const Entry* Find(std::string_view path) const;
  // Replaces the stand-in for missing files; affects later loads only.
  void SetFallback(RgbaImage image) { _fallback = std::move(image); }
  size_t Size() const { return _entries.size(); }
  void Clear() { _entries.clear(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  const Resources& _resources;
  GlTextureOptions _options;
  RgbaImage _fallback;
  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> _entries;
};

}  // namespace orbix

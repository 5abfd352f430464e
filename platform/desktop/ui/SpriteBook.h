#pragma once
// SpriteBook: what an Image's sprite name means on the desktop: a texture, its pixel size
// and its nine-slice border.
//
// A name resolves to the resource "art/sprites/<name>.png". The art marks sprites meant to
// stretch with a sidecar "art/sprites/<name>.slice" holding the nine-slice border as
// "left bottom right top" in sprite pixels; without one a sliced image uses a quarter of
// the smaller side. A name of
// the form "file:<absolute path>" is a picture the game wrote at run time (the level
// snapshot); it is reloaded when the file changes. A missing sprite resolves to one
// shared stand-in (a white rounded rectangle the renderer tints and slices) with one log
// line per name, so missing art still shows and still batches. The empty name is the
// plain white sprite of coloured rects. With an atlas, pictures up to kMaxAtlasSide go
// into its sprite layers (and stay for the run); larger ones and run-time pictures get a
// texture of their own. Needs a current GL context except for the static helpers; Clear
// before the context goes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/resources/Resources.h"
#include "platform/desktop/gl/GlTexture.h"
#include "platform/desktop/gl/RgbaImage.h"
#include "platform/desktop/ui/UIAtlas.h"
#include "platform/desktop/ui/UIBatch.h"

namespace orbix {

class SpriteBook {
 public:
  struct Sprite {
    UITextureRef texture;
    glm::vec2 size{1.0f};     // pixels
    glm::vec4 border{0.0f};   // left, bottom, right, top in pixels
    bool fallback = false;    // stand-in for a missing picture
    bool sliced = false;      // the art gave a border: the sprite is meant to stretch
  };
  // The stand-in's corner radius in its own pixels (it is kFallbackSize square).
  static constexpr int kFallbackSize = 64;
  static constexpr float kFallbackRadius = 16.0f;
  static constexpr int kMaxAtlasSide = 512;

  explicit SpriteBook(Resources resources);

  // Sprites loaded from now on go into layers [firstLayer, lastLayer] of `atlas` (null:
  // none). The atlas must outlive the sprites (Clear).
  void SetAtlas(UIAtlas* atlas, int firstLayer, int lastLayer);

  static std::string ResourcePath(std::string_view name);
  static std::string BorderPath(std::string_view name);
  // The border of a sidecar text ("l b r t"), or nullopt when it is not one.
  static std::optional<glm::vec4> ParseBorder(std::string_view text);
  static glm::vec4 DefaultBorder(glm::vec2 size);
  // The picture's pixel size from its header, without decoding or GL; nullopt when there
  // is no such picture. What the Canvas hands to Image::SetNativeSize.
  static std::optional<glm::vec2> PixelSize(const Resources& resources, std::string_view name);

  // Valid until Clear. `frame` paces the change checks of run-time pictures.
  const Sprite& Get(std::string_view name, uint64_t frame = 0);
  const Sprite& White();
  const Sprite& Fallback();
  void Clear();

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct FileSprite {
    GlTexture texture;
    Sprite sprite;
    std::filesystem::file_time_type stamp{};
    uint64_t checkedFrame = 0;
    bool checked = false;
    bool ok = false;      // sprite holds the current picture
    bool failed = false;  // the file at `stamp` does not decode
  };

  const Sprite& LoadResource(std::string_view name);
  const Sprite& LoadFile(std::string_view name, uint64_t frame);
  // In the atlas when it fits, else in a texture of its own kept under `key`.
  UITextureRef Place(const RgbaImage& image, const std::string& key);

  Resources _resources;
  UIAtlas* _atlas = nullptr;
  int _firstLayer = 0;
  int _lastLayer = -1;
  Sprite _whiteSprite;
  Sprite _fallbackSprite;
  bool _whiteReady = false;
  bool _fallbackReady = false;
  std::unordered_map<std::string, Sprite, Hash, std::equal_to<>> _sprites;
  std::unordered_map<std::string, GlTexture, Hash, std::equal_to<>> _ownTextures;
  std::unordered_map<std::string, FileSprite, Hash, std::equal_to<>> _files;
};

}  // namespace orbix

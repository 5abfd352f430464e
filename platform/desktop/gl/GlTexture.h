#pragma once
// GlTexture: one 2D RGBA8 texture object.
//
// Upload replaces the pixels (same size updates in place, a new size reallocates); rows
// go in top to bottom, so texture coordinate v = 0 is the image's top row. Move-only; needs
// a current GL context for every call, including the destructor.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/desktop/gl/RgbaImage.h"

namespace orbix {

struct GlTextureOptions {
  bool linear = true;    // false: nearest (pixel art, lookup tables)
  bool mipmaps = false;  // for textures drawn much smaller than they are (3D faces)
  bool repeat = false;   // false: clamp to edge, which UI sprites need to avoid bleeding
};

class GlTexture {
 public:
  GlTexture() = default;
  ~GlTexture() { Destroy(); }
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;
  GlTexture(GlTexture&& other) noexcept;
  GlTexture& operator=(GlTexture&& other) noexcept;

  // Tightly packed RGBA rows, top row first. False for an empty size or missing pixels.
  bool Upload(int width, int height, const uint8_t* rgba, const GlTextureOptions& options = {});
  bool Upload(const RgbaImage& image, const GlTextureOptions& options = {});
  // Decodes PNG (or any stb_image format) bytes; a failure logs one line naming `name`.
  bool UploadEncoded(std::span<const uint8_t> bytes, std::string_view name, const GlTextureOptions& options = {});
  void Destroy();

  bool Valid() const { return _id != 0; }
  unsigned Id() const { return _id; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  void Bind(int unit = 0) const;

 private:
  // Levels 1.. of the bound texture from level 0's pixels.
  static void UploadMipmaps(int width, int height, const uint8_t* rgba);

  unsigned _id = 0;
  int _width = 0;
  int _height = 0;
  bool _mipmaps = false;
};

}  // namespace orbix

#pragma once
// Texture2D: a decoded picture in memory (RGBA, 8 bits per channel, rows top to bottom).
//
// Shared between every widget that shows it (shared_ptr); Destroy frees the pixels at
// once, so widgets still pointing at it show nothing, as a destroyed engine texture does.
// The placeholder is what decoding gives for data that is not a picture: 8 x 8 and marked,
// so a genuine 8-pixel picture is never mistaken for it. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace orbix {

class Texture2D {
 public:
  Texture2D(int width, int height, std::vector<uint8_t> rgba, bool placeholder = false)
      : _width(width), _height(height), _rgba(std::move(rgba)), _placeholder(placeholder) {}

  static std::shared_ptr<Texture2D> Placeholder();

  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::vector<uint8_t>& Pixels() const { return _rgba; }
  bool IsPlaceholder() const { return _placeholder; }
  // No mip maps and linear colour space: what the picture cache makes.
  bool MipMaps() const { return false; }
  bool Linear() const { return true; }

  void Destroy();
  bool IsDestroyed() const { return _destroyed; }

 private:
  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _rgba;
  bool _placeholder = false;
  bool _destroyed = false;
};

}  // namespace orbix

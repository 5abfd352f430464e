#include "platform/desktop/render/BackgroundPlate.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orbix {
namespace {

glm::u8vec4 Opaque(glm::vec3 channels255) {
  return glm::u8vec4(glm::u8vec3(glm::clamp(glm::round(channels255), 0.0f, 255.0f)), 255);
}

}  // namespace

RgbaImage BackgroundPlate::Cover(const RgbaImage& picture, glm::ivec2 viewport) {
  if (picture.Empty() || viewport.x <= 0 || viewport.y <= 0) return {};
  const glm::vec2 size(static_cast<float>(picture.Width()), static_cast<float>(picture.Height()));
  const glm::vec2 screen(viewport);
  RgbaImage out(viewport.x, viewport.y);
  if (picture.Width() == viewport.x && picture.Height() == viewport.y) {
    // The art is made at the game's window size: every pixel lands on its own centre.
    for (int y = 0; y < viewport.y; ++y)
      for (int x = 0; x < viewport.x; ++x) out.SetPixel(x, y, glm::u8vec4(glm::u8vec3(picture.Pixel(x, y)), 255));
    return out;
  }
  const float screenAspect = screen.x / screen.y;
  const float imageAspect = size.x / size.y;
  glm::vec2 scale(1.0f);
  if (screenAspect > imageAspect)
    scale.y = imageAspect / screenAspect;
  else
    scale.x = screenAspect / imageAspect;
  const glm::vec2 offset = (glm::vec2(1.0f) - scale) * 0.5f;

  // GL picks the level from the texels one pixel spans and blends the two nearest.
  const glm::vec2 span = scale * size / screen;
  const float lod = std::log2(std::max(span.x, span.y));
  std::vector<RgbaImage> levels;
  const RgbaImage* lower = &picture;
  const RgbaImage* upper = nullptr;
  float blend = 0.0f;
  if (lod > 0.0f) {
    const int first = static_cast<int>(std::floor(lod));
    levels.reserve(static_cast<size_t>(first) + 2);
    const RgbaImage* level = &picture;
    for (int i = 0; i <= first && (level->Width() > 1 || level->Height() > 1); ++i) {
      levels.push_back(level->HalfSize());
      level = &levels.back();
    }
    // levels[i] is level i + 1 of the chain.
    const int last = static_cast<int>(levels.size());
    const int at = std::min(first, last);
    lower = at == 0 ? &picture : &levels[static_cast<size_t>(at - 1)];
    upper = at + 1 <= last ? &levels[static_cast<size_t>(at)] : nullptr;
    blend = upper ? lod - static_cast<float>(first) : 0.0f;
  }
  auto sample = [](const RgbaImage& level, glm::vec2 uv) {
    return glm::vec3(level.Sample(uv * glm::vec2(static_cast<float>(level.Width()), static_cast<float>(level.Height()))));
  };
  for (int y = 0; y < viewport.y; ++y)
    for (int x = 0; x < viewport.x; ++x) {
      const glm::vec2 uv = (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) / screen * scale + offset;
      glm::vec3 c = sample(*lower, uv);
      if (upper && blend > 0.0f) c = glm::mix(c, sample(*upper, uv), blend);
      out.SetPixel(x, y, Opaque(c));
    }
  return out;
}

RgbaImage BackgroundPlate::Gradient(glm::ivec2 viewport, glm::vec3 top, glm::vec3 bottom) {
  if (viewport.x <= 0 || viewport.y <= 0) return {};
  RgbaImage out(viewport.x, viewport.y);
  const glm::vec2 screen(viewport);
  for (int y = 0; y < viewport.y; ++y)
    for (int x = 0; x < viewport.x; ++x) {
      // Screen coordinates running up from the bottom-left corner.
      const glm::vec2 p((static_cast<float>(x) + 0.5f) / screen.x, 1.0f - (static_cast<float>(y) + 0.5f) / screen.y);
      const glm::vec3 colour = glm::mix(bottom, top, glm::smoothstep(0.0f, 1.0f, p.y));
      const float vignette = 1.0f - 0.25f * glm::dot(p - 0.5f, p - 0.5f);
      out.SetPixel(x, y, Opaque(colour * vignette * 255.0f));
    }
  return out;
}

}  // namespace orbix

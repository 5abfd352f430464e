#pragma once
// Image: a sprite drawn in the node's rect, tinted, optionally filled only in part.
//
// The sprite is a name the renderer resolves; an empty name draws a plain coloured rect.
// Filled images show fillAmount (0..1) of the sprite, growing from fillOrigin by
// fillMethod (progress bars, ribbons). Sizes of sprites come from the Canvas's lookup.
// Component; main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace orbix {

class Image : public Graphic {
 public:
  enum class Type : uint8_t { Simple, Sliced, Tiled, Filled };
  enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Origins per method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; radial
  // methods name a corner or edge 0..3, as the art tools do.
  static constexpr int kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1;

  const std::string& Sprite() const { return _sprite; }
  void SetSprite(std::string sprite) { _sprite = std::move(sprite); }

  Type ImageType() const { return _type; }
  void SetType(Type type) { _type = type; }
  FillMethod Method() const { return _fillMethod; }
  void SetFillMethod(FillMethod method) { _fillMethod = method; }
  int FillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { _fillOrigin = origin; }
  bool FillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
  float FillAmount() const { return _fillAmount; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

  // Sizes the rect to the sprite's pixel size. Without a known size (no sprite, no canvas
  // lookup, unknown sprite) logs once per call and leaves the rect as it is; answers false.
  bool SetNativeSize();
  // The sprite's pixel size if the canvas knows it.
  std::optional<glm::vec2> SpriteSize() const;

 private:
  std::string _sprite;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  int _fillOrigin = 0;
  bool _fillClockwise = true;
  float _fillAmount = 1.0f;
  bool _preserveAspect = false;
};

}  // namespace orbix

#pragma once
// Text: a line or block of text drawn in the node's rect.
//
// The UI keeps the string and its settings; laying out glyphs is the renderer's job. Rich
// text tags (<color=...>, <b>) are kept in the string and interpreted by the renderer when
// richText is on. Component; main thread only.

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace orbix {

class Text : public Graphic {
 public:
  enum class HorizontalWrap : uint8_t { Wrap, Overflow };
  enum class VerticalWrap : uint8_t { Truncate, Overflow };

  const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }

  // Font by name; empty is the renderer's default font.
  const std::string& Font() const { return _font; }
  void SetFont(std::string font) { _font = std::move(font); }
  int FontSize() const { return _fontSize; }
  void SetFontSize(int size) { _fontSize = size > 0 ? size : 1; }
  TextAnchor Alignment() const { return _alignment; }
  void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
  bool RichText() const { return _richText; }
  void SetRichText(bool rich) { _richText = rich; }
  HorizontalWrap HorizontalOverflow() const { return _horizontal; }
  void SetHorizontalOverflow(HorizontalWrap wrap) { _horizontal = wrap; }
  VerticalWrap VerticalOverflow() const { return _vertical; }
  void SetVerticalOverflow(VerticalWrap wrap) { _vertical = wrap; }
  float LineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float spacing) { _lineSpacing = spacing; }

 private:
  std::string _text;
  std::string _font;
  int _fontSize = 40;
  TextAnchor _alignment = TextAnchor::MiddleCenter;
  bool _richText = true;
  HorizontalWrap _horizontal = HorizontalWrap::Wrap;
  VerticalWrap _vertical = VerticalWrap::Overflow;
  float _lineSpacing = 1.0f;
};

}  // namespace orbix

#pragma once
// TtfTextMetrics: the per-character text metrics backed by the font the window draws with,
// so link and picture positions computed by the game match the drawn glyphs.
//
// Measures through a TextRasterizer: its own (opened by Open) or one the caller owns and keeps
// open for as long as this lives. Until a font opens every measure is zero (the rasterizer
// logs why). Install it with TextCharMetrics::Install and uninstall before it dies.
// Main thread only.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/ui/TextCharMetrics.h"
#include "platform/desktop/ui/TextRasterizer.h"

namespace orbix {

class TtfTextMetrics : public TextCharMetrics {
 public:
  explicit TtfTextMetrics(std::filesystem::path fontFile = TextRasterizer::kDefaultFont);
  explicit TtfTextMetrics(TextRasterizer& shared) : _rasterizer(&shared) {}
  ~TtfTextMetrics() override;
  TtfTextMetrics(const TtfTextMetrics&) = delete;
  TtfTextMetrics& operator=(const TtfTextMetrics&) = delete;

  // Opens the font (a shared rasterizer is opened too when it is not yet). False when it
  // does not open.
  bool Open() { return _rasterizer->Open(); }

  int Advance(char32_t codePoint, int fontSize) override;
  int LineHeight(int fontSize) override { return _rasterizer->LineHeight(fontSize); }
  // The font's own run width, kerning included, as the renderer measures lines.
  int Width(std::string_view utf8, int fontSize) override { return _rasterizer->Width(utf8, fontSize); }

 private:
  std::unique_ptr<TextRasterizer> _owned;
  TextRasterizer* _rasterizer;
};

}  // namespace orbix

#pragma once
// TextRasterizer: measures and draws UI text with SDL_ttf from one font file (by default
// WenQuanYi Micro Hei, which covers Latin and CJK), one opened face per pixel size.
//
// Draws white glyphs with the coverage in alpha, so one texture serves every tint.
// Open it before use; a font that does not open logs once and every call then measures
// zero and draws nothing. Main thread; no GL.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/ui/TextAnchor.h"
#include "platform/desktop/gl/RgbaImage.h"
#include "platform/desktop/ui/TextLayout.h"

struct _TTF_Font;

namespace orbix {

class TextRasterizer : public TextMetrics {
 public:
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

  explicit TextRasterizer(std::filesystem::path fontFile = kDefaultFont) : _fontFile(std::move(fontFile)) {}
  ~TextRasterizer() override { Close(); }
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // Starts SDL_ttf and checks the font opens. False (one log line) otherwise.
  bool Open();
  void Close();
  bool IsOpen() const { return _open; }

  // Bold applies to the measures and draws that follow.
  void SetBold(bool bold) { _bold = bold; }
  int Width(std::string_view utf8, int fontSize) override;
  int LineHeight(int fontSize) override;

  // Draws the laid-out lines of `text` into `out` (replaced, layout.width x layout.height),
  // each line placed by the anchor's column.
  void Render(std::string_view text, const TextLayoutResult& layout, TextAnchor anchor, RgbaImage& out);

 private:
  _TTF_Font* Font(int size);
  // A NUL-terminated copy for SDL_ttf, in a buffer that is reused.
  const char* Terminated(std::string_view text);

  std::filesystem::path _fontFile;
  std::map<int, _TTF_Font*> _fonts;
  std::string _scratch;
  bool _open = false;
  bool _ttfStarted = false;
  bool _bold = false;
};

}  // namespace orbix

#include "platform/desktop/ui/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/ui/TextCharLayout.h"

namespace orbix {

bool TextRasterizer::Open() {
  if (_open) return true;
  if (!_ttfStarted) {
    if (TTF_Init() != 0) {
      Log::Error(std::string("[UI] SDL_ttf does not start: ") + TTF_GetError());
      return false;
    }
    _ttfStarted = true;
  }
  TTF_Font* probe = TTF_OpenFontIndex(_fontFile.c_str(), 32, 0);
  if (!probe) {
    Log::Error("[UI] font " + _fontFile.string() + " does not open: " + TTF_GetError());
    return false;
  }
  _fonts[32] = probe;
  _open = true;
  return true;
}

void TextRasterizer::Close() {
  for (auto& [size, font] : _fonts) TTF_CloseFont(font);
  _fonts.clear();
  _open = false;
  // SDL_ttf counts its starts, so this leaves other users' fonts alone.
  if (_ttfStarted) TTF_Quit();
  _ttfStarted = false;
}

_TTF_Font* TextRasterizer::Font(int size) {
  if (!_open) return nullptr;
  size = std::clamp(size, 1, 512);
  auto it = _fonts.find(size);
  if (it == _fonts.end()) {
    TTF_Font* font = TTF_OpenFontIndex(_fontFile.c_str(), size, 0);
    if (!font) return nullptr;
    it = _fonts.emplace(size, font).first;
  }
  const int style = _bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
  if (TTF_GetFontStyle(it->second) != style) TTF_SetFontStyle(it->second, style);
  return it->second;
}

const char* TextRasterizer::Terminated(std::string_view text) {
  _scratch.assign(text);
  return _scratch.c_str();
}

int TextRasterizer::Width(std::string_view utf8, int fontSize) {
  TTF_Font* font = Font(fontSize);
  if (!font || utf8.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, Terminated(utf8), &w, &h) != 0) return 0;
  return w;
}

int TextRasterizer::LineHeight(int fontSize) {
  TTF_Font* font = Font(fontSize);
  return font ? TTF_FontLineSkip(font) : 0;
}

void TextRasterizer::Render(std::string_view text, const TextLayoutResult& layout, TextAnchor anchor, RgbaImage& out) {
  out = RgbaImage(std::max(layout.width, 0), std::max(layout.height, 0), {255, 255, 255, 0});
  TTF_Font* font = Font(layout.fontSize);
  if (!font || out.Empty()) return;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLayoutLine& line = layout.lines[i];
    if (line.length == 0) continue;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, Terminated(text.substr(line.begin, line.length)), {255, 255, 255, 255});
    if (!surface) continue;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) continue;
    const int x0 = TextCharLayout::LineOffset(anchor, layout.width, line.width);
    const int y0 = static_cast<int>(i) * layout.lineAdvance;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
      const int ty = y0 + y;
      if (ty < 0 || ty >= out.Height()) continue;
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < argb->w; ++x) {
        const int tx = x0 + x;
        if (tx < 0 || tx >= out.Width()) continue;
        const uint8_t alpha = static_cast<uint8_t>(row[x] >> 24);
        if (alpha) out.SetPixel(tx, ty, {255, 255, 255, std::max(alpha, out.Pixel(tx, ty).a)});
      }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
  }
}

}  // namespace orbix

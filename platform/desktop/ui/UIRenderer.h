#pragma once
// UIRenderer: draws the engine's UI tree over the frame with OpenGL 3.3 core.
//
// Each Draw rebuilds the UI layout, walks the UI root (levels in order, then every node
// in sibling order, children over their parent), honours active flags, zero scales,
// CanvasGroup alpha multiplied down the tree and RectMask2D clips, and draws Images
// (simple, sliced, filled, tinted; see SpriteBook for sprite names) and Texts (SDL_ttf,
// wrapped, best-fit, aligned) as batched triangles: one vertex buffer reused every frame.
// Sprites and text strings live in one texture array (UIAtlas), so a frame costs one draw
// call per mask change plus one per picture too large for the atlas. Text strings are
// cached by string, pixel size and layout and dropped a few seconds after they stop
// being drawn; their atlas layer starts over (between frames) when it fills up.
//
// UI world space is the screen size the UIManager was given (screen pixels, y up); Draw
// stretches it over `drawableSize`, so a high-density drawable gets sharper text, not a
// different layout. Draw also hands the Canvas the sprite pixel sizes (SetNativeSize).
// Text::Font is not looked at: the one font covers Latin and CJK. The text child of an
// InputField shows stars for Password and Pin fields and a blinking caret while focused.
//
// GL state: Draw turns depth test and face culling off, blends with straight alpha and
// uses the scissor; it restores those switches before returning. Init, Draw and Shutdown
// need the same current GL context; Shutdown (or the destructor) frees the GL objects and
// must run before the context goes. Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>

#include <glm/glm.hpp>

#include "platform/desktop/ui/TextRasterizer.h"

namespace orbix {

class Resources;
class UIManager;

struct UIRendererOptions {
  std::filesystem::path fontFile = TextRasterizer::kDefaultFont;
  // Text textures unused this many frames are dropped; the budget caps them all.
  uint64_t textIdleFrames = 180;
  size_t textByteBudget = 64u << 20;
  // Side of each of the atlas's four layers (three for sprites, one for text).
  int atlasSize = 2048;
};

struct UIRenderStats {
  size_t drawCalls = 0;
  size_t vertices = 0;
  size_t images = 0;
  size_t texts = 0;
  size_t textTextures = 0;  // cached after the frame
};

class UIRenderer {
 public:
  // `resources` is copied (it is only the folder); sprites load from it.
  explicit UIRenderer(const Resources& resources, UIRendererOptions options = {});
  ~UIRenderer();
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  // Compiles the shader, opens the font. False when the GL side cannot work (one log line);
  // Draw then does nothing. A font that does not open only disables text.
  bool Init();
  void Draw(UIManager& ui, glm::ivec2 drawableSize);
  void Shutdown();

  // What the last Draw did.
  const UIRenderStats& LastFrame() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace orbix

#pragma once
// UIBatch: the frame's UI triangles in screen pixels, grouped into as few draw commands as
// the texture and clip changes allow.
//
// Shapes are added in draw order; a shape that can share the last command's texture and
// scissor extends it instead of starting one. Atlas pictures share any command (the atlas
// is always bound beside the command's own texture), so a UI drawn from the atlas is one
// command per scissor. Begin clears the frame but
// keeps the storage, so a steady UI adds no allocations. No GL: the renderer uploads
// Vertices() once and issues Commands(). Main thread (one batch per renderer).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/ui/UIGeometry.h"

namespace orbix {

struct UIVertex {
  glm::vec2 pos;      // screen pixels, origin lower-left
  glm::vec2 uv;       // texture coordinate
  float layer;        // atlas layer, or -1 for the command's own 2D texture
  glm::u8vec4 color;  // straight alpha
};

// Where a picture's pixels are: an atlas layer, or a whole 2D texture of its own.
struct UITextureRef {
  unsigned texture = 0;  // 2D texture id when layer < 0
  int layer = -1;
  // Texture coordinate of the picture's lower-left corner and its extent (see UIAtlasSlot);
  // the default is a whole texture stored top row first.
  glm::vec4 uvRect{0.0f, 1.0f, 1.0f, -1.0f};
};

struct UIScissor {
  bool enabled = false;
  glm::ivec4 box{0};  // x, y, width, height in drawable pixels
  friend bool operator==(const UIScissor& a, const UIScissor& b) {
    return a.enabled == b.enabled && (!a.enabled || a.box == b.box);
  }
};

struct UIDrawCommand {
  unsigned texture = 0;  // 2D texture; 0 while only atlas pictures are in it
  UIScissor scissor;
  uint32_t first = 0;  // first vertex
  uint32_t count = 0;  // vertices (a multiple of 3)
};

class UIBatch {
 public:
  void Begin();
  // Appends `shape` (local space, from index `first`) transformed by `toScreen`, its uvs
  // mapped into the picture's place.
  void Add(const std::vector<UIShapeVertex>& shape, size_t first, const glm::mat4& toScreen, glm::u8vec4 color,
           const UITextureRef& texture, const UIScissor& scissor);

  const std::vector<UIVertex>& Vertices() const { return _vertices; }
  const std::vector<UIDrawCommand>& Commands() const { return _commands; }

 private:
  std::vector<UIVertex> _vertices;
  std::vector<UIDrawCommand> _commands;
};

}  // namespace orbix

#pragma once
// UIAtlas: one GL texture array whose layers hold many small pictures (sprites, text
// strings), so that a whole UI frame samples one texture and draws in very few calls.
//
// Layers are grouped into pools by the caller (sprites keep theirs for the whole run; text
// resets its pool when full). Each picture is stored with a border of copies of its edge
// pixels, so linear filtering at its edge never reads a neighbour. Needs a current GL
// context for Create, Add and Destroy; Pad and UvRect are pure.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/gl/RgbaImage.h"
#include "platform/desktop/ui/ShelfPacker.h"

namespace orbix {

struct UIAtlasSlot {
  int layer = 0;
  // Texture coordinate of the picture's lower-left corner and its extent; the height is
  // negative because layers are stored top row first.
  glm::vec4 uvRect{0.0f};
};

class UIAtlas {
 public:
  static constexpr int kPadding = 2;

  UIAtlas() = default;
  ~UIAtlas() { Destroy(); }
  UIAtlas(const UIAtlas&) = delete;
  UIAtlas& operator=(const UIAtlas&) = delete;

  // `size` x `size` layers, all allocated now. False when GL refuses.
  bool Create(int size, int layers);
  void Destroy();
  bool Valid() const { return _id != 0; }
  unsigned Id() const { return _id; }
  int Size() const { return _size; }
  int Layers() const { return static_cast<int>(_packers.size()); }

  // Places `image` in the first layer of [firstLayer, lastLayer] with room; nullopt when
  // none has (or the atlas is not created).
  std::optional<UIAtlasSlot> Add(const RgbaImage& image, int firstLayer, int lastLayer);
  // Forgets every placement in the layers (their pixels stay until overwritten).
  void Reset(int firstLayer, int lastLayer);

  // `image` with `pad` pixels of its edge copied outwards on every side.
  static RgbaImage Pad(const RgbaImage& image, int pad);
  // Slot coordinates of a picture whose top-left pixel is at `at` in a layer of `size`.
  static glm::vec4 UvRect(glm::ivec2 at, glm::ivec2 pictureSize, int size);

 private:
  unsigned _id = 0;
  int _size = 0;
  std::vector<ShelfPacker> _packers;
  RgbaImage _scratch;
};

}  // namespace orbix

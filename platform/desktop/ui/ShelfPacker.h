#pragma once
// ShelfPacker: places rectangles in a fixed area row by row ("shelves"), for atlas pages.
//
// A rectangle goes on the first shelf tall enough and not much taller (so small sprites
// do not waste tall rows), else on a new shelf below. Nothing is ever freed one by one:
// Reset empties the whole area. Plain value; any thread.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace orbix {

class ShelfPacker {
 public:
  ShelfPacker(int width, int height) : _width(width), _height(height) {}

  // Top-left corner (y down from the area's top) of a free `size` rect; nullopt when full.
  std::optional<glm::ivec2> Insert(glm::ivec2 size);
  void Reset();

  int Width() const { return _width; }
  int Height() const { return _height; }
  // Pixels handed out so far.
  long long Used() const { return _used; }

 private:
  struct Shelf {
    int y;
    int height;
    int x;  // next free column
  };
  int _width;
  int _height;
  int _nextY = 0;
  long long _used = 0;
  std::vector<Shelf> _shelves;
};

}  // namespace orbix

#include "platform/desktop/ui/ShelfPacker.h"

namespace orbix {

std::optional<glm::ivec2> ShelfPacker::Insert(glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0 || size.x > _width || size.y > _height) return std::nullopt;
  for (Shelf& shelf : _shelves) {
    // Up to a third taller than needed is fine; more would waste the row.
    const bool fits = shelf.height >= size.y && shelf.height * 3 <= size.y * 4 + 3 && shelf.x + size.x <= _width;
    if (fits) {
      const glm::ivec2 at{shelf.x, shelf.y};
      shelf.x += size.x;
      _used += static_cast<long long>(size.x) * size.y;
      return at;
    }
  }
  if (_nextY + size.y > _height) {
    // No room for a new row: any existing row tall enough will do, however wasteful.
    for (Shelf& shelf : _shelves) {
      if (shelf.height >= size.y && shelf.x + size.x <= _width) {
        const glm::ivec2 at{shelf.x, shelf.y};
        shelf.x += size.x;
        _used += static_cast<long long>(size.x) * size.y;
        return at;
      }
    }
    return std::nullopt;
  }
  _shelves.push_back({_nextY, size.y, size.x});
  const glm::ivec2 at{0, _nextY};
  _nextY += size.y;
  _used += static_cast<long long>(size.x) * size.y;
  return at;
}

void ShelfPacker::Reset() {
  _shelves.clear();
  _nextY = 0;
  _used = 0;
}

}  // namespace orbix

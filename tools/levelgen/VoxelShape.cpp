#include "tools/levelgen/VoxelShape.h"

#include <glm/common.hpp>

namespace orbix::levelgen {

void VoxelShape::Add(glm::ivec3 cell) {
  if (_set.insert(Pack(cell)).second) _cells.push_back(cell);
}

void VoxelShape::Merge(const VoxelShape& other, glm::ivec3 offset) {
  for (const glm::ivec3& c : other._cells) Add(c + offset);
}

glm::ivec3 VoxelShape::Min() const {
  if (_cells.empty()) return glm::ivec3(0);
  glm::ivec3 m = _cells.front();
  for (const glm::ivec3& c : _cells) m = glm::min(m, c);
  return m;
}

glm::ivec3 VoxelShape::Max() const {
  if (_cells.empty()) return glm::ivec3(0);
  glm::ivec3 m = _cells.front();
  for (const glm::ivec3& c : _cells) m = glm::max(m, c);
  return m;
}

void VoxelShape::Normalize() {
  glm::ivec3 lo = Min();
  VoxelShape moved;
  moved._cells.reserve(_cells.size());
  moved._set.reserve(_cells.size());
  for (const glm::ivec3& c : _cells) moved.Add(c - lo);
  *this = std::move(moved);
}

}  // namespace orbix::levelgen

#pragma once
// VoxelShape: a set of integer lattice cells, the raw form of a level before its cubes get
// arrows. Cells keep the order in which they were first added (so generation stays
// deterministic); adding a cell twice keeps one. Value type.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

namespace orbix::levelgen {

class VoxelShape {
 public:
  void Add(glm::ivec3 cell);
  void Add(int x, int y, int z) { Add(glm::ivec3(x, y, z)); }
  // Every cell of `other`, moved by `offset`.
  void Merge(const VoxelShape& other, glm::ivec3 offset = glm::ivec3(0));
  bool Contains(glm::ivec3 cell) const { return _set.count(Pack(cell)) != 0; }

  size_t Count() const { return _cells.size(); }
  bool IsEmpty() const { return _cells.empty(); }
  const std::vector<glm::ivec3>& Cells() const { return _cells; }
  // Smallest and largest coordinates per axis; zero for an empty shape.
  glm::ivec3 Min() const;
  glm::ivec3 Max() const;
  // Cells per axis of the bounding box (Max - Min + 1).
  glm::ivec3 Extent() const { return IsEmpty() ? glm::ivec3(0) : Max() - Min() + glm::ivec3(1); }
  // Moves the shape so that Min() is (0, 0, 0).
  void Normalize();

 private:
  static uint64_t Pack(glm::ivec3 c) {
    return (uint64_t(uint32_t(c.x) & 0x1FFFFF) << 42) | (uint64_t(uint32_t(c.y) & 0x1FFFFF) << 21) |
           uint64_t(uint32_t(c.z) & 0x1FFFFF);
  }

  std::vector<glm::ivec3> _cells;
  std::unordered_set<uint64_t> _set;
};

}  // namespace orbix::levelgen

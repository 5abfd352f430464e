#pragma once
// GridLayoutGroup: places the active children in cells of one size, row by row (or column
// by column), from a start corner. The constraint fixes the number of columns or rows;
// Flexible fits as many columns and rows as the rect holds. Every child is anchored to
// the group's upper-left corner and sized to the cell.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/ui/LayoutGroup.h"

namespace orbix {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner : uint8_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis : uint8_t { Horizontal = 0, Vertical = 1 };
  enum class Constraint : uint8_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  glm::vec2 CellSize() const { return _cellSize; }
  void SetCellSize(glm::vec2 size) { _cellSize = size; }
  glm::vec2 Spacing() const { return _spacing; }
  void SetSpacing(glm::vec2 spacing) { _spacing = spacing; }
  Corner StartCorner() const { return _startCorner; }
  void SetStartCorner(Corner corner) { _startCorner = corner; }
  Axis StartAxis() const { return _startAxis; }
  void SetStartAxis(Axis axis) { _startAxis = axis; }
  Constraint GetConstraint() const { return _constraint; }
  void SetConstraint(Constraint constraint) { _constraint = constraint; }
  int ConstraintCount() const { return _constraintCount; }
  // At least 1.
  void SetConstraintCount(int count) { _constraintCount = count < 1 ? 1 : count; }

  void SetLayout() override;
  float PreferredSize(int axis) const override;

 private:
  glm::vec2 _cellSize{100.0f};
  glm::vec2 _spacing{0.0f};
  Corner _startCorner = Corner::UpperLeft;
  Axis _startAxis = Axis::Horizontal;
  Constraint _constraint = Constraint::Flexible;
  int _constraintCount = 2;
};

}  // namespace orbix

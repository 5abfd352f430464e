/*
 * SetLayout picks column and row counts from the constraint, shrinks them to the cells in use,
 * aligns that block and turns each child's index into a cell. PreferredSize works out its own
 * counts, so a fitter can size the rect before the children are placed. A flexible height reads
 * the current width, so the width must be settled before axis 1 is asked for.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace orbix {
namespace {
// Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
}  // namespace

void GridLayoutGroup::SetLayout() {
  const auto& children = RectChildren();
  const int count = static_cast<int>(children.size());
  if (count == 0) return;
  const glm::vec2 size = Size();
  const RectOffset& pad = Padding();

  int cellsX = 1, cellsY = 1;
  if (_constraint == Constraint::FixedColumnCount) {
    cellsX = _constraintCount;
    if (count > cellsX) cellsY = CeilDiv(count, cellsX);
  } else if (_constraint == Constraint::FixedRowCount) {
    cellsY = _constraintCount;
    if (count > cellsY) cellsX = CeilDiv(count, cellsY);
  } else {
    // The small epsilon keeps a rect that fits n cells exactly from losing one to rounding.
    const auto fit = [](float length, float padding, float cell, float spacing) {
      if (cell + spacing <= 0.0f) return INT_MAX;
      // n cells have n - 1 gaps, so adding one spacing to the length makes each cell cost cell +
      // spacing. Length 320, no padding, cell 100, spacing 10: 330 / 110 = 3. A rect too small for
      // one cell still gets 1.
      return std::max(1, static_cast<int>(std::floor((length - padding + spacing + 0.001f) / (cell + spacing))));
    };
    cellsX = fit(size.x, pad.Horizontal(), _cellSize.x, _spacing.x);
    cellsY = fit(size.y, pad.Vertical(), _cellSize.y, _spacing.y);
  }

  // The remainder selects the right side and the quotient the bottom: LowerLeft = 2 gives cornerX
  // 0 and cornerY 1.
  const int cornerX = static_cast<int>(_startCorner) % 2;
  const int cornerY = static_cast<int>(_startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (_startAxis == Axis::Horizontal) {
    perMainAxis = cellsX;
    // Alignment uses occupied cells only: 2 children where 5 columns fit give actualX 2, so the
    // pair is centred, not a row of 5.
    actualX = std::clamp(cellsX, 1, count);
    actualY = std::clamp(cellsY, 1, CeilDiv(count, perMainAxis));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, count);
    actualX = std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
  }

  const glm::vec2 required(actualX * _cellSize.x + (actualX - 1) * _spacing.x,
                           actualY * _cellSize.y + (actualY - 1) * _spacing.y);
  const glm::vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    int x, y;
    if (_startAxis == Axis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirrors inside the occupied block: with actualX 3, column 0 becomes 2.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(*children[i], 0, start.x + (_cellSize.x + _spacing.x) * x, _cellSize.x);
    SetChildAlongAxis(*children[i], 1, start.y + (_cellSize.y + _spacing.y) * y, _cellSize.y);
  }
}

float GridLayoutGroup::PreferredSize(int axis) const {
  const int count = static_cast<int>(RectChildren().size());
  const RectOffset& pad = Padding();
  if (axis == 0) {
    // A flexible width cannot depend on itself, so it aims at a square: 7 children give ceil(2.65)
    // = 3 columns.
    int columns;
    if (_constraint == Constraint::FixedColumnCount)
      columns = _constraintCount;
    else if (_constraint == Constraint::FixedRowCount)
      columns = CeilDiv(count, _constraintCount);
    else
      columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    // Each column brought one spacing; the trailing one comes off.
    return pad.Horizontal() + (_cellSize.x + _spacing.x) * columns - _spacing.x;
  }
  int rows;
  if (_constraint == Constraint::FixedColumnCount) {
    rows = CeilDiv(count, _constraintCount);
  } else if (_constraint == Constraint::FixedRowCount) {
    rows = _constraintCount;
  } else {
    // Repeats SetLayout's column fit on the current width.
    const float step = _cellSize.x + _spacing.x;
    const int columns =
        step <= 0.0f ? std::max(count, 1)
                     : std::max(1, static_cast<int>(std::floor((Size().x - pad.Horizontal() + _spacing.x + 0.001f) / step)));
    rows = CeilDiv(count, columns);
  }
  return pad.Vertical() + (_cellSize.y + _spacing.y) * rows - _spacing.y;
}

}  // namespace orbix

/*
 * Places children along the main axis with a running position and treats the cross axis child by
 * child. SetLayout sums the lengths first, because aligning the run needs its total, then walks
 * the same list again to place each child. PreferredSize sums on the main axis and takes the
 * largest child on the cross axis.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace orbix {

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  const auto& children = RectChildren();
  if (children.empty()) return;
  const int main = _vertical ? 1 : 0;
  const int cross = 1 - main;
  const glm::vec2 size = Size();
  const float innerCross = size[cross] - (cross == 0 ? Padding().Horizontal() : Padding().Vertical());

  float run = 0.0f;
  for (const RectTransform* child : children) run += child->Rect().size[main];
  // The early return above keeps the unsigned size() - 1 from wrapping.
  run += _spacing * static_cast<float>(children.size() - 1);

  // Children of 50 and 30 with spacing 10 make a run of 90 and start at pos and pos + 60.
  float pos = StartOffset(main, run);
  for (RectTransform* child : children) {
    const glm::vec2 own = child->Rect().size;
    const float crossSize = Controls(cross) ? innerCross : own[cross];
    SetChildAlongAxis(*child, main, pos, own[main]);
    SetChildAlongAxis(*child, cross, StartOffset(cross, crossSize), crossSize);
    pos += own[main] + _spacing;
  }
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
  const auto& children = RectChildren();
  const int main = _vertical ? 1 : 0;
  const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
  float total = 0.0f;
  for (const RectTransform* child : children) {
    const float length = child->Rect().size[axis];
    total = axis == main ? total + length : std::max(total, length);
  }
  if (axis == main && !children.empty()) total += _spacing * static_cast<float>(children.size() - 1);
  return padding + total;
}

}  // namespace orbix

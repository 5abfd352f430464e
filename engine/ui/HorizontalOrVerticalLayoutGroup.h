#pragma once
// HorizontalOrVerticalLayoutGroup: places the active children in one row or one column,
// each keeping its own length on the main axis, `spacing` apart, the run aligned by
// childAlignment. On the cross axis a child keeps its size and is aligned, or, with
// childControl on that axis, is stretched to the padded inner size. Rows run left to
// right, columns top to bottom. HorizontalLayoutGroup and VerticalLayoutGroup fix the axis.

#include "engine/ui/LayoutGroup.h"

namespace orbix {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return _spacing; }
  void SetSpacing(float spacing) { _spacing = spacing; }
  bool ChildControlWidth() const { return _controlWidth; }
  void SetChildControlWidth(bool control) { _controlWidth = control; }
  bool ChildControlHeight() const { return _controlHeight; }
  void SetChildControlHeight(bool control) { _controlHeight = control; }

  void SetLayout() override;
  float PreferredSize(int axis) const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

 private:
  bool Controls(int axis) const { return axis == 0 ? _controlWidth : _controlHeight; }

  bool _vertical;
  float _spacing = 0.0f;
  bool _controlWidth = false;
  bool _controlHeight = false;
};

}  // namespace orbix

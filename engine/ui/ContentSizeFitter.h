#pragma once
// ContentSizeFitter: sizes its node to the preferred size of the LayoutGroup on the same
// node, per axis (a scroll view's content that grows with its cells). Applied by
// LayoutRebuilder before the groups place their children; without a group it does nothing.

#include <cstdint>

#include "engine/scene/Component.h"

namespace orbix {

class ContentSizeFitter : public Component {
 public:
  enum class FitMode : uint8_t { Unconstrained, PreferredSize };

  FitMode HorizontalFit() const { return _horizontal; }
  void SetHorizontalFit(FitMode mode) { _horizontal = mode; }
  FitMode VerticalFit() const { return _vertical; }
  void SetVerticalFit(FitMode mode) { _vertical = mode; }

  void SetLayout();

 private:
  FitMode _horizontal = FitMode::Unconstrained;
  FitMode _vertical = FitMode::Unconstrained;
};

}  // namespace orbix

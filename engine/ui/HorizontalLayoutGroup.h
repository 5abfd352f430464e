#pragma once
// HorizontalLayoutGroup: children in one row, left to right.

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace orbix {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace orbix

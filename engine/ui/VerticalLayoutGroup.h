#pragma once
// VerticalLayoutGroup: children in one column, top to bottom.

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace orbix {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace orbix

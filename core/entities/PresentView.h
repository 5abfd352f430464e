#pragma once
// PresentView: the board holder. One per controller; its children are the objects on the
// board, so turning the holder's parent turns the whole block. `depth` is the shell index
// the endless mode gives its holders.

#include "engine/scene/Component.h"

namespace orbix {

class PresentView : public Component {
 public:
  int depth = 0;
};

}  // namespace orbix

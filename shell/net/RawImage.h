#pragma once
// RawImage: a UI widget that shows a Texture2D as it is (no sprite atlas). The picture
// service fills it; a widget that shows another texture, or none, is no longer a user of
// the old one. Component; main thread only.

#include <memory>

#include "engine/scene/Component.h"
#include "shell/net/Texture2D.h"

namespace orbix {

class RawImage : public Component {
 public:
  std::shared_ptr<Texture2D> texture;
};

}  // namespace orbix

#pragma once
// Animation: the clip a board object's model plays, by name ("GiftIdle", "GiftOpen").
// The clips themselves are art the renderer owns; the game only says which one runs.

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace orbix {

class Animation : public Component {
 public:
  void Play(std::string_view clip) { _clip = clip; }
  // Empty before the first Play.
  const std::string& CurrentClip() const { return _clip; }

 private:
  std::string _clip;
};

}  // namespace orbix

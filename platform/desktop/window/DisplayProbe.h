#pragma once
// DisplayProbe: whether this process can open a window at all, asked before anything else
// touches SDL's video side, so `orbix play` can say why it cannot start instead of failing
// somewhere inside the renderer.

#include <string>

namespace orbix {

struct DisplayProbeResult {
  bool available = false;
  // Why not, in one line a player understands; empty when available.
  std::string reason;
};

class DisplayProbe {
 public:
  // Initialises and shuts down SDL's video subsystem once.
  static DisplayProbeResult Probe();
};

}  // namespace orbix

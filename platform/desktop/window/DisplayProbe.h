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

  // The probe for a window about to open: an available display stays initialised until
  // the hold ends, so the window does not start SDL's video side a second time (on X the
  // second start costs more than the first). Windows opened meanwhile add their own
  // reference and drop it when they close.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    const DisplayProbeResult& Result() const { return _result; }

   private:
    DisplayProbeResult _result;
  };

 private:
  // Leaves the subsystem initialised when the display is available.
  static DisplayProbeResult Start();
};

}  // namespace orbix

#include "platform/desktop/window/DisplayProbe.h"

#include <SDL.h>

#include <cstdlib>

namespace orbix {

DisplayProbeResult DisplayProbe::Start() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool explicitDriver = driver && *driver;
  if (!explicitDriver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    return {false, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"};
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {false, std::string("no display: ") + SDL_GetError()};
  return {true, {}};
}

DisplayProbeResult DisplayProbe::Probe() {
  DisplayProbeResult result = Start();
  if (result.available) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return result;
}

DisplayProbe::Hold::Hold() : _result(Start()) {}

DisplayProbe::Hold::~Hold() {
  if (_result.available) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace orbix

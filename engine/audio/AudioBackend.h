#pragma once
// AudioBackend: where AudioKit's sounds and music actually play. The desktop front-end
// plugs in its mixer; headless runs have none and AudioKit only records. Names are the
// lower-case sound resource names ("click", "tap_3"); a backend that cannot find one logs
// and stays silent. Called on the main thread only.

#include <string_view>

namespace orbix {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void PlaySound(std::string_view name) = 0;
  virtual void PlayMusic(std::string_view name, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual void PauseMusic() {}
  virtual void ResumeMusic() {}
};

}  // namespace orbix

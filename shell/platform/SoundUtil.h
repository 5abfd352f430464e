#pragma once
// SoundUtil: sounds, music and vibration as the player's switches allow: SoundOn gates
// sounds, MusicOn music, VibrateOn vibration (the status keys). Plays through the engine's
// audio kit. Main thread only.

#include <string_view>

namespace orbix {

class SoundUtil {
 public:
  static void PlaySound(std::string_view soundKey);
  // Loops.
  static void PlayMusic(std::string_view soundKey);
  static void StopMisic();
  static void PauseMusic();
  static void ResumeMusic();
  // Always 50 ms whatever is asked: every caller wants the same short buzz.
  static void Vibrate(int time);
};

}  // namespace orbix

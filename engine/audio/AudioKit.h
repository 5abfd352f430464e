#pragma once
// AudioKit: the UI framework's audio kit: one-shot sounds and one music track by name.
//
// The sound and music switches are the kit's own (the game's settings drive them); a
// switched-off sound is not played nor recorded. Music requested while music is off is
// remembered and starts when it is switched on again. Every played sound name goes into
// a small ring of recent names that tests and the automation driver read; TotalSounds
// counts all of them. Without a backend nothing is heard and everything is still recorded.
// Main thread only; a steady frame does not allocate here (ring slots keep their strings).

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace orbix {

class AudioKit {
 public:
  static constexpr size_t kRecentCapacity = 32;

  AudioKit();
  ~AudioKit();
  AudioKit(const AudioKit&) = delete;
  AudioKit& operator=(const AudioKit&) = delete;

  // Null removes the backend. A music track that is playing moves over to the new one.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend* Backend() const { return _backend.get(); }

  void PlaySound(std::string_view name);
  void PlayMusic(std::string_view name, bool loop = true);
  void StopMusic();
  void PauseMusic();
  void ResumeMusic();

  bool SoundEnabled() const { return _soundEnabled; }
  void SetSoundEnabled(bool enabled) { _soundEnabled = enabled; }
  bool MusicEnabled() const { return _musicEnabled; }
  // Off stops the music at once; on starts the remembered track again.
  void SetMusicEnabled(bool enabled);

  // The requested track ("" when none), and whether it is audible now.
  const std::string& CurrentMusic() const { return _music; }
  bool MusicPlaying() const { return !_music.empty() && _musicEnabled && !_musicPaused; }
  bool MusicPaused() const { return _musicPaused; }

  // Oldest first, at most kRecentCapacity names.
  std::vector<std::string> RecentSounds() const;
  // Empty when nothing was played yet.
  std::string_view LastSound() const;
  size_t TotalSounds() const { return _totalSounds; }
  void ClearRecent();

 private:
  void StartMusic();

  std::unique_ptr<AudioBackend> _backend;
  bool _soundEnabled = true;
  bool _musicEnabled = true;
  std::string _music;
  bool _musicLoop = true;
  bool _musicPaused = false;
  std::array<std::string, kRecentCapacity> _recent;
  size_t _recentNext = 0;   // ring slot the next name goes to
  size_t _recentCount = 0;  // names held, up to the capacity
  size_t _totalSounds = 0;
};

}  // namespace orbix

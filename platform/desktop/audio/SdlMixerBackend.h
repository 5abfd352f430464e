#pragma once
// SdlMixerBackend: the AudioKit's backend on the desktop, on SDL2_mixer.
//
// Sound effects are "sounds/<name>.wav" in the resource folder, loaded on first use and
// kept for the backend's life; a name without a file is logged once and stays silent.
// Music is one stream at a time, from "music/<name>.ogg", "music/<name>.wav" or
// "sounds/<name>.wav". The game's sound and music switches live in AudioKit (a switched
// off sound never reaches here; music off arrives as StopMusic); volume and mute here are
// the desktop's own (a quiet window, a test). Without an audio device (no sound card, CI)
// the constructor logs one line and every call is a silent no-op. Owns the SDL audio
// subsystem and the mixer device while it lives: create one at a time, main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/resources/Resources.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace orbix {

class SdlMixerBackend final : public AudioBackend {
 public:
  explicit SdlMixerBackend(Resources resources);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  // False when the device could not open: everything stays silent.
  bool Open() const { return _open; }

  void PlaySound(std::string_view name) override;
  void PlayMusic(std::string_view name, bool loop) override;
  void StopMusic() override;
  void PauseMusic() override;
  void ResumeMusic() override;

  // 0..1, clamped. Mute silences both without forgetting the volumes.
  void SetSoundVolume(float volume);
  void SetMusicVolume(float volume);
  void SetMuted(bool muted);
  float SoundVolume() const { return _soundVolume; }
  float MusicVolume() const { return _musicVolume; }
  bool Muted() const { return _muted; }
  // The mixer's own levels (0..128) as set on the device, for checks.
  int MixerSoundLevel() const;
  int MixerMusicLevel() const;

  // Sounds loaded and cached (missing names not counted).
  size_t CachedSounds() const;
  // Sounds handed to a mixer channel since the start.
  size_t SoundsStarted() const { return _soundsStarted; }
  // The track playing now ("" when none, or while paused).
  const std::string& CurrentMusic() const { return _musicName; }
  bool MusicActive() const;

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  Mix_Chunk* Chunk(std::string_view name);
  void ApplyVolumes();
  void FreeMusic();

  Resources _resources;
  bool _open = false;
  bool _muted = false;
  bool _musicPaused = false;
  float _soundVolume = 1.0f;
  float _musicVolume = 1.0f;
  size_t _soundsStarted = 0;
  // Null entries remember names that have no file, so they are logged once.
  std::unordered_map<std::string, Mix_Chunk*, NameHash, std::equal_to<>> _chunks;
  _Mix_Music* _music = nullptr;
  std::string _musicName;
};

}  // namespace orbix

#include "engine/audio/AudioKit.h"

namespace orbix {

AudioKit::AudioKit() = default;
AudioKit::~AudioKit() = default;

void AudioKit::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (_backend && MusicPlaying()) _backend->StopMusic();
  _backend = std::move(backend);
  if (MusicPlaying()) StartMusic();
}

void AudioKit::PlaySound(std::string_view name) {
  if (!_soundEnabled || name.empty()) return;
  _recent[_recentNext].assign(name);  // reuses the slot's buffer
  _recentNext = (_recentNext + 1) % kRecentCapacity;
  if (_recentCount < kRecentCapacity) ++_recentCount;
  ++_totalSounds;
  if (_backend) _backend->PlaySound(name);
}

void AudioKit::StartMusic() {
  if (_backend) _backend->PlayMusic(_music, _musicLoop);
}

void AudioKit::PlayMusic(std::string_view name, bool loop) {
  if (name.empty()) {
    StopMusic();
    return;
  }
  bool wasPlaying = MusicPlaying();
  // The same looping track asked for again keeps playing instead of restarting.
  if (wasPlaying && loop && _musicLoop && _music == name) return;
  _music.assign(name);
  _musicLoop = loop;
  _musicPaused = false;
  if (_musicEnabled) StartMusic();
}

void AudioKit::StopMusic() {
  bool wasPlaying = MusicPlaying();
  _music.clear();
  _musicPaused = false;
  if (wasPlaying && _backend) _backend->StopMusic();
}

void AudioKit::PauseMusic() {
  if (!MusicPlaying()) return;
  _musicPaused = true;
  if (_backend) _backend->PauseMusic();
}

void AudioKit::ResumeMusic() {
  if (!_musicPaused) return;
  _musicPaused = false;
  if (_musicEnabled && !_music.empty() && _backend) _backend->ResumeMusic();
}

void AudioKit::SetMusicEnabled(bool enabled) {
  if (_musicEnabled == enabled) return;
  bool wasPlaying = MusicPlaying();
  _musicEnabled = enabled;
  if (!enabled && wasPlaying && _backend) _backend->StopMusic();
  if (enabled && MusicPlaying()) StartMusic();
}

std::vector<std::string> AudioKit::RecentSounds() const {
  std::vector<std::string> names;
  names.reserve(_recentCount);
  size_t first = (_recentNext + kRecentCapacity - _recentCount) % kRecentCapacity;
  for (size_t i = 0; i < _recentCount; ++i) names.push_back(_recent[(first + i) % kRecentCapacity]);
  return names;
}

std::string_view AudioKit::LastSound() const {
  if (_recentCount == 0) return {};
  return _recent[(_recentNext + kRecentCapacity - 1) % kRecentCapacity];
}

void AudioKit::ClearRecent() {
  _recentNext = 0;
  _recentCount = 0;
}

}  // namespace orbix

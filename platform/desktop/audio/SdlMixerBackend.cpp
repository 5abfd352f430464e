#include "platform/desktop/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/log/Log.h"

namespace orbix {
namespace {

constexpr int kChannels = 16;
constexpr int kFrequency = 44100;  // the rate the generated sounds are written at

int Level(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * float(MIX_MAX_VOLUME))); }

}  // namespace

SdlMixerBackend::SdlMixerBackend(Resources resources) : _resources(std::move(resources)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(fmt::format("SdlMixerBackend: no audio ({}), sounds stay silent", SDL_GetError()));
    return;
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(fmt::format("SdlMixerBackend: cannot open the audio device ({}), sounds stay silent", Mix_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  _open = true;
  ApplyVolumes();
}

SdlMixerBackend::~SdlMixerBackend() {
  if (!_open) return;
  Mix_HaltChannel(-1);
  FreeMusic();
  for (auto& [name, chunk] : _chunks)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::Chunk(std::string_view name) {
  if (auto it = _chunks.find(name); it != _chunks.end()) return it->second;
  std::string path = fmt::format("sounds/{}.wav", name);
  Mix_Chunk* chunk = nullptr;
  if (auto file = _resources.Locate(path)) {
    chunk = Mix_LoadWAV(file->string().c_str());
    if (!chunk) Log::Warning(fmt::format("SdlMixerBackend: cannot load {} ({})", file->string(), Mix_GetError()));
  } else {
    Log::Warning(fmt::format("SdlMixerBackend: sound '{}' not found ({})", name, path));
  }
  _chunks.emplace(std::string(name), chunk);
  return chunk;
}

void SdlMixerBackend::PlaySound(std::string_view name) {
  if (!_open || name.empty()) return;
  Mix_Chunk* chunk = Chunk(name);
  if (!chunk) return;
  // All channels busy: the new sound takes the oldest one, a tap must never be dropped.
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    Mix_HaltChannel(Mix_GroupOldest(-1));
    channel = Mix_PlayChannel(-1, chunk, 0);
  }
  if (channel >= 0) ++_soundsStarted;
}

void SdlMixerBackend::FreeMusic() {
  if (!_music) return;
  Mix_HaltMusic();
  Mix_FreeMusic(_music);
  _music = nullptr;
}

void SdlMixerBackend::PlayMusic(std::string_view name, bool loop) {
  if (!_open) return;
  FreeMusic();
  _musicName.clear();
  _musicPaused = false;
  std::optional<std::filesystem::path> file;
  for (const char* pattern : {"music/{}.ogg", "music/{}.wav", "sounds/{}.wav"})
    if ((file = _resources.Locate(fmt::format(fmt::runtime(pattern), name)))) break;
  if (!file) {
    Log::Warning(fmt::format("SdlMixerBackend: music '{}' not found", name));
    return;
  }
  _music = Mix_LoadMUS(file->string().c_str());
  if (!_music) {
    Log::Warning(fmt::format("SdlMixerBackend: cannot load {} ({})", file->string(), Mix_GetError()));
    return;
  }
  if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0) {
    Log::Warning(fmt::format("SdlMixerBackend: cannot play music '{}' ({})", name, Mix_GetError()));
    FreeMusic();
    return;
  }
  _musicName.assign(name);
}

void SdlMixerBackend::StopMusic() {
  if (!_open) return;
  FreeMusic();
  _musicName.clear();
  _musicPaused = false;
}

void SdlMixerBackend::PauseMusic() {
  if (!_open || !_music) return;
  Mix_PauseMusic();
  _musicPaused = true;
}

void SdlMixerBackend::ResumeMusic() {
  if (!_open || !_music) return;
  Mix_ResumeMusic();
  _musicPaused = false;
}

void SdlMixerBackend::ApplyVolumes() {
  if (!_open) return;
  Mix_Volume(-1, _muted ? 0 : Level(_soundVolume));
  Mix_VolumeMusic(_muted ? 0 : Level(_musicVolume));
}

void SdlMixerBackend::SetSoundVolume(float volume) {
  _soundVolume = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolumes();
}

void SdlMixerBackend::SetMusicVolume(float volume) {
  _musicVolume = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolumes();
}

void SdlMixerBackend::SetMuted(bool muted) {
  _muted = muted;
  ApplyVolumes();
}

int SdlMixerBackend::MixerSoundLevel() const { return _open ? Mix_Volume(0, -1) : 0; }
int SdlMixerBackend::MixerMusicLevel() const { return _open ? Mix_VolumeMusic(-1) : 0; }

size_t SdlMixerBackend::CachedSounds() const {
  return size_t(std::count_if(_chunks.begin(), _chunks.end(), [](const auto& entry) { return entry.second != nullptr; }));
}

bool SdlMixerBackend::MusicActive() const {
  return _open && _music && !_musicPaused && Mix_PlayingMusic() != 0;
}

}  // namespace orbix

#include "shell/platform/SoundUtil.h"

#include "engine/audio/AudioKit.h"
#include "engine/core/Engine.h"
#include "progression/status/StatusUtil.h"
#include "shell/platform/PlatformUtil.h"

namespace orbix {

void SoundUtil::PlaySound(std::string_view soundKey) {
  if (StatusUtil::SoundOn) Engine::Get().Audio().PlaySound(soundKey);
}

void SoundUtil::PlayMusic(std::string_view soundKey) {
  if (StatusUtil::MusicOn) Engine::Get().Audio().PlayMusic(soundKey, true);
}

void SoundUtil::StopMisic() { Engine::Get().Audio().StopMusic(); }
void SoundUtil::PauseMusic() { Engine::Get().Audio().PauseMusic(); }
void SoundUtil::ResumeMusic() { Engine::Get().Audio().ResumeMusic(); }

void SoundUtil::Vibrate(int /*time*/) {
  if (StatusUtil::VibrateOn) PlatformUtil::Vibrate(50);
}

}  // namespace orbix

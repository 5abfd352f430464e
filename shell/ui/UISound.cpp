#include "shell/ui/UISound.h"

#include "engine/audio/AudioKit.h"
#include "engine/core/Engine.h"

namespace orbix {

void UISound::PlaySound(std::string_view name) { Engine::Get().Audio().PlaySound(name); }

}  // namespace orbix

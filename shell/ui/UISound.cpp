#include "shell/ui/UISound.h"

#include "shell/platform/SoundUtil.h"

namespace orbix {

void UISound::PlaySound(std::string_view name) { SoundUtil::PlaySound(name); }

}  // namespace orbix

#include "shell/ui/TextBase.h"

#include "shell/platform/Util.h"

namespace orbix {

glm::vec4 TextBase::TextColorType2Color(TextColor name) {
  switch (name) {
    case TextColor::Black: return Util::ColorHtmlString("362414", 1.0f);
    case TextColor::Yellow: return Util::ColorHtmlString("F7B638", 1.0f);
    case TextColor::Red: return Util::ColorHtmlString("DB1F0E", 1.0f);
    default: return glm::vec4(1.0f);
  }
}

}  // namespace orbix

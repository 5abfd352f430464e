#pragma once
// UILanguageChangeEvent: sent on the event bus by UIManager::SendLanguageChange when the
// text language changes; every open panel refills its texts (UIPanel::OnLanguageChange).

namespace orbix {

struct UILanguageChangeEvent {};

}  // namespace orbix

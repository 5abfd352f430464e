#pragma once
// UILevel: the UI levels the game opens panels and widgets on. A higher level draws above
// a lower one; the framework takes the plain number.

namespace orbix {

enum UILevel : int {
  UILevel_Common = 0,    // ordinary panels; the default
  UILevel_PopUI = 2,     // pop-ups over a panel
  UILevel_Toast = 5,     // the toast line
  UILevel_AlwayTop = 7,  // the coin counter, the preload cover during an app-open ad
};

}  // namespace orbix

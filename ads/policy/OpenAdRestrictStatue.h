#pragma once
// OpenAdRestrictStatue: why the launch flow did not show an app-open ad; the name goes to
// analytics ("Ad_Open_restricted", parameter "status").

#include <string_view>

namespace orbix {

enum class OpenAdRestrictStatue {
  shortinterval = 0,
  haddialog = 1,
  adshowing = 2,
  userleave = 3,
  installtime = 4,
  nofill = 5,
  nofinished = 6,
  gamecompletepanel = 7,
  other = 8,
};

constexpr std::string_view OpenAdRestrictStatueName(OpenAdRestrictStatue status) {
  switch (status) {
    case OpenAdRestrictStatue::shortinterval: return "shortinterval";
    case OpenAdRestrictStatue::haddialog: return "haddialog";
    case OpenAdRestrictStatue::adshowing: return "adshowing";
    case OpenAdRestrictStatue::userleave: return "userleave";
    case OpenAdRestrictStatue::installtime: return "installtime";
    case OpenAdRestrictStatue::nofill: return "nofill";
    case OpenAdRestrictStatue::nofinished: return "nofinished";
    case OpenAdRestrictStatue::gamecompletepanel: return "gamecompletepanel";
    case OpenAdRestrictStatue::other: return "other";
  }
  return "other";
}

}  // namespace orbix

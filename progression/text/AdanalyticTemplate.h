#pragma once
// AdanalyticTemplate: one row of the ad analytics table, keyed by the event name.
// AndroidWord is the attribution token of the event on this platform (empty: none);
// necessary marks the events the development checklist expects to see logged.

#include <string>

namespace orbix {

struct AdanalyticTemplate {
  std::string id;
  std::string iOSWord;
  std::string AndroidWord;
  bool necessary = false;
  std::string note;
};

}  // namespace orbix

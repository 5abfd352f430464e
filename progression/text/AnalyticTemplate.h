#pragma once
// AnalyticTemplate: one row of the game analytics table, keyed by the event name; the same
// columns as AdanalyticTemplate (AndroidWord: attribution token, necessary: checklist flag).

#include <string>

namespace orbix {

struct AnalyticTemplate {
  std::string id;
  std::string iOSWord;
  std::string AndroidWord;
  bool necessary = false;
  std::string note;
};

}  // namespace orbix

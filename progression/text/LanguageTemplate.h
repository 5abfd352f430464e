#pragma once
// LanguageTemplate: one localized text, keyed by the text key. en is English, cn Chinese
// (Simplified); an empty column makes LanguageService show the key itself.

#include <string>

namespace orbix {

struct LanguageTemplate {
  std::string id;
  std::string en;
  std::string cn;
};

}  // namespace orbix

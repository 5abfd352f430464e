/*
 * Turns locale strings such as "pt_BR.UTF-8" into a SystemLanguage and converts that enum to and
 * from numbers and names. The environment lookup picks one variable and hands it to the locale
 * parser, which strips the string down to a language code and searches a table. Chinese takes a
 * separate path because its script or territory decides the result.
 */
#include "engine/core/SystemLanguage.h"

#include <array>
#include <cstdlib>
#include <string>

namespace orbix {
namespace {

// Indexed by the enum's numeric value in SystemLanguageName, so the order here must follow the
// enum; a change to one needs the same change in the other.
constexpr std::array<std::string_view, 43> kNames{
    "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian",     "Catalan",
    "Chinese",   "Czech",      "Danish",     "Dutch",      "English",       "Estonian",
    "Faroese",   "Finnish",    "French",     "German",     "Greek",         "Hebrew",
    "Hungarian", "Icelandic",  "Indonesian", "Italian",    "Japanese",      "Korean",
    "Latvian",   "Lithuanian", "Norwegian",  "Polish",     "Portuguese",    "Romanian",
    "Russian",   "SerboCroatian", "Slovak",  "Slovenian",  "Spanish",       "Swedish",
    "Thai",      "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown"};

struct CodeEntry {
  std::string_view code;
  SystemLanguage language;
};

// ISO 639-1 codes, plus the retired ones older systems still report (iw, in, mo, sh).
constexpr CodeEntry kCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},     {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},    {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},    {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"mo", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},     {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
};

// Changes ASCII letters only, so the result does not depend on the process's C locale.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// The first recognised part decides, reading left to right: "-hant-tw" yields "hant" and stops
// there, and "-hans-hk" is Simplified although "hk" alone means Traditional. Parts that match
// neither list are skipped, and if none matches the result is plain Chinese.
SystemLanguage ChineseOf(std::string_view rest) {
  // rest: what follows "zh", lower case, e.g. "_cn", "-hant-tw", "".
  constexpr std::string_view traditional[] = {"hant", "tw", "hk", "mo"};
  constexpr std::string_view simplified[] = {"hans", "cn", "sg"};
  size_t pos = 0;
  while (pos < rest.size()) {
    // pos rests on a separator, so the part starts one past it; rest must therefore be empty or
    // begin with "_" or "-".
    size_t start = pos + 1;
    size_t end = rest.find_first_of("_-", start);
    std::string_view part = rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    for (auto t : traditional)
      if (part == t) return SystemLanguage::ChineseTraditional;
    for (auto s : simplified)
      if (part == s) return SystemLanguage::ChineseSimplified;
    if (end == std::string_view::npos) break;
    pos = end;
  }
  return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; the codeset and modifier never change the language.
  size_t cut = locale.find_first_of(".@");
  // With no "." or "@" cut is npos and the whole string is kept. "de_DE.UTF-8@euro" becomes
  // "de_de".
  std::string name = Lower(locale.substr(0, cut));
  // Tested after the cut, so "C.UTF-8" also counts as having no language.
  if (name.empty() || name == "c" || name == "posix") return SystemLanguage::Unknown;
  size_t sep = name.find_first_of("_-");
  // A view into name, so name must stay alive and unchanged while code is in use.
  std::string_view code = std::string_view(name).substr(0, sep);
  // The separator is passed along with the rest, as ChineseOf expects.
  if (code == "zh") return ChineseOf(sep == std::string::npos ? std::string_view() : std::string_view(name).substr(sep));
  for (const auto& entry : kCodes)
    if (entry.code == code) return entry.language;
  return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromEnvironment() {
  // In POSIX order of precedence. An empty variable counts as unset, but the first non-empty one
  // settles the answer even when it gives Unknown: LC_ALL=C hides LANG=de_DE.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return SystemLanguageFromLocale(value);
  }
  return SystemLanguage::Unknown;
}

std::optional<SystemLanguage> SystemLanguageFromValue(int value) {
  // Relies on Unknown being the highest enumerator; Unknown itself is accepted.
  if (value < 0 || value > int(SystemLanguage::Unknown)) return std::nullopt;
  return SystemLanguage(value);
}

std::string_view SystemLanguageName(SystemLanguage language) {
  int value = int(language);
  // An enum can hold a number outside its named values through a cast, so the index is checked
  // first. The returned views point at string literals and stay valid for the whole run.
  if (value < 0 || value >= int(kNames.size())) return "Unknown";
  return kNames[size_t(value)];
}

}  // namespace orbix

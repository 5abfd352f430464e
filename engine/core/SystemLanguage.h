#pragma once
// SystemLanguage: the language the platform reports for the player, as the engine numbers it.
//
// Values 0 to 42 are fixed (saved settings and build settings store them as integers). On
// the desktop the system language comes from the POSIX locale of the process (LC_ALL, then
// LC_MESSAGES, then LANG). Pure functions; any thread.

#include <optional>
#include <string_view>

namespace orbix {

enum class SystemLanguage : int {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

// A locale such as "zh_CN.UTF-8", "zh_TW", "fr_FR@euro" or "pt-BR". Chinese is split by
// script or region (Hans/CN/SG simplified, Hant/TW/HK/MO traditional, plain "zh" Chinese).
// "C", "POSIX", an empty text and languages outside the list are Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// The process's message locale: the first non-empty of LC_ALL, LC_MESSAGES and LANG.
SystemLanguage SystemLanguageFromEnvironment();

// A stored integer back to the enumeration; nullopt outside 0..42.
std::optional<SystemLanguage> SystemLanguageFromValue(int value);

// The enumeration member's name ("ChineseSimplified"); "Unknown" for values outside the list.
std::string_view SystemLanguageName(SystemLanguage language);

}  // namespace orbix

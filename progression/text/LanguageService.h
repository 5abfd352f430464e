#pragma once
// LanguageService: the localized texts of the chosen language, looked up by key.
//
// InitText picks the language (the system language, or the forced test language when the
// test configuration sets one) and builds textDic from TemplateService's LanguageTemplate:
// Chinese languages read the cn column, every other language the en column, and an empty
// column stores the key itself. Lookups never fail: a missing key shows as the key, an
// empty text as a fixed message, a text with a broken escape or format pattern as stored
// (and one log line). Texts are UTF-8. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>

#include "core/app/VantSingleton.h"
#include "engine/core/SystemLanguage.h"
#include "progression/text/TemplateTable.h"

namespace orbix {

class LanguageService : public VantSingleton<LanguageService> {
 public:
  using TextDic = std::unordered_map<std::string, std::string, TemplateKeyHash, std::equal_to<>>;

  // Text key -> display text (escapes not yet expanded), as InitText built it. Tests may
  // place texts here directly.
  TextDic textDic;

  // The language InitText chose; before InitText, the system language.
  SystemLanguage Language() const { return _language; }

  // What the platform reports; taken from the process locale when the service is created.
  void SetSystemLanguage(SystemLanguage language) { _systemLanguage = language; }
  SystemLanguage GetSystemLanguage() const { return _systemLanguage; }
  // The test configuration's forced language; nullopt when the test configuration is off.
  void SetTestLanguage(std::optional<SystemLanguage> language) { _testLanguage = language; }

  void Init() { InitText(); }
  // Chooses the language and rebuilds textDic from the loaded LanguageTemplate table.
  void InitText();

  // The display text of key with escapes expanded; the key itself when unknown,
  // "Key is Null Or Empty" for an empty key, "Value:<key> is Null Or Empty" for an empty text.
  std::string GetText(std::string_view key) const;

  // GetText's text used as a format with content as {0}. A pattern that does not format is
  // logged and returned unformatted.
  template <typename Content>
  std::string GetFormatText(std::string_view key, const Content& content) const {
    Lookup found = Find(key);
    if (!found.isPattern) return std::move(found.text);
    try {
      return fmt::format(fmt::runtime(found.text), content);
    } catch (const fmt::format_error& error) {
      LogFormatError(key, error.what());
      return std::move(found.text);
    }
  }

  // Two-letter code of Language for requests: "zh", "fr", "de", "in", "ja", "pt", "ru",
  // "es", "th", "tr", "vi", else "en".
  std::string_view SwitchLanguage() const;

  static bool IsChinese(SystemLanguage language);

 private:
  friend class VantSingleton<LanguageService>;
  LanguageService();

  struct Lookup {
    std::string text;
    bool isPattern;  // true: the stored text, unescaped; false: a fallback to show as is
  };
  Lookup Find(std::string_view key) const;
  static void LogFormatError(std::string_view key, std::string_view what);

  SystemLanguage _systemLanguage;
  std::optional<SystemLanguage> _testLanguage;
  SystemLanguage _language;
};

}  // namespace orbix

#include "progression/text/LanguageService.h"

#include "engine/log/Log.h"
#include "progression/text/RegexUnescape.h"
#include "progression/text/TemplateService.h"

namespace orbix {

LanguageService::LanguageService()
    : _systemLanguage(SystemLanguageFromEnvironment()), _language(_systemLanguage) {}

bool LanguageService::IsChinese(SystemLanguage language) {
  return language == SystemLanguage::Chinese || language == SystemLanguage::ChineseSimplified ||
         language == SystemLanguage::ChineseTraditional;
}

void LanguageService::InitText() {
  _language = _testLanguage.value_or(_systemLanguage);
  bool chinese = IsChinese(_language);
  textDic.clear();
  for (const auto& [key, row] : TemplateService::Instance().GetLanguageTemplate()) {
    const std::string& text = chinese ? row.cn : row.en;
    textDic.insert_or_assign(key, text.empty() ? key : text);
  }
}

LanguageService::Lookup LanguageService::Find(std::string_view key) const {
  if (key.empty()) return {"Key is Null Or Empty", false};
  auto it = textDic.find(key);
  if (it == textDic.end()) return {std::string(key), false};
  if (it->second.empty()) return {fmt::format("Value:{} is Null Or Empty", key), false};
  std::optional<std::string> text = RegexUnescape(it->second);
  if (!text) {
    Log::Warning(fmt::format("LanguageService: text of \"{}\" has a bad escape sequence; shown as stored", key));
    return {it->second, true};
  }
  return {std::move(*text), true};
}

std::string LanguageService::GetText(std::string_view key) const { return Find(key).text; }

void LanguageService::LogFormatError(std::string_view key, std::string_view what) {
  Log::Warning(fmt::format("LanguageService: text of \"{}\" is not a valid format ({}); shown unformatted", key, what));
}

std::string_view LanguageService::SwitchLanguage() const {
  switch (_language) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional: return "zh";
    case SystemLanguage::French: return "fr";
    case SystemLanguage::German: return "de";
    case SystemLanguage::Indonesian: return "in";
    case SystemLanguage::Japanese: return "ja";
    case SystemLanguage::Portuguese: return "pt";
    case SystemLanguage::Russian: return "ru";
    case SystemLanguage::Spanish: return "es";
    case SystemLanguage::Thai: return "th";
    case SystemLanguage::Turkish: return "tr";
    case SystemLanguage::Vietnamese: return "vi";
    default: return "en";
  }
}

}  // namespace orbix

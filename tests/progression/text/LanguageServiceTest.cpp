#include "progression/text/LanguageService.h"

#include <gtest/gtest.h>

#include "progression/text/TemplateFiles.h"
#include "progression/text/TemplateService.h"

namespace orbix {
namespace {

using testing_text::LogCapture;
using testing_text::TableText;
using testing_text::TempResources;

class LanguageServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _files.WriteEmptyTables();
    _files.Write("LanguageTemplate", TableText("hello|Hello\\nWorld|你好\\n世界\r\n"
                                               "only_cn||只有中文\r\n"
                                               "stage|Stage {0}|第{0}关\r\n"
                                               "bad_format|Stage {0|第{0关\r\n"
                                               "bad_escape|a\\qb|甲\\q乙\r\n"));
    TemplateService::Instance().Init(_files.Res());
  }
  void TearDown() override { DestroySingletons(); }

  LanguageService& Start(SystemLanguage system, std::optional<SystemLanguage> test = std::nullopt) {
    LanguageService& service = LanguageService::Instance();
    service.SetSystemLanguage(system);
    service.SetTestLanguage(test);
    service.InitText();
    return service;
  }

  TempResources _files;
};

struct LocaleCase {
  const char* locale;
  SystemLanguage language;
  const char* hello;
  std::string_view code;
};

TEST_F(LanguageServiceTest, SystemLocaleChoosesTextColumnAndCode) {
  const LocaleCase cases[] = {
      {"ko_KR.UTF-8", SystemLanguage::Korean, "Hello\nWorld", "en"},
      {"zh_TW", SystemLanguage::ChineseTraditional, "你好\n世界", "zh"},
      {"zh_HK.Big5", SystemLanguage::ChineseTraditional, "你好\n世界", "zh"},
      {"zh-Hant-SG", SystemLanguage::ChineseTraditional, "你好\n世界", "zh"},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, "你好\n世界", "zh"},
      {"zh", SystemLanguage::Chinese, "你好\n世界", "zh"},
      {"fr_FR@euro", SystemLanguage::French, "Hello\nWorld", "fr"},
      {"PT_br", SystemLanguage::Portuguese, "Hello\nWorld", "pt"},
      {"id_ID", SystemLanguage::Indonesian, "Hello\nWorld", "in"},
      {"nb_NO.UTF-8", SystemLanguage::Norwegian, "Hello\nWorld", "en"},
      {"sr_RS@latin", SystemLanguage::SerboCroatian, "Hello\nWorld", "en"},
      {"en_US.UTF-8", SystemLanguage::English, "Hello\nWorld", "en"},
      {"C", SystemLanguage::Unknown, "Hello\nWorld", "en"},
      {"POSIX", SystemLanguage::Unknown, "Hello\nWorld", "en"},
      {"", SystemLanguage::Unknown, "Hello\nWorld", "en"},
      {"tlh_XX", SystemLanguage::Unknown, "Hello\nWorld", "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.language);
    LanguageService& service = Start(SystemLanguageFromLocale(c.locale));
    EXPECT_EQ(service.Language(), c.language);
    EXPECT_EQ(service.GetText("hello"), c.hello);
    EXPECT_EQ(service.SwitchLanguage(), c.code);
  }
}

TEST_F(LanguageServiceTest, SwitchLanguageCodePerLanguage) {
  const std::pair<SystemLanguage, std::string_view> cases[] = {
      {SystemLanguage::Chinese, "zh"},    {SystemLanguage::ChineseSimplified, "zh"},
      {SystemLanguage::ChineseTraditional, "zh"}, {SystemLanguage::French, "fr"},
      {SystemLanguage::German, "de"},     {SystemLanguage::Indonesian, "in"},
      {SystemLanguage::Japanese, "ja"},   {SystemLanguage::Portuguese, "pt"},
      {SystemLanguage::Russian, "ru"},    {SystemLanguage::Spanish, "es"},
      {SystemLanguage::Thai, "th"},       {SystemLanguage::Turkish, "tr"},
      {SystemLanguage::Vietnamese, "vi"}, {SystemLanguage::English, "en"},
      {SystemLanguage::Korean, "en"},     {SystemLanguage::Italian, "en"},
      {SystemLanguage::Afrikaans, "en"},  {SystemLanguage::Unknown, "en"},
  };
  for (const auto& [language, code] : cases) {
    SCOPED_TRACE(SystemLanguageName(language));
    EXPECT_EQ(Start(language).SwitchLanguage(), code);
  }
}

TEST_F(LanguageServiceTest, TestLanguageReplacesSystemLanguageOnlyWhileSet) {
  LanguageService& service = Start(SystemLanguage::English, SystemLanguage::ChineseTraditional);
  EXPECT_EQ(service.Language(), SystemLanguage::ChineseTraditional);
  EXPECT_EQ(service.GetText("hello"), "你好\n世界");
  Start(SystemLanguage::English, std::nullopt);
  EXPECT_EQ(service.Language(), SystemLanguage::English);
  EXPECT_EQ(service.GetText("hello"), "Hello\nWorld");
}

TEST_F(LanguageServiceTest, GetTextOutcomes) {
  LanguageService& service = Start(SystemLanguage::English);
  service.textDic["blank"] = "";  // InitText never stores an empty text; a direct entry can
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "Key is Null Or Empty"},
      {"no_such_key", "no_such_key"},
      {"hello", "Hello\nWorld"},
      {"blank", "Value:blank is Null Or Empty"},
      {"only_cn", "only_cn"},  // empty en column: the key was stored as the text
  };
  for (const auto& [key, text] : cases) EXPECT_EQ(service.GetText(key), text) << "key: " << key;
}

TEST_F(LanguageServiceTest, BrokenEscapeShowsStoredTextAndLogs) {
  LanguageService& service = Start(SystemLanguage::ChineseSimplified);
  LogCapture log;
  EXPECT_EQ(service.GetText("bad_escape"), "甲\\q乙");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("bad_escape"), std::string::npos);
}

TEST_F(LanguageServiceTest, GetFormatTextFillsPlaceholderOrFallsBack) {
  LanguageService& service = Start(SystemLanguage::English);
  EXPECT_EQ(service.GetFormatText("stage", 12), "Stage 12");
  EXPECT_EQ(service.GetFormatText("stage", 10.0f), "Stage 10");
  EXPECT_EQ(service.GetFormatText("stage", "7+"), "Stage 7+");
  EXPECT_EQ(service.GetFormatText("no_such_key", 3), "no_such_key");
  EXPECT_EQ(service.GetFormatText("", 3), "Key is Null Or Empty");
  EXPECT_EQ(service.GetFormatText("hello", 3), "Hello\nWorld");
  {
    LogCapture log;
    EXPECT_EQ(service.GetFormatText("bad_format", 3), "Stage {0");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("bad_format"), std::string::npos);
  }
  EXPECT_EQ(Start(SystemLanguage::Chinese).GetFormatText("stage", 12), "第12关");
}

}  // namespace
}  // namespace orbix

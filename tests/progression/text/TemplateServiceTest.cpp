#include "progression/text/TemplateService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "progression/text/TemplateFiles.h"

namespace orbix {
namespace {

using testing_text::LogCapture;
using testing_text::TableText;
using testing_text::TempResources;

class TemplateServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { _files.WriteEmptyTables(); }
  void TearDown() override { DestroySingletons(); }

  // Loads the given tables over header-only ones.
  TemplateService& Load(std::initializer_list<std::pair<std::string_view, std::string>> tables) {
    for (const auto& [name, text] : tables) _files.Write(name, text);
    TemplateService::Instance().Init(_files.Res());
    return TemplateService::Instance();
  }

  TempResources _files;
};

std::vector<std::string> LanguageRows(const TemplateService& service) {
  std::vector<std::string> rows;
  for (const auto& [key, row] : service.GetLanguageTemplate()) rows.push_back(key + "=" + row.en + "=" + row.cn);
  return rows;
}

struct LineCase {
  const char* name;
  std::string text;
  std::vector<std::string> rows;  // "key=en=cn" in file order
};

TEST_F(TemplateServiceTest, TextLinesAreSkippedOrReadByTheirStart) {
  const LineCase cases[] = {
      {"header only", TableText(""), {}},
      {"header only, no line break", "names\r\ntypes\r\nnotesX", {}},
      {"slashes with a pipe skipped", TableText("//a|b|c\r\nk|en|cn\r\n"), {"k=en=cn"}},
      {"slashes after the first column read", TableText("k|en // note|cn\r\n"), {"k=en // note=cn"}},
      {"lone carriage return skipped", TableText("a|1|2\r\n\r\r\nb|3|4\r\n"), {"a=1=2", "b=3=4"}},
      {"pipe and hash starts skipped", TableText("|a|b\r\n##c|d|e\r\nk#|x|y\r\n"), {"k#=x=y"}},
      {"empty lines skipped", TableText("\r\n\r\nk|a|b\r\n\r\n"), {"k=a=b"}},
      {"extra columns ignored, empty ones kept", TableText("k||cn|more\r\n"), {"k==cn"}},
      {"last line without a line break", TableText("k|a|b"), {"k=a=b"}},
      // Saved without a throwaway: the dropped character is the final "\n", so "\r" stays.
      {"missing throwaway keeps the carriage return", TableText("k|a|b\r\n", ""), {"k=a=b\r"}},
      {"multi-byte throwaway dropped whole", TableText("k|a|中文\r\n", "中"), {"k=a=中文"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    TemplateService& service = Load({{"LanguageTemplate", c.text}});
    EXPECT_EQ(LanguageRows(service), c.rows);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  }
}

TEST_F(TemplateServiceTest, ColumnsParseInvariantNumbersBoolsListsAndIntegerKeys) {
  TemplateService& service = Load({
      {"CubesTemplate", TableText("007|T_Cube_8|M_Cube_8|2|cube_base|1|0\r\n+3|t|m|1|c|2| 10 \r\n")},
      {"AdanalyticTemplate", TableText("a|i|w|TRUE|n\r\nb|i|w|false|n\r\nc|i|w| tRuE |n\r\n")},
      {"AchievementTemplate", TableText("Complete|10,50.5,100|won\r\nRichMan|7|coins\r\n")},
  });

  const auto& cubes = service.GetCubesTemplate();
  ASSERT_EQ(cubes.Count(), 2u);
  EXPECT_FALSE(cubes.ContainsKey("007"));
  ASSERT_NE(cubes.Find("7"), nullptr);
  EXPECT_EQ(cubes.Find(7)->tex_name, "T_Cube_8");
  EXPECT_EQ(cubes.Find(7)->mat_cnt, 2);
  ASSERT_NE(cubes.Find(3), nullptr);
  EXPECT_EQ(cubes.Find(3)->unlock_type, 2);
  EXPECT_EQ(cubes.Find(3)->unlock_value, 10);

  const auto& ads = service.GetAdanalyticTemplate();
  ASSERT_EQ(ads.Count(), 3u);
  EXPECT_TRUE(ads.Find("a")->necessary);
  EXPECT_FALSE(ads.Find("b")->necessary);
  EXPECT_TRUE(ads.Find("c")->necessary);

  const auto& achievements = service.GetAchievementTemplate();
  ASSERT_EQ(achievements.Count(), 2u);
  EXPECT_EQ(achievements.Find("Complete")->level, (std::vector<float>{10.0f, 50.5f, 100.0f}));
  EXPECT_EQ(achievements.Find("RichMan")->level, (std::vector<float>{7.0f}));
}

bool HasKey(const TemplateService& service, std::string_view table, std::string_view key) {
  if (table == "LanguageTemplate") return service.GetLanguageTemplate().ContainsKey(key);
  if (table == "CubesTemplate") return service.GetCubesTemplate().ContainsKey(key);
  if (table == "AnalyticTemplate") return service.GetAnalyticTemplate().ContainsKey(key);
  if (table == "AchievementTemplate") return service.GetAchievementTemplate().ContainsKey(key);
  if (table == "ItemTemplate") return service.GetItemTemplate().ContainsKey(key);
  return false;
}

struct BadLineCase {
  std::string_view table;
  std::string body;        // the first body line is file line 4
  std::string_view goodKey;
  int badLine;
  std::string_view why;    // part of the logged line
};

TEST_F(TemplateServiceTest, BadLineIsLoggedWithTableAndLineAndSkipped) {
  const BadLineCase cases[] = {
      {"LanguageTemplate", "short|only\r\nk|a|b\r\n", "k", 4, "2 columns, 3 expected"},
      {"CubesTemplate", "x|t|m|2|c|1|0\r\n5|t|m|2|c|1|0\r\n", "5", 4, "column id \"x\""},
      {"CubesTemplate", "1|t|m|2.5|c|1|0\r\n5|t|m|2|c|1|0\r\n", "5", 4, "column mat_cnt \"2.5\""},
      {"CubesTemplate", "99999999999|t|m|2|c|1|0\r\n5|t|m|2|c|1|0\r\n", "5", 4, "column id"},
      {"AnalyticTemplate", "a|i|w|yes|n\r\nb|i|w|True|n\r\n", "b", 4, "column necessary \"yes\""},
      {"AchievementTemplate", "Complete|10,,20|n\r\nRichMan|5|n\r\n", "RichMan", 4, "column level \"10,,20\""},
      {"AchievementTemplate", "Complete||n\r\nRichMan|5|n\r\n", "RichMan", 4, "column level"},
      {"ItemTemplate", "1|a|n|i|t\r\n1|b|n|i|t\r\n", "1", 5, "key \"1\" already used"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + ": " + std::string(c.why));
    _files.Write(c.table, TableText(c.body));
    LogCapture log;
    TemplateService::Instance().Init(_files.Res());
    const auto& about = log.Lines();
    ASSERT_EQ(about.size(), 1u);
    EXPECT_NE(about[0].find(fmt::format("{} line {} skipped", c.table, c.badLine)), std::string::npos) << about[0];
    EXPECT_NE(about[0].find(c.why), std::string::npos) << about[0];

    EXPECT_TRUE(HasKey(TemplateService::Instance(), c.table, c.goodKey));
    _files.Write(c.table, TableText(""));
  }
}

TEST_F(TemplateServiceTest, DuplicateKeyKeepsTheFirstRow) {
  TemplateService& service = Load({{"ItemTemplate", TableText("1|first|n|i|t\r\n01|second|n|i|t\r\n")}});
  ASSERT_EQ(service.GetItemTemplate().Count(), 1u);
  EXPECT_EQ(service.GetItemTemplate().Find(1)->name, "first");
}

TEST_F(TemplateServiceTest, MissingTableIsLoggedAndLeftEmptyWhileOthersLoad) {
  Load({{"CubesTemplate", TableText("0|t|m|1|c|0|0\r\n")}});
  std::filesystem::remove(_files.Res().Root() / "Template" / "CubesTemplate.txt");
  LogCapture log;
  TemplateService& service = Load({{"LanguageTemplate", TableText("k|a|b\r\n")}});
  EXPECT_EQ(service.GetLanguageTemplate().Count(), 1u);
  EXPECT_EQ(service.GetCubesTemplate().Count(), 0u);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("table CubesTemplate missing"), std::string::npos) << log.Lines()[0];
}

TEST_F(TemplateServiceTest, TableEndingInsideItsHeaderIsLogged) {
  LogCapture log;
  TemplateService& service = Load({{"ItemTemplate", "names\r\n1|a|n|i|tX"}});
  EXPECT_EQ(service.GetItemTemplate().Count(), 0u);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("ItemTemplate"), std::string::npos) << log.Lines()[0];
}

TEST_F(TemplateServiceTest, InitAgainReplacesEarlierRows) {
  Load({{"LanguageTemplate", TableText("old|a|b\r\n")}});
  TemplateService& service = Load({{"LanguageTemplate", TableText("new|a|b\r\n")}});
  EXPECT_EQ(LanguageRows(service), std::vector<std::string>{"new=a=b"});
}

}  // namespace
}  // namespace orbix

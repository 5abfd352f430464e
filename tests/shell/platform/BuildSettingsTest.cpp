#include "shell/platform/BuildSettings.h"

#include <gtest/gtest.h>

namespace orbix {

TEST(BuildSettings, NestedKeysReadByFullNameAndSecretsAreMasked) {
  BuildSettings settings;
  settings.LoadFromJson({{"App", {{"Version", "1.2.3"}}},
                         {"Test", {{"Product", "TRUE"}, {"Language", 6}}},
                         {"Secrets", {{"MD5_Key", "abcdefghijklmnop"}}}});
  EXPECT_EQ(settings.GetString("App.Version"), "1.2.3");
  EXPECT_TRUE(settings.GetBool("Test.Product"));
  EXPECT_EQ(settings.GetInt("Test.Language"), 6);
  EXPECT_EQ(settings.GetInt("Test.Missing", 7), 7);
  std::string described = settings.DescribeForLog();
  EXPECT_EQ(described.find("abcdefghijklmnop"), std::string::npos);
  EXPECT_NE(described.find("Secrets.MD5_Key=***"), std::string::npos);
}

}  // namespace orbix

/*
 * Checks that a token set is refused while a token is empty, with the error naming the first gap,
 * and that a complete one becomes a dictionary from event name to token. The checks on a filled
 * set start from one complete builder and blank single fields.
 */
#include "ads/sdk/KaAdjustTokens.h"

#include <gtest/gtest.h>

#include <string>

namespace orbix {
namespace {

KaAdjustTokens::Builder Full() {
  KaAdjustTokens::Builder builder;
  builder.TokenOfTop10("t10").TokenOfTop20("t20").TokenOfTop30("t30").TokenOfTop40("t40").TokenOfTop50("t50");
  builder.TokenOfTop60("t60").TokenOfAdImpressionRevenue("imp").TokenOfTotalAdsRevenue001("tot");
  return builder;
}

TEST(KaAdjustTokensTest, BuildNamesTheFirstMissingToken) {
  EXPECT_EQ(Full().TokenOfTotalAdsRevenue001("").Build().error, "Lack of token for event:Total_Ads_Revenue_001");
  // Two tokens are blank, yet the error names Top30: the check stops at the first gap, and Top30
  // comes before Top50.
  EXPECT_EQ(Full().TokenOfTop30("").TokenOfTop50("").Build().error, "Lack of token for event:AdLTV_OneDay_Top30Percent");
  EXPECT_FALSE(KaAdjustTokens::Builder().Build().tokens);

  auto built = Full().Build();
  ASSERT_TRUE(built.tokens);
  EXPECT_TRUE(built.error.empty());
  const auto dic = built.tokens->GetDic();
  EXPECT_EQ(dic.size(), 8u);
  EXPECT_EQ(dic.at("AdLTV_OneDay_Top60Percent"), "t60");
  EXPECT_EQ(dic.at("Ad_Impression_Revenue"), "imp");
}

}  // namespace
}  // namespace orbix

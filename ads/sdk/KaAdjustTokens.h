#pragma once
// KaAdjustTokens: the attribution tokens of the eight ad value events (KaAdEvents), fixed
// once built. Only the Builder makes them; Build refuses a set with a missing or empty
// token and names the first such event, so start-up can log it and go on without tokens
// (no exception leaves the ad layer).

#include <map>
#include <optional>
#include <string>

namespace orbix {

class KaAdjustTokens {
 public:
  class Builder;

  const std::string Top10Token;
  const std::string Top20Token;
  const std::string Top30Token;
  const std::string Top40Token;
  const std::string Top50Token;
  const std::string Top60Token;
  const std::string ADImpressionRevenueToken;
  const std::string TotalAdsRevenue001Token;

  // Event name -> token, eight entries.
  std::map<std::string, std::string> GetDic() const;

 private:
  KaAdjustTokens(std::string t10, std::string t20, std::string t30, std::string t40, std::string t50,
                 std::string t60, std::string impression, std::string total);
};

class KaAdjustTokens::Builder {
 public:
  // Either the tokens or the text "Lack of token for event:<name>" of the first missing one.
  struct Result {
    std::optional<KaAdjustTokens> tokens;
    std::string error;
  };

  Builder& TokenOfTop10(std::string token);
  Builder& TokenOfTop20(std::string token);
  Builder& TokenOfTop30(std::string token);
  Builder& TokenOfTop40(std::string token);
  Builder& TokenOfTop50(std::string token);
  Builder& TokenOfTop60(std::string token);
  Builder& TokenOfAdImpressionRevenue(std::string token);
  Builder& TokenOfTotalAdsRevenue001(std::string token);

  Result Build() const;

 private:
  std::string _top10, _top20, _top30, _top40, _top50, _top60, _impression, _total;
};

}  // namespace orbix

#include "ads/sdk/KaAdjustTokens.h"

#include <array>
#include <utility>

#include "ads/sdk/KaAdEvents.h"

namespace orbix {

KaAdjustTokens::KaAdjustTokens(std::string t10, std::string t20, std::string t30, std::string t40,
                               std::string t50, std::string t60, std::string impression, std::string total)
    : Top10Token(std::move(t10)),
      Top20Token(std::move(t20)),
      Top30Token(std::move(t30)),
      Top40Token(std::move(t40)),
      Top50Token(std::move(t50)),
      Top60Token(std::move(t60)),
      ADImpressionRevenueToken(std::move(impression)),
      TotalAdsRevenue001Token(std::move(total)) {}

std::map<std::string, std::string> KaAdjustTokens::GetDic() const {
  const std::array<const std::string*, 8> tokens{&Top10Token, &Top20Token, &Top30Token, &Top40Token,
                                                 &Top50Token, &Top60Token, &ADImpressionRevenueToken,
                                                 &TotalAdsRevenue001Token};
  std::map<std::string, std::string> dic;
  for (size_t i = 0; i < tokens.size(); ++i) dic.emplace(std::string(KaAdEvents::All[i]), *tokens[i]);
  return dic;
}

using Builder = KaAdjustTokens::Builder;

Builder& Builder::TokenOfTop10(std::string token) { _top10 = std::move(token); return *this; }
Builder& Builder::TokenOfTop20(std::string token) { _top20 = std::move(token); return *this; }
Builder& Builder::TokenOfTop30(std::string token) { _top30 = std::move(token); return *this; }
Builder& Builder::TokenOfTop40(std::string token) { _top40 = std::move(token); return *this; }
Builder& Builder::TokenOfTop50(std::string token) { _top50 = std::move(token); return *this; }
Builder& Builder::TokenOfTop60(std::string token) { _top60 = std::move(token); return *this; }
Builder& Builder::TokenOfAdImpressionRevenue(std::string token) { _impression = std::move(token); return *this; }
Builder& Builder::TokenOfTotalAdsRevenue001(std::string token) { _total = std::move(token); return *this; }

Builder::Result Builder::Build() const {
  const std::array<const std::string*, 8> tokens{&_top10, &_top20, &_top30, &_top40,
                                                 &_top50, &_top60, &_impression, &_total};
  for (size_t i = 0; i < tokens.size(); ++i)
    if (tokens[i]->empty()) return {std::nullopt, "Lack of token for event:" + std::string(KaAdEvents::All[i])};
  return {KaAdjustTokens(_top10, _top20, _top30, _top40, _top50, _top60, _impression, _total), {}};
}

}  // namespace orbix

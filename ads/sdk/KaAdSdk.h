#pragma once
// KaAdSdk: the bridge class selected for this platform; it is RuDuzAndroid as it is.

#include "ads/sdk/RuDuzAndroid.h"

namespace orbix {

class KaAdSdk final : public RuDuzAndroid {};

}  // namespace orbix

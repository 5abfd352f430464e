// HTTP answer bodies as the client decodes them into the common answer envelope.
#include "shell/net/NetworkUtil.h"
#include "support/FuzzHarness.h"

using namespace orbix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  (void)NetworkUtil::ParseAnswer<NetworkUtil::ResponseData>(fuzz::AsText(data, size));
  return 0;
}

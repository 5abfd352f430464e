#include "shell/platform/MobileService.h"

#include "shell/platform/PlatformUtil.h"

namespace orbix {

void MobileService::Init() {
  _UUID = PlatformUtil::GetUUIDInKeychain();
  _IDFV = PlatformUtil::GetIDFV();
}

}  // namespace orbix

#pragma once
// GEnumDeviceType: the screen class the UI scaling and layouts key on.

#include <cstdint>

namespace orbix {

enum class GEnumDeviceType : int32_t { None = 0, LongPhone = 1, Phone = 4, Pad = 8 };

}  // namespace orbix

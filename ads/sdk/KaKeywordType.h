#pragma once
// KaKeywordType: bit flags of the keyword types the plugin may use; All is every flag.

namespace orbix {

struct KaKeywordType {
  static constexpr int None = 0;
  static constexpr int Channel = 1;
  static constexpr int Campaign = 2;
  static constexpr int UserGroup = 4;
  static constexpr int DeepUser = 8;
  static constexpr int All = 15;
};

}  // namespace orbix

#pragma once
// CubesTemplate: one cube skin, keyed by its index ("0" .. "31"). mat_cnt is the number of
// cube materials the skin colours (1 to 3); unlock_type is a ThemeUnlockType value
// (Default 0, Coin 1, Level 2) and unlock_value the stage that unlocks a Level skin.

#include <string>

namespace orbix {

struct CubesTemplate {
  int id = 0;
  std::string tex_name;
  std::string mat_name;
  int mat_cnt = 0;
  std::string model_name;
  int unlock_type = 0;
  int unlock_value = 0;
};

}  // namespace orbix

#include "shell/ui/TextBase.h"

#include <gtest/gtest.h>

namespace orbix {
namespace {

TEST(TextBaseTest, OnlyBlackYellowAndRedHaveTheirOwnColour) {
  using C = TextBase::TextColor;
  struct Row {
    C name;
    glm::vec4 colour;
  };
  const glm::vec4 white(1.0f);
  const Row rows[] = {
      {C::White, white},
      {C::Black, {0x36 / 255.0f, 0x24 / 255.0f, 0x14 / 255.0f, 1.0f}},
      {C::Yellow, {0xF7 / 255.0f, 0xB6 / 255.0f, 0x38 / 255.0f, 1.0f}},
      {C::Red, {0xDB / 255.0f, 0x1F / 255.0f, 0x0E / 255.0f, 1.0f}},
      {C::Other, white},
      {C::Brown, white},
      {C::Green, white},
      {C::Clear, white},
      {C::BlackPure, white},
      {C::GreenOffste, white},
      {C::GreyInteractable, white},
  };
  for (const Row& row : rows) {
    const glm::vec4 got = TextBase::TextColorType2Color(row.name);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(got[i], row.colour[i]) << "colour " << int(row.name) << " channel " << i;
  }
}

}  // namespace
}  // namespace orbix

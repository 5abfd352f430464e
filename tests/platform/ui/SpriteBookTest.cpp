/*
 * Checks how sprite names become file paths, how nine-slice borders are read from text, and how
 * picture sizes are found without a GL context. Failures come back as an empty optional.
 */
#include "platform/desktop/ui/SpriteBook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/desktop/gl/RgbaImage.h"

namespace orbix {
namespace {

TEST(SpriteBookTest, SidecarBordersParseOrAreRejected) {
  EXPECT_EQ(SpriteBook::ParseBorder("10 12 14 16\n"), glm::vec4(10, 12, 14, 16));
  EXPECT_EQ(SpriteBook::ParseBorder("44 58 44 44"), glm::vec4(44, 58, 44, 44));
  // Exactly four non-negative numbers are accepted. These are empty, too short, negative, too long
  // and not numeric.
  for (const char* bad : {"", "1 2 3", "1 2 3 -4", "1 2 3 4 5", "a b c d"})
    EXPECT_FALSE(SpriteBook::ParseBorder(bad)) << bad;
  EXPECT_EQ(SpriteBook::DefaultBorder({200, 80}), glm::vec4(20));
}

TEST(SpriteBookTest, PixelSizeReadsResourceAndRunTimePicturesWithoutGl) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "orbix_sprite_book_test";
  std::filesystem::create_directories(root / "art" / "sprites");
  ASSERT_TRUE(RgbaImage(30, 20, {1, 2, 3, 255}).WritePng(root / "art" / "sprites" / "btn_green.png"));
  ASSERT_TRUE(RgbaImage(7, 9).WritePng(root / "shot.png"));
  // The resource root is the temporary folder, so btn_green resolves through ResourcePath to the
  // 30 x 20 picture written above.
  const Resources resources(root);
  EXPECT_EQ(SpriteBook::ResourcePath("btn_green"), "art/sprites/btn_green.png");
  EXPECT_EQ(SpriteBook::BorderPath("btn_green"), "art/sprites/btn_green.slice");
  EXPECT_EQ(SpriteBook::PixelSize(resources, "btn_green"), glm::vec2(30, 20));
  // The "file:" prefix takes a path as it is, bypassing art/sprites and the .png suffix.
  EXPECT_EQ(SpriteBook::PixelSize(resources, "file:" + (root / "shot.png").string()), glm::vec2(7, 9));
  EXPECT_FALSE(SpriteBook::PixelSize(resources, "nothing_here"));
  EXPECT_FALSE(SpriteBook::PixelSize(resources, ""));
  EXPECT_FALSE(SpriteBook::PixelSize(resources, "../../etc/passwd")) << "names cannot leave the resource folder";
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace orbix

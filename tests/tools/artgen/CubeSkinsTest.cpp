// The arrow on the generated cube textures: present, pointing to the top of the texture,
// and standing out from the tile on every skin and slot.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "tools/artgen/CubeSkins.h"

namespace orbix::artgen {
namespace {

struct Rgba8 {
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels{nullptr, stbi_image_free};
  int w = 0, h = 0;
  float Luma(int x, int y) const {
    const stbi_uc* p = pixels.get() + (size_t(y) * size_t(w) + size_t(x)) * 4;
    return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
  }
  // Within a few percent of white: the arrow's ink.
  bool NearWhite(int x, int y) const {
    const stbi_uc* p = pixels.get() + (size_t(y) * size_t(w) + size_t(x)) * 4;
    return (255 - p[0]) + (255 - p[1]) + (255 - p[2]) < 60;
  }
  // Near-white pixels of a row across the arrow's side of the tile (the tile's own rim
  // highlight at the edges is not the arrow).
  int WhiteRun(int y) const {
    int n = 0;
    for (int x = 40; x < 216; ++x) n += NearWhite(x, y);
    return n;
  }
};

Rgba8 Load(const std::string& name) {
  Rgba8 img;
  int n = 0;
  std::filesystem::path file = std::filesystem::path(ORBIX_TEST_RESOURCE_DIR) / "art/textures" / (name + ".png");
  img.pixels.reset(stbi_load(file.string().c_str(), &img.w, &img.h, &n, 4));
  return img;
}

TEST(CubeSkinsTest, EveryTextureCarriesAnUpArrowThatStandsOut) {
  for (int skin = 1; skin <= CubeSkins::kCount; ++skin)
    for (int slot = 0; slot <= CubeSkins::kSlots; ++slot) {
      const std::string name = CubeSkins::TextureName(skin, slot);
      SCOPED_TRACE(name);
      Rgba8 img = Load(name);
      ASSERT_TRUE(img.pixels) << "cannot read " << name;
      ASSERT_EQ(img.w, 256);
      // The arrow body runs along the vertical axis...
      for (int y = 70; y <= 200; y += 10) EXPECT_TRUE(img.NearWhite(128, y)) << "y " << y;
      // ...with a head wider than its shaft, and nothing of it above the tip: it points up.
      EXPECT_GT(img.WhiteRun(105), img.WhiteRun(180) * 3 / 2);
      EXPECT_EQ(img.WhiteRun(36), 0);
      EXPECT_GT(img.WhiteRun(180), 30);
      // Contrast along the axis above the tip and across from the shaft to the tile.
      float above = 1.0f, beside = 1.0f;
      for (int y = 12; y <= 48; ++y) above = std::min(above, img.Luma(128, y));
      for (int x = 40; x <= 128; ++x) beside = std::min(beside, img.Luma(x, 180));
      EXPECT_GT(img.Luma(128, 150) - above, 0.25f);
      EXPECT_GT(img.Luma(128, 150) - beside, 0.25f);
    }
}

TEST(CubeSkinsTest, SlotsOfAMultiMaterialSkinDifferAndSlotZeroIsSlotOne) {
  for (int skin : {1, 11, 26}) {
    Canvas a = CubeSkins::DrawFace(skin, 1, 32), b = CubeSkins::DrawFace(skin, 2, 32), zero = CubeSkins::DrawFace(skin, 0, 32);
    EXPECT_NE(a.ToRgba8(), b.ToRgba8()) << skin;
    EXPECT_EQ(a.ToRgba8(), zero.ToRgba8()) << skin;
  }
}

TEST(CubeSkinsTest, TextureNamesFollowTheGamesPattern) {
  EXPECT_EQ(CubeSkins::TextureName(7, 0), "T_Cube_7");
  EXPECT_EQ(CubeSkins::TextureName(1, 3), "T_Cube_1_3");
}

}  // namespace
}  // namespace orbix::artgen

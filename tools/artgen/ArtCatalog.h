#pragma once
// ArtCatalog: every picture the build generates and where it goes under the art folder:
//   textures/<name>.png     cube skins (T_Cube_*), T_Glass, T_GiftBox
//   backgrounds/<name>.png  bg_0 .. bg_5
//   sprites/<name>.png      UI sprites, with sprites/<name>.slice for nine-sliced ones
// plus an index.txt per folder, one "name width height" line per picture (sprites add
// "left bottom right top" when sliced). WriteAll draws on worker threads; the files do
// not depend on their count.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/Sprites.h"

namespace orbix::artgen {

struct ArtItem {
  std::string folder;  // "textures", "backgrounds" or "sprites"
  std::string name;
  int width = 0, height = 0;
  std::optional<SpriteSlice> slice;
  std::function<Canvas()> draw;
};

struct ArtReport {
  int written = 0;
  std::vector<std::string> errors;  // one line per file that failed
};

class ArtCatalog {
 public:
  static std::vector<ArtItem> All();
  static ArtReport WriteAll(const std::filesystem::path& artDir, int threads);
};

}  // namespace orbix::artgen

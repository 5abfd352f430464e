// The generated art folder against what the game asks for: skin-table textures, the
// backgrounds and previews the theme code names, and the sprites the UI code uses.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/model/TapUtil.h"
#include "progression/status/GameConfig.h"
#include "tools/artgen/ArtCatalog.h"

namespace orbix::artgen {
namespace {

const std::filesystem::path kArt = std::filesystem::path(ORBIX_TEST_RESOURCE_DIR) / "art";

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Width and height of a PNG, or {0, 0} when it does not read.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  int w = 0, h = 0, n = 0;
  if (!stbi_info(file.string().c_str(), &w, &h, &n)) return {0, 0};
  return {w, h};
}

// Texture names the skin table implies, by the game's rules: one texture "T_Cube_n" for a
// one-material skin, "T_Cube_n_1".. for the material slots of the others (the shared
// materials are three, so three slots), and "T_Cube_n" as every skin's preview texture.
std::set<std::string> TexturesOfSkinTable() {
  std::istringstream table(ReadFile(std::filesystem::path(ORBIX_SOURCE_DIR) / "assets/Template/CubesTemplate.txt"));
  std::set<std::string> names;
  std::string line;
  for (int row = 0; std::getline(table, line); ++row) {
    if (row < 3 || line.empty() || line == "\r") continue;  // names, types, descriptions
    std::vector<std::string> cells;
    std::stringstream cellStream(line);
    for (std::string cell; std::getline(cellStream, cell, '|');) cells.push_back(cell);
    if (cells.size() < 4) continue;
    const std::string& tex = cells[1];
    int materials = std::stoi(cells[3]);
    names.insert(tex);
    if (materials > 1)
      for (int slot = 1; slot <= 3; ++slot) names.insert(fmt::format("{}_{}", tex, slot));
  }
  return names;
}

TEST(ArtCatalogTest, EveryTextureOfTheSkinTableIsGeneratedAt256) {
  std::set<std::string> names = TexturesOfSkinTable();
  ASSERT_GE(names.size(), 32u) << "the skin table did not parse";
  for (const std::string& name : names) {
    auto [w, h] = PngSize(kArt / "textures" / (name + ".png"));
    EXPECT_EQ(w, 256) << name;
    EXPECT_EQ(h, 256) << name;
  }
}

TEST(ArtCatalogTest, BackgroundsAndThemePreviewsFollowTheGamesNames) {
  for (int i = 0; i < GameConfig::BgThemeCount; ++i) {
    auto [w, h] = PngSize(kArt / "backgrounds" / fmt::format("bg_{}.png", i));
    EXPECT_EQ(w, 540) << i;
    EXPECT_EQ(h, 960) << i;
    std::string preview = fmt::format(fmt::runtime(GameConfig::BgSkinSpriteName), i);
    EXPECT_GT(PngSize(kArt / "sprites" / (preview + ".png")).first, 0) << preview;
  }
  for (int i = 1; i <= GameConfig::CubeThemeCount; ++i) {
    std::string preview = fmt::format(fmt::runtime(GameConfig::CubeSkinSpriteName), i);
    EXPECT_GT(PngSize(kArt / "sprites" / (preview + ".png")).first, 0) << preview;
  }
  for (int difficulty = 0; difficulty < 3; ++difficulty)
    EXPECT_TRUE(std::filesystem::exists(kArt / "sprites" / (TapUtil::GetLevelTag(difficulty) + ".png"))) << difficulty;
}

bool IsSpriteName(std::string_view s) {
  if (s.empty() || s[0] < 'a' || s[0] > 'z') return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// The name of the call whose third argument starts at `at`, or "" when the text before
// it is not "name(first, second, ".
std::string CallOfThirdArgument(std::string_view statement, size_t at) {
  int depth = 0, commas = 0;
  for (size_t i = at; i-- > 0;) {
    char c = statement[i];
    if (c == ')' || c == '}' || c == ']') ++depth;
    else if (c == '[' || c == '{') --depth;
    else if (c == '(' && depth > 0) --depth;
    else if (c == ',' && depth == 0) ++commas;
    else if (c == '(' && depth == 0) {
      if (commas != 2) return {};
      size_t end = i;
      while (end > 0 && statement[end - 1] == ' ') --end;
      size_t begin = end;
      while (begin > 0 && (std::isalnum(static_cast<unsigned char>(statement[begin - 1])) || statement[begin - 1] == '_')) --begin;
      return std::string(statement.substr(begin, end - begin));
    }
    if (depth < 0) return {};
  }
  return {};
}

// Sprite names written as literals in the UI and effect code. Every call that takes a
// sprite, the engine's and the panels' own helpers alike, has it third: (parent, node
// name, sprite); SetSprite and a particle system's texture take it alone.
std::set<std::string> SpritesNamedByTheUiCode() {
  // Calls of the same shape that take analytics or log names, not sprites.
  static const std::set<std::string> notSprites{"Log", "LogEvent"};
  std::set<std::string> names;
  for (const char* dir : {"core", "shell", "progression"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(ORBIX_SOURCE_DIR) / dir)) {
      if (entry.path().extension() != ".cpp") continue;
      std::stringstream text(ReadFile(entry.path()));
      for (std::string statement; std::getline(text, statement, ';');) {
        for (size_t open = statement.find('"'); open != std::string::npos; open = statement.find('"', open + 1)) {
          size_t close = statement.find('"', open + 1);
          if (close == std::string::npos) break;
          std::string_view literal = std::string_view(statement).substr(open + 1, close - open - 1);
          std::string_view before = std::string_view(statement).substr(0, open);
          while (!before.empty() && std::isspace(static_cast<unsigned char>(before.back()))) before.remove_suffix(1);
          bool alone = before.ends_with("SetSprite(") || before.ends_with(".texture =");
          if (IsSpriteName(literal)) {
            std::string call = alone ? std::string() : CallOfThirdArgument(statement, open);
            if (alone || (!call.empty() && !notSprites.count(call))) names.emplace(literal);
          }
          open = close;
        }
      }
    }
  return names;
}

TEST(ArtCatalogTest, EverySpriteTheUiCodeNamesIsGenerated) {
  std::set<std::string> names = SpritesNamedByTheUiCode();
  ASSERT_GE(names.size(), 40u) << "the source scan found too little to mean anything";
  for (const std::string& name : names)
    EXPECT_TRUE(std::filesystem::exists(kArt / "sprites" / (name + ".png"))) << "no sprite " << name;
}

// Nine-slice stretches the middle band of a sprite: every row must be the same across
// the horizontal middle and the shape's coverage the same down the vertical middle
// (vertical gradients may stretch), or corners would smear when a panel grows.
void ExpectStretchableMiddle(const std::filesystem::path& file, int left, int bottom, int right, int top) {
  int w = 0, h = 0, n = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> px(stbi_load(file.string().c_str(), &w, &h, &n, 4), stbi_image_free);
  ASSERT_TRUE(px) << file;
  auto at = [&](int x, int y, int c) { return int(px.get()[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)]); };
  constexpr int kTolerance = 4;
  int worstRow = 0, worstColumn = 0;
  for (int y = 0; y < h; ++y)
    for (int x = left; x < w - right; ++x)
      for (int c = 0; c < 4; ++c) worstRow = std::max(worstRow, std::abs(at(x, y, c) - at(left, y, c)));
  for (int x = 0; x < w; ++x)
    for (int y = top; y < h - bottom; ++y) worstColumn = std::max(worstColumn, std::abs(at(x, y, 3) - at(x, top, 3)));
  EXPECT_LE(worstRow, kTolerance) << file.filename() << ": the horizontal middle is not uniform";
  EXPECT_LE(worstColumn, kTolerance) << file.filename() << ": the vertical middle changes coverage";
}

TEST(ArtCatalogTest, IndexListsEverySpriteAndSlicesFitTheirSprites) {
  std::istringstream index(ReadFile(kArt / "sprites" / "index.txt"));
  std::set<std::string> listed;
  int sliced = 0;
  for (std::string line; std::getline(index, line);) {
    std::istringstream row(line);
    std::string name;
    int w = 0, h = 0;
    row >> name >> w >> h;
    listed.insert(name);
    auto [pw, ph] = PngSize(kArt / "sprites" / (name + ".png"));
    EXPECT_EQ(pw, w) << name;
    EXPECT_EQ(ph, h) << name;
    int left, bottom, right, top;
    if (!(row >> left >> bottom >> right >> top)) {
      EXPECT_FALSE(std::filesystem::exists(kArt / "sprites" / (name + ".slice"))) << name;
      continue;
    }
    ++sliced;
    // The stretchable middle must keep at least one pixel each way.
    EXPECT_LT(left + right, w) << name;
    EXPECT_LT(top + bottom, h) << name;
    ExpectStretchableMiddle(kArt / "sprites" / (name + ".png"), left, bottom, right, top);
    std::istringstream slice(ReadFile(kArt / "sprites" / (name + ".slice")));
    int l2 = -1, b2 = -1, r2 = -1, t2 = -1;
    slice >> l2 >> b2 >> r2 >> t2;
    EXPECT_EQ(std::vector<int>({l2, b2, r2, t2}), std::vector<int>({left, bottom, right, top})) << name;
  }
  EXPECT_GT(sliced, 5);
  for (const auto& entry : std::filesystem::directory_iterator(kArt / "sprites")) {
    if (entry.path().extension() != ".png") continue;
    EXPECT_TRUE(listed.count(entry.path().stem().string())) << entry.path();
  }
}

TEST(ArtCatalogTest, CatalogueNamesAreUniquePerFolder) {
  std::set<std::string> seen;
  for (const ArtItem& item : ArtCatalog::All()) {
    EXPECT_TRUE(seen.insert(item.folder + "/" + item.name).second) << item.name;
  }
}

}  // namespace
}  // namespace orbix::artgen

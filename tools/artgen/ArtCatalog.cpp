#include "tools/artgen/ArtCatalog.h"

#include <fstream>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "tools/artgen/Backgrounds.h"
#include "tools/artgen/CubeSkins.h"
#include "tools/artgen/BlockFaces.h"
#include "tools/levelgen/ParallelFor.h"

namespace orbix::artgen {

std::vector<ArtItem> ArtCatalog::All() {
  std::vector<ArtItem> items;
  const int t = CubeSkins::kTextureSize;
  for (int skin = 1; skin <= CubeSkins::kCount; ++skin)
    for (int slot = 0; slot <= CubeSkins::kSlots; ++slot)
      items.push_back({"textures", CubeSkins::TextureName(skin, slot), t, t, std::nullopt,
                       [skin, slot] { return CubeSkins::DrawFace(skin, slot); }});
  items.push_back({"textures", BlockFaces::kGlassName, BlockFaces::kSize, BlockFaces::kSize, std::nullopt,
                   [] { return BlockFaces::DrawGlass(); }});
  items.push_back({"textures", BlockFaces::kGiftBoxName, BlockFaces::kSize, BlockFaces::kSize, std::nullopt,
                   [] { return BlockFaces::DrawGiftBox(); }});
  for (int bg = 0; bg < Backgrounds::kCount; ++bg)
    items.push_back({"backgrounds", Backgrounds::Name(bg), Backgrounds::kWidth, Backgrounds::kHeight, std::nullopt,
                     [bg] { return Backgrounds::Draw(bg); }});
  for (SpriteArt& s : Sprites::Catalogue())
    items.push_back({"sprites", std::move(s.name), s.width, s.height, s.slice, std::move(s.draw)});
  return items;
}

ArtReport ArtCatalog::WriteAll(const std::filesystem::path& artDir, int threads) {
  ArtReport report;
  std::vector<ArtItem> items = All();
  std::map<std::string, std::string> indexes;  // folder -> index text, in catalogue order
  for (const ArtItem& item : items) {
    std::error_code ec;
    std::filesystem::create_directories(artDir / item.folder, ec);
    std::string& index = indexes[item.folder];
    index += fmt::format("{} {} {}", item.name, item.width, item.height);
    if (item.slice) index += fmt::format(" {} {} {} {}", item.slice->left, item.slice->bottom, item.slice->right, item.slice->top);
    index += '\n';
  }

  std::mutex lock;
  std::vector<char> ok(items.size(), 0);
  levelgen::ParallelFor(items.size(), threads, [&](size_t i) {
    const ArtItem& item = items[i];
    Canvas canvas = item.draw();
    std::filesystem::path dir = artDir / item.folder;
    std::string error;
    if (canvas.Width() != item.width || canvas.Height() != item.height)
      error = fmt::format("{}: drawn {}x{}, listed {}x{}", item.name, canvas.Width(), canvas.Height(), item.width, item.height);
    else if (!canvas.WritePng(dir / (item.name + ".png")))
      error = fmt::format("{}: cannot write {}", item.name, (dir / (item.name + ".png")).string());
    else if (item.slice) {
      std::ofstream out(dir / (item.name + ".slice"), std::ios::trunc);
      out << item.slice->left << ' ' << item.slice->bottom << ' ' << item.slice->right << ' ' << item.slice->top << '\n';
      if (!out) error = fmt::format("{}: cannot write its .slice", item.name);
    }
    if (error.empty()) {
      ok[i] = 1;
    } else {
      std::lock_guard guard(lock);
      report.errors.push_back(std::move(error));
    }
  });
  for (char written : ok) report.written += written;

  for (const auto& [folder, text] : indexes) {
    std::ofstream out(artDir / folder / "index.txt", std::ios::trunc);
    out << text;
    if (!out) report.errors.push_back(fmt::format("cannot write {}/index.txt", folder));
  }
  return report;
}

}  // namespace orbix::artgen

/*
 * Turns a resource path into a file under _root and reads it whole. LoadText and LoadBytes both go
 * through Locate, which refuses empty and escaping paths before it looks at the disk. Nothing is
 * cached, so each call searches and reads again.
 */
#include "engine/resources/Resources.h"

#include <array>
#include <fstream>
#include <iterator>

namespace orbix {
namespace {

// Order is priority: with both a.txt and a.json present, "a" finds a.txt.
constexpr std::array<std::string_view, 5> kExtensions{"", ".txt", ".bytes", ".json", ".gz"};

bool EscapesRoot(std::string_view path) {
  // Resource paths are relative names inside the resource folder, never a way out of it.
  std::filesystem::path p(path);
  // Joining an absolute path to _root would replace the root altogether.
  if (p.is_absolute()) return true;
  for (const auto& part : p)
    if (part == "..") return true;
  return false;
}

template <typename Container>
std::optional<Container> ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Container data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return data;
}

}  // namespace

std::optional<std::filesystem::path> Resources::Locate(std::string_view path) const {
  if (path.empty() || EscapesRoot(path)) return std::nullopt;
  for (std::string_view ext : kExtensions) {
    std::filesystem::path candidate = _root / (std::string(path) + std::string(ext));
    std::error_code ec;
    // With the error code a failed query counts as not found instead of throwing.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  auto file = Locate(path);
  if (!file) return std::nullopt;
  return ReadWhole<std::string>(*file);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) const {
  auto file = Locate(path);
  if (!file) return std::nullopt;
  return ReadWhole<std::vector<uint8_t>>(*file);
}

}  // namespace orbix

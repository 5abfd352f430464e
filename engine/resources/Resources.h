#pragma once
// Resources: read-only files by resource path, from the folder the build produces
// (build/resources). A path is written without extension, as the game names it
// ("Template/LanguageTemplate", "newer_lv/lv00001"); the file may carry one of the known
// extensions. A missing resource answers nullopt; the caller logs and goes on.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbix {

class Resources {
 public:
  explicit Resources(std::filesystem::path root) : _root(std::move(root)) {}

  const std::filesystem::path& Root() const { return _root; }
  // The file behind a resource path, or nullopt when there is none.
  std::optional<std::filesystem::path> Locate(std::string_view path) const;
  bool Exists(std::string_view path) const { return Locate(path).has_value(); }
  std::optional<std::string> LoadText(std::string_view path) const;
  std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path) const;

 private:
  std::filesystem::path _root;
};

}  // namespace orbix

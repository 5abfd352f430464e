#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace orbix {
namespace {

// The account's home from the user database, for processes started without $HOME.
std::string HomeOfUser() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return {};
  return found->pw_dir;
}

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

std::filesystem::path DataFolder::Default() {
  const char* home = std::getenv("HOME");
  std::string fallbackHome;
  if (!IsAbsolute(home)) {
    fallbackHome = HomeOfUser();
    home = fallbackHome.empty() ? nullptr : fallbackHome.c_str();
  }
  return Resolve(std::getenv("XDG_DATA_HOME"), home);
}

std::filesystem::path DataFolder::Resolve(const char* xdgDataHome, const char* home) {
  if (IsAbsolute(xdgDataHome)) return std::filesystem::path(xdgDataHome) / "orbix";
  if (IsAbsolute(home)) return std::filesystem::path(home) / ".local" / "share" / "orbix";
  return std::filesystem::path("orbix-data");
}

}  // namespace orbix

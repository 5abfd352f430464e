// orbix_artgen: draws the game's textures, backgrounds and UI sprites into an art folder.
//
//   orbix_artgen --out DIR [--threads N]
//
// Exit code 0 when every file was written, 1 when one failed, 2 on a usage error.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/artgen/ArtCatalog.h"
#include "tools/levelgen/ParallelFor.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr, "orbix_artgen: %s\nusage: orbix_artgen --out DIR [--threads N]\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  // The build machine is shared with the compiler jobs; a few threads are plenty.
  int threads = std::min(orbix::levelgen::AvailableCpus(), 6);
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--out" && value) {
      out = value;
      ++i;
    } else if (arg == "--threads" && value) {
      std::string_view v(value);
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), threads);
      if (ec != std::errc() || end != v.data() + v.size() || threads < 1 || threads > 256)
        return Usage("--threads needs a number from 1 to 256");
      ++i;
    } else {
      return Usage("unknown or incomplete argument");
    }
  }
  if (out.empty()) return Usage("--out is required");

  auto start = std::chrono::steady_clock::now();
  orbix::artgen::ArtReport report = orbix::artgen::ArtCatalog::WriteAll(out, threads);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const std::string& e : report.errors) std::fprintf(stderr, "artgen: %s\n", e.c_str());
  std::printf("artgen: %d pictures into %s in %.2f s%s\n", report.written, out.c_str(), seconds,
              report.errors.empty() ? "" : " (with errors)");
  return report.errors.empty() ? 0 : 1;
}

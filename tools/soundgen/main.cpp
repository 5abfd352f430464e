// orbix_soundgen: synthesises the game's sound effects as WAV files into a folder.
//
//   orbix_soundgen --out DIR
//
// Exit code 0 when every file was written, 1 when one failed, 2 on a usage error.

#include <cstdio>
#include <string>
#include <string_view>

#include "tools/soundgen/SoundCatalog.h"

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "orbix_soundgen: unknown or incomplete argument\nusage: orbix_soundgen --out DIR\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "orbix_soundgen: --out is required\nusage: orbix_soundgen --out DIR\n");
    return 2;
  }
  std::vector<std::string> failed = orbix::soundgen::SoundCatalog::WriteAll(out);
  for (const std::string& name : failed) std::fprintf(stderr, "soundgen: cannot write %s.wav\n", name.c_str());
  std::printf("soundgen: %zu sounds into %s\n", orbix::soundgen::SoundCatalog::All().size() - failed.size(), out.c_str());
  return failed.empty() ? 0 : 1;
}

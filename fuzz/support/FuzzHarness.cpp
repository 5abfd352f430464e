/*
 * Gives each fuzz process a scratch folder named after its process id and runs engines on
 * subfolders of it. Input files are laid out with FreshDir and WriteFile before a LaunchedEngine
 * is constructed on them, and that constructor also points the status store at the new engine's
 * storage. The scratch folder is made on the first use of ScratchDir and keeps its path for the
 * whole run.
 */
#include "support/FuzzHarness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "progression/status/StatusUtil.h"

namespace orbix::fuzz {
namespace {

std::filesystem::path MakeScratch() {
  // /dev/shm keeps the per-input writes (and their fsyncs) off the disk when it exists;
  // ORBIX_FUZZ_SCRATCH names another base, so a runner can clean up after a crash.
  std::error_code ec;
  const char* chosen = std::getenv("ORBIX_FUZZ_SCRATCH");
  std::filesystem::path base = chosen && *chosen ? std::filesystem::path(chosen)
                               : std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                               : std::filesystem::temp_directory_path();
  std::filesystem::path dir = base / ("orbix-fuzz-" + std::to_string(getpid()));
  // Process ids come round again, so whatever an earlier run left under the same name is cleared
  // first.
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  return dir;
}

void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchDir(), ec);
}

}  // namespace

void Init() {
  static const bool done = [] {
    Log::SetEnabled(false);
    std::atexit(RemoveScratch);
    return true;
  }();
  (void)done;
}

const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = MakeScratch();
  return dir;
}

std::filesystem::path FreshDir(std::string_view name) {
  std::filesystem::path dir = ScratchDir() / name;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  return dir;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "fuzz harness: cannot write %s\n", file.c_str());
    std::abort();
  }
}

LaunchedEngine::LaunchedEngine(const std::filesystem::path& dataDir, const std::filesystem::path& resourceDir) {
  EngineConfig config;
  config.dataDir = dataDir;
  config.resourceDir = resourceDir;
  _engine = std::make_unique<Engine>(config);
  StatusUtil::Bind(&_engine->GetStorage());
}

LaunchedEngine::~LaunchedEngine() {
  // The status store is unbound first, since after the reset its pointer would lead to a destroyed
  // Storage.
  StatusUtil::Bind(nullptr);
  _engine.reset();
}

LaunchedEngine& RunEngine() {
  // The two folders are made on the first call only. Calling FreshDir("data") later would empty
  // the folder under the running engine.
  static LaunchedEngine* engine = new LaunchedEngine(FreshDir("data"), FreshDir("resources"));
  return *engine;
}

}  // namespace orbix::fuzz

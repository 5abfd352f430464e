// The preference file and the status file as found at launch. Whatever they hold, the
// status reads must answer and a value written afterwards must be there after a relaunch.
#include <cstdio>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "progression/status/StatusUtil.h"
#include "support/FuzzHarness.h"

using namespace orbix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  if (size == 0) return 0;
  const std::string_view body = fuzz::AsText(data + 1, size - 1);
  const std::filesystem::path dataDir = fuzz::FreshDir("data");
  const std::filesystem::path resources = fuzz::FreshDir("resources");
  // The parity of the first byte picks the file to damage: 4 puts the body in the preference file,
  // 3 in the status file. The other file does not exist at the first launch.
  const bool prefs = data[0] % 2 == 0;
  fuzz::WriteFile(dataDir / (prefs ? Storage::kPreferencesFileName : Storage::kDefaultFileName), body);
  {
    // The block ends this engine before the second one opens the same folder, so the second launch
    // starts from what the first left on disk.
    fuzz::LaunchedEngine engine(dataDir, resources);
    (void)StatusUtil::TotalNowLevel.Get();
    (void)StatusUtil::TotalHighestLevel.Get();
    (void)StatusUtil::LaunchTime.Get();
    (void)StatusUtil::GetInstallReferrerInfo.Get();
    Storage& storage = engine.Get().GetStorage();
    (void)storage.Prefs().GetFloat("FuzzFloat", 1.5f);
    (void)storage.Prefs().GetString("FuzzText", "x");
    // No explicit sync follows for the preferences, so this number has to reach the disk by the
    // time the engine is torn down.
    storage.Prefs().SetInt("FuzzWritten", 7);
    SaveFile& file = storage.DefaultFile();
    (void)file.Get<std::string>("FuzzText", std::string());
    file.Set<int32_t>("FuzzWritten", 9);
    if (!file.Sync()) __builtin_trap();
  }
  fuzz::LaunchedEngine relaunched(dataDir, resources);
  Storage& storage = relaunched.Get().GetStorage();
  // The -1 defaults match neither 7 nor 9, so a lost value cannot pass for a kept one.
  const int32_t pref = storage.Prefs().GetInt("FuzzWritten", -1);
  const int32_t saved = storage.DefaultFile().Get<int32_t>("FuzzWritten", -1);
  if (pref != 7 || saved != 9) {
    std::fprintf(stderr, "write after a damaged %s lost: prefs %d, status file %d\n", prefs ? "prefs" : "status file",
                 pref, saved);
    std::abort();
  }
  return 0;
}

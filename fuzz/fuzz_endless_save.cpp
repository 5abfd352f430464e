// "endless.dat", the saved endless run. The first byte picks the whole file as found on
// disk, or the record text itself; a record that parses must survive its own round trip.
#include <cstdio>
#include <cstdlib>

#include "core/board/EndlessData.h"
#include "core/board/EndlessModeController.h"
#include "support/FuzzHarness.h"

using namespace orbix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  if (size == 0) return 0;
  const std::string_view body = fuzz::AsText(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    const std::filesystem::path dataDir = fuzz::FreshDir("data");
    fuzz::WriteFile(dataDir / EndlessModeController::SaveFileName, body);
    fuzz::LaunchedEngine engine(dataDir, fuzz::FreshDir("resources"));
    (void)EndlessModeController::GetPersistenceData();
    return 0;
  }
  std::string error;
  const std::optional<EndlessData> record = EndlessData::Parse(body, error);
  if (!record) return 0;
  const std::string written = record->ToJsonText();
  const std::optional<EndlessData> again = EndlessData::Parse(written, error);
  if (!again || again->Entities != record->Entities || again->ElAwayCubes != record->ElAwayCubes ||
      again->ElLayers != record->ElLayers) {
    std::fprintf(stderr, "endless record changed in its round trip (%s):\n%s\n", error.c_str(), written.c_str());
    std::abort();
  }
  return 0;
}

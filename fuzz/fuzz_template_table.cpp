// The template tables shipped as text resources. The first byte picks the table the rest
// of the input replaces; the other tables are missing, which the loader must also take.
#include "engine/resources/Resources.h"
#include "progression/text/TemplateService.h"
#include "support/FuzzHarness.h"

using namespace orbix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  if (size == 0) return 0;
  const std::filesystem::path root = fuzz::FreshDir("resources");
  const std::string_view table = TemplateService::TableNames[data[0] % TemplateService::TableNames.size()];
  fuzz::WriteFile(root / "Template" / (std::string(table) + ".txt"), fuzz::AsText(data + 1, size - 1));
  TemplateService& service = TemplateService::Instance();
  service.Init(Resources(root));
  // Every stored row must be found again under its own key.
  for (const auto& [key, row] : service.GetCubesTemplate())
    if (service.GetCubesTemplate().Find(key) != &row) __builtin_trap();
  for (const auto& [key, row] : service.GetLanguageTemplate())
    if (service.GetLanguageTemplate().Find(key) != &row) __builtin_trap();
  return 0;
}

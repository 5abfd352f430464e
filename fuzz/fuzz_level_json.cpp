// Level-file text (after decompression): both file forms through the strict parser and
// the reader that builds a playable level from them.
#include <cstdio>
#include <cstdlib>

#include "core/model/LevelDataReader.h"
#include "core/model/LevelFileParser.h"
#include "support/FuzzHarness.h"

using namespace orbix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  const std::string_view text = fuzz::AsText(data, size);
  const auto normal = LevelFileParser::ParseNormal(text);
  const auto boss = LevelFileParser::ParseBoss(text);
  for (bool isBoss : {false, true}) {
    bool hasEntities = false;
    const GameData level = LevelDataReader::BuildGameData(text, isBoss, hasEntities);
    // A level the parser rejected must come back empty, never half-read.
    const bool parsed = isBoss ? boss && boss->hasDts : normal.has_value();
    if (!parsed && !level.Entities.empty()) {
      std::fprintf(stderr, "rejected %s file produced %zu entities\n", isBoss ? "boss" : "normal", level.Entities.size());
      std::abort();
    }
  }
  return 0;
}

/*
 * Builds the two texts the logger's templates need: the prefixed pattern handed to fmt, and the
 * fallback line used when fmt rejects that pattern.
 */
#include "shell/platform/VantLog.h"

namespace orbix::detail {

std::string VantLogPrefix(std::string_view tag, std::string_view typeName, std::string_view message) {
  std::string built = "[Vant-Orbix] ";
  if (!tag.empty()) {
    built += '[';
    built += tag;
    built += "] ";
  }
  if (!typeName.empty()) {
    built += '[';
    built += typeName;
    built += "] ";
  }
  built += message;
  return built;
}

// `built` goes in as plain text with its braces intact and is not formatted again, so this line
// cannot fail the same way.
std::string VantLogFormatFailure(std::string_view built, const std::vector<std::string>& argTexts) {
  std::string line = "Format exception while logging message { ";
  line += built;
  line += " } with arguments { ";
  for (size_t i = 0; i < argTexts.size(); ++i) {
    if (i > 0) line += ',';
    line += argTexts[i];
  }
  line += " }";
  return line;
}

}  // namespace orbix::detail

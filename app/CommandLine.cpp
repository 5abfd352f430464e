#include "app/CommandLine.h"

#include <cstdlib>

namespace orbix {

const char* CommandLine::Usage() {
  return "usage: orbix play [--headless] [--data-dir DIR] [--resources DIR] [--seconds S]\n"
         "       orbix help\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine cl;
  size_t i = 0;
  if (i < args.size() && !args[i].starts_with("-")) cl.command = args[i++];
  if (cl.command != "play" && cl.command != "help") {
    cl.error = "unknown command: " + cl.command;
    return cl;
  }
  auto value = [&](const std::string& option) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      cl.error = option + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  for (; i < args.size() && cl.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--data-dir") {
      if (auto v = value(a)) cl.dataDir = *v;
    } else if (a == "--resources") {
      if (auto v = value(a)) cl.resourceDir = *v;
    } else if (a == "--seconds") {
      if (auto v = value(a)) {
        char* end = nullptr;
        cl.seconds = std::strtod(v->c_str(), &end);
        if (end == v->c_str() || *end != '\0' || cl.seconds < 0) cl.error = "--seconds needs a number >= 0";
      }
    } else if (a == "-h" || a == "--help") {
      cl.command = "help";
    } else {
      cl.error = "unknown option: " + a;
    }
  }
  return cl;
}

}  // namespace orbix

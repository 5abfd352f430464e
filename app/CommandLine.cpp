#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace orbix {

const char* CommandLine::Usage() {
  return "usage: orbix play [--headless] [--data-dir DIR] [--resources DIR] [--seconds S] [--autoplay N]\n"
         "       orbix drive [--data-dir DIR] [--resources DIR]\n"
         "       orbix help\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine cl;
  size_t i = 0;
  if (i < args.size() && !args[i].starts_with("-")) cl.command = args[i++];
  if (cl.command != "play" && cl.command != "drive" && cl.command != "help") {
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
  auto playOnly = [&](const std::string& option) {
    if (cl.command == "play") return true;
    cl.error = option + " is an option of play, not of " + cl.command;
    return false;
  };
  for (; i < args.size() && cl.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      if (playOnly(a)) cl.headless = true;
    } else if (a == "--data-dir") {
      if (auto v = value(a)) cl.dataDir = *v;
    } else if (a == "--resources") {
      if (auto v = value(a)) cl.resourceDir = *v;
    } else if (a == "--seconds") {
      if (!playOnly(a)) break;
      if (auto v = value(a)) {
        char* end = nullptr;
        cl.seconds = std::strtod(v->c_str(), &end);
        if (end == v->c_str() || *end != '\0' || !(cl.seconds >= 0)) cl.error = "--seconds needs a number >= 0";
      }
    } else if (a == "--autoplay") {
      if (!playOnly(a)) break;
      if (auto v = value(a)) {
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(v->c_str(), &end, 10);
        if (end == v->c_str() || *end != '\0' || errno != 0 || n < 1 || n > 1000000)
          cl.error = "--autoplay needs a whole number of levels from 1 to 1000000";
        else
          cl.autoplay = int(n);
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

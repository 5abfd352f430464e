#pragma once
// CommandLine: the `orbix` command line, parsed into one plain record.
//
//   orbix play [--headless] [--data-dir D] [--resources R] [--seconds S]
//   orbix help
// Unknown options are an error with a usage line, never silently ignored.

#include <optional>
#include <string>
#include <vector>

namespace orbix {

struct CommandLine {
  std::string command = "play";
  bool headless = false;
  std::string dataDir;       // empty: the default data folder
  std::string resourceDir;   // empty: the build's resource folder
  double seconds = 3.0;      // headless run length in engine seconds
  std::string error;         // set when parsing failed

  static CommandLine Parse(const std::vector<std::string>& args);
  static const char* Usage();
};

}  // namespace orbix

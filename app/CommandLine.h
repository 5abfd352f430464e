#pragma once
// CommandLine: the `orbix` command line, parsed into one plain record.
//
//   orbix play [--headless] [--data-dir D] [--resources R] [--seconds S] [--autoplay N]
//   orbix drive [--data-dir D] [--resources R]
//   orbix help
// Unknown options, and options of another command, are an error with a usage line, never
// silently ignored.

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
  int autoplay = 0;          // levels the bot plays; 0: no bot
  std::string error;         // set when parsing failed

  static CommandLine Parse(const std::vector<std::string>& args);
  static const char* Usage();
};

}  // namespace orbix

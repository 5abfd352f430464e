#pragma once
// OrbixApp: set-up, run and clean-up of one `orbix` process.

#include "app/CommandLine.h"

namespace orbix {

class OrbixApp {
 public:
  // Returns the process exit code.
  static int Run(const CommandLine& commandLine);

 private:
  static int RunHeadless(const CommandLine& commandLine);
};

}  // namespace orbix

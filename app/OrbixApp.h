#pragma once
// OrbixApp: set-up, run and clean-up of one `orbix` process: the plain headless run, the
// bot (`play --autoplay N`) and the automation driver (`drive`).

#include "app/CommandLine.h"
#include "app/HeadlessApp.h"

namespace orbix {

class OrbixApp {
 public:
  // Returns the process exit code.
  static int Run(const CommandLine& commandLine);
  // The resource and data folders the command line names, or the build's and XDG defaults.
  static HeadlessAppConfig ConfigFor(const CommandLine& commandLine);

 private:
  static int RunHeadless(const CommandLine& commandLine);
};

}  // namespace orbix

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/OrbixApp.h"
#include "shell/net/NetworkUtil.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const int code = orbix::OrbixApp::Run(orbix::CommandLine::Parse(args));
  // Requests still in flight are abandoned rather than waited for.
  orbix::NetworkUtil::Shutdown();
  return code;
}

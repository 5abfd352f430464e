#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/OrbixApp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return orbix::OrbixApp::Run(orbix::CommandLine::Parse(args));
}

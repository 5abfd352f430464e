#include "app/OrbixApp.h"

#include <cstdio>
#include <filesystem>

#include "core/app/LaunchManager.h"
#include "core/app/MainEnter.h"
#include "core/app/StartScene.h"
#include "engine/core/Engine.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UIManager.h"
#include "progression/status/StatusUtil.h"

namespace orbix {

int OrbixApp::Run(const CommandLine& commandLine) {
  if (!commandLine.error.empty()) {
    std::fprintf(stderr, "orbix: %s\n%s", commandLine.error.c_str(), CommandLine::Usage());
    return 2;
  }
  if (commandLine.command == "help") {
    std::fputs(CommandLine::Usage(), stdout);
    return 0;
  }
  if (!commandLine.headless)
    std::puts("orbix: the window front-end is not part of this build yet; running the headless start-up.");
  return RunHeadless(commandLine);
}

int OrbixApp::RunHeadless(const CommandLine& commandLine) {
  EngineConfig config;
  config.resourceDir = commandLine.resourceDir.empty() ? std::filesystem::path(ORBIX_DEFAULT_RESOURCE_DIR)
                                                       : std::filesystem::path(commandLine.resourceDir);
  config.dataDir = commandLine.dataDir.empty() ? DataFolder::Default() : std::filesystem::path(commandLine.dataDir);
  std::printf("orbix: resources %s\norbix: data folder %s\n", config.resourceDir.c_str(), config.dataDir.c_str());

  Engine engine(config);
  StartScene::Build(engine);  // MainEnter starts with the first frame

  constexpr float kFrame = 1.0f / 60.0f;
  const int frames = int(commandLine.seconds * 60.0);
  for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  engine.SendApplicationQuit();

  std::printf("orbix: ran %d frames (%.2f s of engine time)\n", frames, engine.Time().time);
  std::printf("orbix: start-up finished: %s\n", LaunchManager::Instance().IsInited ? "yes" : "no");
  std::printf("orbix: launches %d, launch days %d, version %s (installed %s)\n", StatusUtil::LaunchTime.Get(),
              StatusUtil::LaunchDay.Get(), StatusUtil::CurrentVersion.Get().c_str(),
              StatusUtil::InstallVersion.Get().c_str());
  std::printf("orbix: open panels: %s\n", engine.UI().DescribeOpenPanels().c_str());
  return 0;
}

}  // namespace orbix

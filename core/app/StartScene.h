#pragma once
// StartScene: what the first scene holds, built in code: the "TestManager" object with the
// build's test settings and the log console, and the "MainEnter" object that starts the
// game. The window front-end, the headless runner and the tests all start the game here.

#include <filesystem>

namespace orbix {

class Engine;
class MainEnter;

class StartScene {
 public:
  // Loads the build settings, binds the status store to the engine's storage and builds the
  // scene objects. Returns the MainEnter component, which starts the game in the first frame.
  static MainEnter& Build(Engine& engine);
};

}  // namespace orbix

#pragma once
// MainEnter: the component the start scene carries; it starts the game.
//
// When it starts it fixes the frame rate, the number format and the UI reference
// resolution (InitGUI), initialises the services in a fixed order (InitManager; later
// steps read what earlier ones set) and opens the preload panel. It runs once per process.

#include "engine/scene/Component.h"

namespace orbix {

class MainEnter : public Component {
 public:
  static void TotalInit();
  static void InitGUI();
  static void InitManager();

 protected:
  void Awake() override;
  // Before the first frame after creation: logs "Total Init" and runs TotalInit.
  void Start() override;
};

}  // namespace orbix

#pragma once
// GameEvents: the puzzle core's records on the engine's event bus. Plain structs with
// public fields; sent and received on the main thread.

namespace orbix {

// The step tutorial pop-up was tapped: the home screen shows the step counter again.
struct GameStepTutorialFinishedEvent {};

}  // namespace orbix

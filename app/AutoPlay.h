#pragma once
// AutoPlay: the bot of `orbix play --headless --autoplay N`. It plays N levels from the
// stored progress through the real game, as a player would: it waits for the home screen,
// taps only cubes the solver says can leave now, and now and then a blocked one to
// exercise the bump (only while the steps left still cover the board), answers the entry
// pop-ups, and clicks "next" on the result panel by its path once the button has faded in.
//
// One line per level: overall number, normal or boss (with its number within the type),
// entries, steps given, steps used, taps (bumps among them) and the result. A level the
// bot cannot finish (lost, no cube can leave, or no progress within its time budget) ends
// the run with a non-zero exit code. Deterministic: the picks come from a fixed seed and
// the clock starts where the configuration says. Main thread only.

#include <cstdint>
#include <iosfwd>
#include <random>
#include <string>
#include <vector>

#include "app/HeadlessApp.h"
#include "core/model/LevelType.h"

namespace orbix {

class AutoPlay {
 public:
  struct LevelResult {
    int overall = 0;
    LevelType type = LevelType::Normal;
    int number = 0;  // within its type
    int entries = 0;
    int stepsGiven = 0;
    int stepsUsed = 0;
    int taps = 0;
    int bumps = 0;
    bool won = false;
    std::string result;  // "won", or what went wrong
  };

  // One tap in this many is a blocked cube, when the steps allow it.
  static constexpr int kBumpOneIn = 8;

  explicit AutoPlay(HeadlessAppConfig config, uint64_t seed = 1);

  // Plays `levels` levels, printing a line per level to `out`, then quits the app.
  // Returns 0 when every level was won, 1 otherwise.
  int Run(int levels, std::ostream& out);

  const std::vector<LevelResult>& Results() const { return _results; }
  HeadlessApp& App() { return _app; }
  // The line printed for a level.
  static std::string Describe(const LevelResult& level);

 private:
  // Steps until `done` holds, answering pop-ups on the way; false after `seconds`.
  template <typename Done>
  bool StepUntil(Done&& done, double seconds);
  // One frame of attention to whatever covers the home screen. False when a pop-up is
  // there that the bot cannot answer.
  void AnswerPopup();
  // Clicks the node when it is visible and takes the click.
  bool ClickWhenVisible(const std::string& path);
  LevelResult PlayLevel();

  HeadlessApp _app;
  std::mt19937_64 _random;
  std::vector<LevelResult> _results;
  double _lastStart = -1.0;
};

}  // namespace orbix

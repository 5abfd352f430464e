/*
 * Plays levels without a player by reading the game state and clicking what a player could click.
 * Run repeats PlayLevel until a level is not won or the requested count is reached, then prints a
 * summary and quits the app. PlayLevel waits for a new level, taps once per frame at most and
 * finally dismisses the result panel. Pop-ups are answered on the way by AnswerPopup, and time
 * advances only through StepFrames, so nothing moves between two steps.
 */
#include "app/AutoPlay.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string_view>

#include <fmt/format.h>

#include "app/GameProbe.h"
#include "core/app/GameManager.h"
#include "core/board/LevelModeController.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIPanel.h"
#include "progression/status/StatusUtil.h"

namespace orbix {
namespace {

constexpr std::string_view kHome = "PanelHome";
constexpr std::string_view kResult = "PanelPopGameComplete";
constexpr const char* kNext = "PanelPopGameComplete/PanelBase/ImgBaseUI/ImgPopBg/CompleteHolder/BtnNext";

// How the bot answers each pop-up that can cover the home screen; no button: it closes
// by itself. A pop-up not listed is answered by its dialog's close button, if it shows one.
struct PopupAnswer {
  std::string_view panel;
  const char* button;
};
constexpr PopupAnswer kPopups[] = {
    {"PanelPopGetCoin", nullptr},
    {"PanelPopTutorialStep", "PanelPopTutorialStep/PanelBase/ImgBaseUI/BtnTap"},
    {"PanelPopDailySginin", "PanelPopDailySginin/PanelBase/ImgBaseUI/ImgPopBg/BtnClaim"},
    {kResult, kNext},
};

UIManager& UI() { return Engine::Get().UI(); }

UIPanel* Top() { return UI().GetTopPanel(); }

bool HomeOnTop() {
  UIPanel* top = Top();
  return top && top->PanelName() == kHome;
}

// What the player sees of a node: the product of the canvas groups' alphas above it.
float VisibleAlpha(const SceneObject* node) {
  // Two nested groups at 0.5 give 0.25; a node without groups above it counts as 1.
  float alpha = 1.0f;
  for (; node; node = node->Parent())
    if (const CanvasGroup* group = node->GetComponent<CanvasGroup>()) alpha *= group->Alpha();
  return alpha;
}

// -1 stands for no GameManager yet.
double StartTime() { return GameManager::Exists() ? GameManager::Instance().StartTime() : -1.0; }

// Errors and warnings still reach standard error; the per-level lines are the output.
class QuietLog {
 public:
  QuietLog() {
    // Normal output is switched off first and the listener then prints what is not a plain log
    // line. The precision in the format is needed because a string_view need not end in a zero.
    Log::SetOutput(nullptr);
    _listener = Log::AddListener([](LogType type, std::string_view line) {
      if (type != LogType::Log) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    });
  }
  ~QuietLog() {
    Log::RemoveListener(_listener);
    Log::SetOutput(stderr);
  }

 private:
  uint64_t _listener = 0;
};

}  // namespace

AutoPlay::AutoPlay(HeadlessAppConfig config, uint64_t seed) : _app(std::move(config)), _random(seed) {}

std::string AutoPlay::Describe(const LevelResult& r) {
  return fmt::format("level={} type={} number={} entries={} steps={} used={} taps={} bumps={} result={}", r.overall,
                     r.type == LevelType::Boss ? "boss" : "normal", r.number, r.entries, r.stepsGiven, r.stepsUsed,
                     r.taps, r.bumps, r.result);
}

int AutoPlay::Run(int levels, std::ostream& out) {
  // Created before Launch, so the start-up log is silenced too; the destructor restores output on
  // return.
  QuietLog quiet;
  const auto wallStart = std::chrono::steady_clock::now();
  if (!_app.Running()) _app.Launch();
  const uint64_t firstFrame = _app.GetEngine().Time().frameCount;
  int won = 0;
  for (int i = 0; i < levels; ++i) {
    _results.push_back(PlayLevel());
    out << Describe(_results.back()) << '\n';
    out.flush();
    // The run ends at the first level not won: losing the third of five prints three level lines,
    // then "2 of 5", and returns 1.
    if (!_results.back().won) break;
    ++won;
  }
  const uint64_t frames = _app.GetEngine().Time().frameCount - firstFrame;
  // Frames count as 1/60 second: 7200 frames are 120 s of game time, and done in 4 s they show as
  // 30x.
  const double engineSeconds = double(frames) / 60.0;
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  out << fmt::format("autoplay: {} of {} levels won; {} frames ({:.1f} s of game time) in {:.2f} s ({:.0f}x real time)\n",
                     won, levels, frames, engineSeconds, wallSeconds,
                     wallSeconds > 0.0 ? engineSeconds / wallSeconds : 0.0);
  out.flush();
  _app.Quit();
  return won == levels ? 0 : 1;
}

template <typename Done>
bool AutoPlay::StepUntil(Done&& done, double seconds) {
  // 30 seconds become 1800 frames. The condition is tested before each frame and once more after
  // the last, so success on the final frame still counts.
  const int64_t frames = int64_t(seconds * 60.0);
  for (int64_t i = 0; i < frames; ++i) {
    if (done()) return true;
    AnswerPopup();
    _app.StepFrames(1);
  }
  return done();
}

bool AutoPlay::ClickWhenVisible(const std::string& path) {
  SceneObject* node = UI().FindByPath(path);
  // A panel still fading in is left alone and tried again on a later frame; 0.99 instead of 1
  // leaves room for float rounding.
  if (!node || !node->ActiveInHierarchy() || VisibleAlpha(node) < 0.99f) return false;
  return UI().ClickPath(path).outcome == UIClickResult::Outcome::Clicked;
}

void AutoPlay::AnswerPopup() {
  UIPanel* top = Top();
  if (!top || top->PanelName() == kHome || top->GetState() != UIPanel::State::Open) return;
  for (const PopupAnswer& answer : kPopups) {
    if (top->PanelName() != answer.panel) continue;
    // The click result is ignored, because the next frame tries again while the panel stays on
    // top. An entry without a button returns too and so never reaches the close button below.
    if (answer.button) ClickWhenVisible(answer.button);
    return;
  }
  ClickWhenVisible(top->PanelName() + "/PanelBase/ImgBaseUI/ImgPopBg/BtnClose");
}

AutoPlay::LevelResult AutoPlay::PlayLevel() {
  LevelResult r;
  const bool started = StepUntil(
      [&] {
        const GameState state = GameProbe::CurrentState();
        // The start time must differ from the last one played; otherwise the finished level, still
        // loaded, would be taken for the next.
        return GameProbe::Level() && StartTime() != _lastStart &&
               (state == GameState::Playing || state == GameState::Complete);
      },
      120.0);
  r.overall = StatusUtil::TotalNowLevel;
  r.type = StatusUtil::NowLevelType;
  r.number = StatusUtil::GetNowLevelIndex();
  if (!started) {
    r.result = "not-started";
    return r;
  }
  _lastStart = StartTime();
  // The pointer is not null here: the wait above tested it, and no frame has run since.
  LevelModeController& level = *GameProbe::Level();
  r.entries = int(level.CurGameData().Entities.size());
  r.stepsGiven = level.maxStep;

  // Generous: a player-paced tap every frame needs entries / 60 seconds.
  const int64_t budget = int64_t(60.0 * (120.0 + r.entries));
  for (int64_t frame = 0;; ++frame) {
    const GameState state = GameProbe::CurrentState();
    if (state == GameState::Complete) {
      r.won = true;
      break;
    }
    if (state == GameState::Failed) {
      r.result = "lost";
      break;
    }
    // The limit covers the whole level and is not reset by a tap. With 300 entries it is 60 * (120
    // + 300) = 25200 frames.
    if (frame >= budget) {
      r.result = "no-progress";
      break;
    }
    if (state == GameState::Playing && HomeOnTop() && level.BoardCount() > 0) {
      std::vector<CellKey> movable = GameProbe::MovableCells();
      // Tested before untappable cells are removed: a cell that can leave but cannot be tapped yet
      // means waiting a frame, not being stuck.
      if (movable.empty()) {
        r.result = fmt::format("stuck:{}-objects-none-can-leave", level.BoardCount());
        break;
      }
      std::erase_if(movable, [](CellKey cell) { return !GameProbe::IsTappable(cell); });
      // A bump costs a step: only while the steps left still cover every object left.
      const bool stepsFree = !StatusUtil::Tutorial6LimitStepFinished.Get();
      // With 10 steps and 9 objects left, a bump leaves 9 for 9 and is allowed; with 10 objects it
      // is not.
      const bool canSpare = stepsFree || level.stepsCount - 1 >= level.BoardCount();
      std::optional<CellKey> target;
      if (canSpare && _random() % kBumpOneIn == 0) {
        target = GameProbe::BlockedCube(_random());
        if (target && GameProbe::IsTappable(*target)) {
          ++r.bumps;
        } else {
          target.reset();
        }
      }
      // Also the fallback when the chosen blocked cube was missing or not tappable. If nothing is
      // tappable, the frame passes without a tap.
      if (!target && !movable.empty()) target = movable[size_t(_random() % movable.size())];
      if (target) {
        GameProbe::Tap(*target);
        ++r.taps;
      }
    } else {
      AnswerPopup();
    }
    _app.StepFrames(1);
  }
  r.stepsUsed = level.maxStep - level.stepsCount;
  if (!r.won) return r;

  // The result panel opens after the win; "next" grants the coins and closes it.
  const bool shown = StepUntil([] { return UI().IsOpen(kResult); }, 30.0);
  // StepUntil calls AnswerPopup, which presses the next button listed in kPopups; this only waits
  // for the panel to go.
  const bool answered = shown && StepUntil([] { return !UI().IsOpen(kResult); }, 60.0);
  if (!answered) {
    // A won level whose panel cannot be dismissed counts as not won, which makes Run stop.
    r.won = false;
    r.result = shown ? "result-panel-stuck" : "no-result-panel";
    return r;
  }
  r.result = "won";
  return r;
}

}  // namespace orbix

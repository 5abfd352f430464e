#pragma once
// TextHyperlink: a text whose links, written <a href=TARGET>label</a>, show only their label
// and open TARGET in the browser when tapped.
//
// SetText parses the tags (colour tags stay for the renderer but do not count as characters);
// link indices are code points of what the player sees. BoxList comes from the per-character
// layout with the installed metrics, one rectangle per line, in the node's local space
// (relative to its pivot), refreshed by Links() and on each tap, so a later resize is seen.
// The widget takes taps through a Button it adds on its node when the node has no
// Selectable. Component; main thread only.

#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/TextCharLayout.h"
#include "engine/ui/UIRect.h"
#include "shell/ui/TextBase.h"

namespace orbix {

class TextHyperlink : public TextBase {
 public:
  struct HyperlinkInfo {
    int StartIndex = 0;  // first code point of the label in the shown characters
    int EndIndex = 0;    // one past the last
    std::string Name;    // the href target
    std::vector<UIRect> BoxList;
  };

  // A link as parsed: its label's code point range in the shown characters.
  struct ParsedLink {
    int start = 0;
    int end = 0;
    std::string name;
  };

  // Parses `raw` and shows its labels.
  void SetText(std::string raw);
  const std::string& RawText() const { return _raw; }
  // The characters the player sees (no tags), what the indices count.
  const std::string& ShownCharacters() const { return _plain; }
  const std::vector<HyperlinkInfo>& Links();

  // A tap at a screen point: opens the link under it. False when no link is there.
  bool TapAt(glm::vec2 screen);
  // The link whose rectangles contain a point of the node's local space, or null.
  const HyperlinkInfo* LinkAtLocal(glm::vec2 local);

  bool ShowTestBound() const { return _showTestBound; }
  void SetShowTestBound(bool show);

  // [SECTION] Shared with LinkImageText
  // Byte ranges of the whole match and of each group.
  struct Match {
    std::vector<std::pair<size_t, size_t>> group;
  };
  // Every non-overlapping match of a UTF-8, single-line-mode PCRE2 pattern, in order.
  static std::vector<Match> FindAll(std::string_view pattern, std::string_view text);
  // `raw` with each link replaced by its label; the links' ranges are code points of the
  // visible characters (`plain`: tags removed when `richText`).
  static std::string ParseLinks(std::string_view raw, bool richText, std::vector<ParsedLink>& links, std::string& plain);
  // Per line, the union of the drawn characters in [start, end).
  static void BoxesOf(const TextCharLayoutResult& layout, int start, int end, std::vector<UIRect>& out);
  // The screen point of the tap being delivered to the UI this frame, when the pointer came
  // through the engine's Input.
  static bool CurrentTapPoint(glm::vec2& screen);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void RefreshBoundBoxes();

  std::string _raw;
  std::string _plain;
  std::vector<HyperlinkInfo> _links;
  TextCharLayoutResult _layout;
  uint64_t _clickSubscription = 0;
  bool _showTestBound = false;
};

}  // namespace orbix

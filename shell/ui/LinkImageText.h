#pragma once
// LinkImageText: a text with links (<a href=NAME>label</a>) that raise onHrefClick(NAME)
// when tapped, and inline pictures written <quad name=N size=S width=W />.
//
// A quad takes one em-space character in the shown text; its picture is an Image child from
// a pool kept on the node ("QuadImage[i]", hidden when unused), centred on that character,
// S pixels tall (S% is a share of the font size) and S x W wide. The sprite is
// funLoadSprite(N) when set, else N itself. Link indices, boxes and the tap come from the
// same layout as TextHyperlink. Taps arrive through a Button added on the node when it has
// no Selectable. Component; main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ObjectId.h"
#include "engine/events/Multicast.h"
#include "engine/ui/TextCharLayout.h"
#include "engine/ui/UIRect.h"
#include "shell/ui/TextBase.h"

namespace orbix {

class LinkImageText : public TextBase {
 public:
  struct HrefInfo {
    int startIndex = 0;  // first code point of the label in the shown characters
    int endIndex = 0;    // one past the last
    std::string name;
    std::vector<UIRect> boxes;
  };
  struct QuadInfo {
    std::string name;
    int index = 0;  // code point of its placeholder in the shown characters
    glm::vec2 size{0.0f};
    UIRect rect;  // where its picture sits, in the node's local space
  };

  // Raised with the link's name on a tap inside its boxes.
  Multicast<std::string> onHrefClick;
  // The sprite for a quad name; unset uses the name as the sprite.
  std::function<std::string(const std::string& name)> funLoadSprite;

  // Parses `raw`, shows its labels and places the pictures.
  void SetText(std::string raw);
  const std::string& ShownCharacters() const { return _plain; }
  const std::vector<HrefInfo>& HrefInfos();
  const std::vector<QuadInfo>& Quads();

  // A tap at a screen point: raises onHrefClick for the link under it; false when none.
  bool TapAt(glm::vec2 screen);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void PlaceImages();

  std::string _plain;
  std::vector<HrefInfo> _hrefs;
  std::vector<QuadInfo> _quads;
  std::vector<ObjectId> _pool;
  TextCharLayoutResult _layout;
};

}  // namespace orbix

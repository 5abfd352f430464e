#pragma once
// PanelBase: the part every panel template holds, on the node "PanelBase" right under the
// panel's root. It carries the backdrop and the content root "ImgBaseUI" (the node the
// framework's show and hide animations move) with the layout areas the panels fill:
//
//   PanelBase/ImgBaseBg                       full-screen backdrop (takes the hits below)
//   PanelBase/ImgBgMask
//   PanelBase/ImgBaseUI                       content root
//     ImgBaseHeaderLayoutBg, ImgBaseHeaderLayout    top band
//     ImgBaseBoardLayout                            between header and footer
//     ImgBaseFooterLayoutBg, ImgBaseFooterLayout    bottom band
//     ImgBaseBannerLayout                           space kept free for the banner ad
//   PanelBase/ImgBaseDesign                   layout overlay, hidden when the panel starts
//
// Element fields are bound from those paths when the component wakes. Component; lives
// with its panel; main thread only.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace orbix {

class Image;
class SceneObject;

class PanelBase : public Component {
 public:
  explicit PanelBase(bool haveBannerPlaceHolder = false) : HaveBannerPlaceHolder(haveBannerPlaceHolder) {}

  // Builds the tree above under a panel's root and adds the component. `backdrop` tints
  // ImgBaseBg (pop-ups dim what lies below, full panels cover it).
  static PanelBase& Build(SceneObject& panelRoot, glm::vec4 backdrop = glm::vec4(0.0f, 0.0f, 0.0f, 0.7f),
                          bool haveBannerPlaceHolder = false);

  Image* ImgBaseBg = nullptr;
  Image* ImgBgMask = nullptr;
  Image* ImgBaseUI = nullptr;
  Image* ImgBaseHeaderLayoutBg = nullptr;
  Image* ImgBaseHeaderLayout = nullptr;
  Image* ImgBaseBoardLayout = nullptr;
  Image* ImgBaseFooterLayout = nullptr;
  Image* ImgBaseBannerLayout = nullptr;
  Image* ImgBaseFooterLayoutBg = nullptr;
  Image* ImgBaseDesign = nullptr;
  bool HaveBannerPlaceHolder = false;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace orbix

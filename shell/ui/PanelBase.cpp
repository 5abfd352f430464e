#include "shell/ui/PanelBase.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIControls.h"
#include "shell/ui/UIExtension.h"

namespace orbix {
namespace {

// Band heights in reference pixels (1080 x 1920 portrait).
constexpr float kHeaderHeight = 220.0f;
constexpr float kFooterHeight = 300.0f;
constexpr float kBannerHeight = 160.0f;

// An invisible area image: it marks a place for content and takes no hits itself.
Image& CreateArea(SceneObject& parent, std::string name) {
  Image& image = UIControls::CreateImage(parent, std::move(name));
  image.SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  image.SetRaycastTarget(false);
  return image;
}

Image& CreateStretchedArea(SceneObject& parent, std::string name) {
  Image& image = CreateArea(parent, std::move(name));
  image.Owner().GetComponent<RectTransform>()->StretchToParent();
  return image;
}

enum class Side { Top, Bottom };

// A full-width band `height` tall, `inset` in from the top or bottom edge.
Image& CreateBand(SceneObject& parent, std::string name, Side side, float inset, float height) {
  Image& image = CreateArea(parent, std::move(name));
  RectTransform& rect = *image.Owner().GetComponent<RectTransform>();
  const bool top = side == Side::Top;
  const float edge = top ? 1.0f : 0.0f;
  rect.SetAnchors({0.0f, edge}, {1.0f, edge});
  rect.SetPivot({0.5f, edge});
  rect.SetSizeDelta({0.0f, height});
  rect.SetAnchoredPosition({0.0f, top ? -inset : inset});
  return image;
}

}  // namespace

PanelBase& PanelBase::Build(SceneObject& panelRoot, glm::vec4 backdrop, bool haveBannerPlaceHolder) {
  SceneObject& node = UIControls::CreateStretchedNode(panelRoot, "PanelBase");

  Image& bg = UIControls::CreateImage(node, "ImgBaseBg");
  bg.Owner().GetComponent<RectTransform>()->StretchToParent();
  bg.SetColor(backdrop);
  CreateStretchedArea(node, "ImgBgMask");

  SceneObject& content = CreateStretchedArea(node, "ImgBaseUI").Owner();
  CreateBand(content, "ImgBaseHeaderLayoutBg", Side::Top, 0.0f, kHeaderHeight);
  CreateBand(content, "ImgBaseHeaderLayout", Side::Top, 0.0f, kHeaderHeight);
  Image& board = CreateStretchedArea(content, "ImgBaseBoardLayout");
  board.Owner().GetComponent<RectTransform>()->StretchToParent({0.0f, kFooterHeight + kBannerHeight},
                                                               {0.0f, -kHeaderHeight});
  CreateBand(content, "ImgBaseFooterLayoutBg", Side::Bottom, kBannerHeight, kFooterHeight);
  CreateBand(content, "ImgBaseFooterLayout", Side::Bottom, kBannerHeight, kFooterHeight);
  CreateBand(content, "ImgBaseBannerLayout", Side::Bottom, 0.0f, kBannerHeight);

  CreateStretchedArea(node, "ImgBaseDesign");
  return node.AddComponent<PanelBase>(haveBannerPlaceHolder);
}

void PanelBase::Awake() {
  const SceneObject& self = Owner();
  UIExtension::BindElement(ImgBaseBg, self, "ImgBaseBg");
  UIExtension::BindElement(ImgBgMask, self, "ImgBgMask");
  UIExtension::BindElement(ImgBaseUI, self, "ImgBaseUI");
  UIExtension::BindElement(ImgBaseHeaderLayoutBg, self, "ImgBaseUI/ImgBaseHeaderLayoutBg");
  UIExtension::BindElement(ImgBaseHeaderLayout, self, "ImgBaseUI/ImgBaseHeaderLayout");
  UIExtension::BindElement(ImgBaseBoardLayout, self, "ImgBaseUI/ImgBaseBoardLayout");
  UIExtension::BindElement(ImgBaseFooterLayout, self, "ImgBaseUI/ImgBaseFooterLayout");
  UIExtension::BindElement(ImgBaseBannerLayout, self, "ImgBaseUI/ImgBaseBannerLayout");
  UIExtension::BindElement(ImgBaseFooterLayoutBg, self, "ImgBaseUI/ImgBaseFooterLayoutBg");
  UIExtension::BindElement(ImgBaseDesign, self, "ImgBaseDesign");
}

void PanelBase::Start() {
  UIExtension::SetActive(ImgBaseDesign, false);
  UIExtension::SetActive(ImgBaseBannerLayout, HaveBannerPlaceHolder);
}

}  // namespace orbix

#include "ads/services/PanelPopAnalytic.h"

#include <fmt/format.h>

#include "ads/services/AnalyticService.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "shell/ui/PanelBase.h"
#include "shell/ui/PanelPopBase.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"

namespace orbix {
namespace {

constexpr glm::vec2 kDialogSize{1000.0f, 1700.0f};
constexpr glm::vec2 kScrollSize{300.0f, 1300.0f};
constexpr const char* kBody = "PanelBase/ImgBaseUI/ImgPopBg";
constexpr const char* kScrollNames[] = {"ScrollLogged", "ScrollUnLog", "ScrollNecessary"};

void AddRow(ScrollRect* scroll, const std::string& name, bool red) {
  if (!scroll || !scroll->Content()) return;
  TextBase& row = UIExtension::CreateTextBase(scroll->Content()->Owner(), name, {kScrollSize.x, PanelPopAnalytic::kRowHeight});
  row.SetText(name);
  row.SetFontSize(PanelPopAnalytic::kFontSize);
  row.SetColor(TextBase::TextColorType2Color(red ? TextBase::TextColor::Red : TextBase::TextColor::Black));
}

// A re-open refills the lists from scratch.
void ClearRows(Scene& scene, ScrollRect* scroll) {
  if (!scroll || !scroll->Content()) return;
  for (SceneObject* child : scroll->Content()->Owner().Children())
    if (!child->IsDestroyed()) scene.Destroy(*child);
}

}  // namespace

void PanelPopAnalytic::BuildTemplate(SceneObject& root) {
  orbix::PanelBase& base = PanelBase::Build(root);
  SceneObject& body = PanelPopBase::Build(base, kDialogSize).Owner();
  TextBase& progress = UIExtension::CreateTextBase(body, "TextProgress", {900.0f, 100.0f});
  progress.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, 700.0f});
  for (int i = 0; i < 3; ++i) {
    ScrollRect& scroll = UIControls::CreateScrollView(body, kScrollNames[i], kScrollSize);
    scroll.SetHorizontal(false);
    scroll.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({(i - 1) * 320.0f, -60.0f});
    SceneObject& content = scroll.Content()->Owner();
    content.AddComponent<VerticalLayoutGroup>().SetChildControlHeight(false);
    content.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  }
}

std::string PanelPopAnalytic::ProgressText(size_t logged, size_t count) {
  if (count == 0) return "0%";
  return fmt::format("{}%", float(logged) / float(count) * 100.0f);
}

void PanelPopAnalytic::OnInit(const std::shared_ptr<UIPanelData>&) {
  const SceneObject& self = Owner();
  const std::string body = kBody;
  UIExtension::BindElement(PanelBase, self, "PanelBase");
  UIExtension::BindElement(PanelPopBase, self, body);
  UIExtension::BindElement(TextProgress, self, body + "/TextProgress");
  UIExtension::BindElement(ScrollLogged, self, body + "/ScrollLogged");
  UIExtension::BindElement(ScrollUnLog, self, body + "/ScrollUnLog");
  UIExtension::BindElement(ScrollNecessary, self, body + "/ScrollNecessary");
}

void PanelPopAnalytic::OnOpen(const std::shared_ptr<UIPanelData>&) {
  if (PanelPopBase && PanelPopBase->BtnClose) {
    PanelPopBase->BtnClose->onClick.UnsubscribeOwner(this);
    PanelPopBase->BtnClose->onClick.Subscribe(this, [this] { CloseSelf(); });
  }
  Fill();
}

void PanelPopAnalytic::Fill() {
  if (Manager()) {
    ClearRows(Manager()->GetScene(), ScrollLogged);
    ClearRows(Manager()->GetScene(), ScrollUnLog);
    ClearRows(Manager()->GetScene(), ScrollNecessary);
  }
  const auto& dic = AnalyticService::Instance().AllAnalyticItemDic();
  size_t logged = 0;
  for (const auto& [name, item] : dic) {
    if (item.Logged) {
      ++logged;
      AddRow(ScrollLogged, name, false);
      if (item.Necessary) AddRow(ScrollNecessary, name, false);
    } else {
      AddRow(ScrollUnLog, name, false);
      if (item.Necessary) AddRow(ScrollNecessary, name, true);
    }
  }
  if (TextProgress) TextProgress->SetText(ProgressText(logged, dic.size()));
}

void PanelPopAnalytic::OnDestroy() {
  PanelBase = nullptr;
  PanelPopBase = nullptr;
  TextProgress = nullptr;
  ScrollLogged = nullptr;
  ScrollUnLog = nullptr;
  ScrollNecessary = nullptr;
  UIPanel::OnDestroy();
}

}  // namespace orbix

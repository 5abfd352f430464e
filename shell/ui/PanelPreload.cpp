#include "shell/ui/PanelPreload.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIControls.h"
#include "shell/platform/VantLog.h"
#include "shell/ui/PanelBase.h"
#include "shell/ui/TextBase.h"
#include "shell/ui/UIExtension.h"

namespace orbix {

void PanelPreload::BuildTemplate(SceneObject& root) {
  orbix::PanelBase& base = PanelBase::Build(root, glm::vec4(0.11f, 0.13f, 0.25f, 1.0f));
  UIControls::CreateImage(base.ImgBaseBoardLayout->Owner(), "ImgLogo", "logo", {600.0f, 600.0f})
      .SetRaycastTarget(false);
}

void PanelPreload::SetOpenHome(std::function<void()> openHome) { s_openHome = std::move(openHome); }

PanelPreloadData& PanelPreload::mData() {
  if (!mPrivateData) mPrivateData = std::make_shared<PanelPreloadData>();
  return *mPrivateData;
}

void PanelPreload::ClearUIComponents() {
  PanelBase = nullptr;
  mPrivateData.reset();
}

void PanelPreload::OnInit(const std::shared_ptr<UIPanelData>& data) {
  UIExtension::BindElement(PanelBase, Owner(), "PanelBase");
  mPrivateData = DataOrDefault<PanelPreloadData>(data);
}

void PanelPreload::OnOpen(const std::shared_ptr<UIPanelData>& data) {
  mPrivateData = DataOrDefault<PanelPreloadData>(data);
  if (mData().isInit) DelayCall(kOpenHomeDelay, [this] { OpenHomeAndClose(); });
}

void PanelPreload::OnDestroy() {
  ClearUIComponents();
  UIPanel::OnDestroy();
}

void PanelPreload::OpenHomeAndClose() {
  if (s_openHome)
    s_openHome();
  else
    VantLog::Error(this, "PanelPreload", "no home screen opener set (PanelPreload::SetOpenHome); closing without one");
  CloseSelf();
}

}  // namespace orbix

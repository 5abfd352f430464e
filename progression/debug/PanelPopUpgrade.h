#pragma once
// PanelPopUpgrade: asks the player to update the app when the remote configuration offers
// a newer version. The close button shows only when the offer may be dismissed; the
// upgrade button opens the store page and leaves the prompt open, so the player still
// sees it on coming back without having updated.
//
// Template: PanelBase, PanelPopBase (ImgPopBg with RTTitleBg/TextTitle and BtnClose), and
// in ImgPopBg: TextContent, BtnUpgrade (BtnCommon). Panel of the UI framework; main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

namespace orbix {

class BtnCommon;
class PanelBase;
class PanelPopBase;
class SceneObject;
class TextBase;

// The update check's record.
struct FirebaseUpdateInfo {
  std::string UpdateText;
  bool CanClose = true;
  std::string UpgdateVersion;
};

struct PanelPopUpgradeData : UIPanelData {
  orbix::FirebaseUpdateInfo FirebaseUpdateInfo;
};

class PanelPopUpgrade : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopUpgrade";

  static void BuildTemplate(SceneObject& root);

  PanelPopUpgradeData& mData();

  orbix::PanelBase* PanelBase = nullptr;
  orbix::PanelPopBase* PanelPopBase = nullptr;
  TextBase* TextContent = nullptr;
  BtnCommon* BtnUpgrade = nullptr;

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnLanguageChange() override;
  void OnDestroy() override;

 private:
  void OnBtnUpgradeClick();
  void OnBtnCloseClick();

  std::shared_ptr<PanelPopUpgradeData> mPrivateData;
};

}  // namespace orbix

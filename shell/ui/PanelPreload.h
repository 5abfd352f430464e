#pragma once
// PanelPreload: the first screen. Opened at start-up with isInit true it shows for half a
// second, opens the home screen and closes itself; opened with isInit false (the cover
// during an app-open ad) it stays until its opener closes it.
//
// The home screen lives above the shell, so the start-up hands over how to open it with
// SetOpenHome; without one the panel logs an error and closes anyway.
// Panel of the UI framework; main thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

namespace orbix {

class PanelBase;
class SceneObject;

struct PanelPreloadData : UIPanelData {
  bool isInit = true;
};

class PanelPreload : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPreload";
  static constexpr float kOpenHomeDelay = 0.5f;

  static void BuildTemplate(SceneObject& root);
  // Opens the home screen on the Common level. Empty clears it (tests).
  static void SetOpenHome(std::function<void()> openHome);

  // The data of the current open; a default one when none was given.
  PanelPreloadData& mData();
  PanelPreloadData& Data() { return mData(); }
  void ClearUIComponents();

  orbix::PanelBase* PanelBase = nullptr;

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnDestroy() override;

 private:
  void OpenHomeAndClose();

  std::shared_ptr<PanelPreloadData> mPrivateData;
  static inline std::function<void()> s_openHome;
};

}  // namespace orbix

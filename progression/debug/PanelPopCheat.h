#pragma once
// PanelPopCheat: the developer panel listing every button and text-input action registered
// with CheatManager, types in registration order. A button runs its action and closes the
// panel; an input group runs its action with the text entered beside it and closes.
//
// The first child of each holder is the template of its rows and stays hidden; the rows
// are made on open ("BtnCheat_<n>", "InputGroup_<n>", numbered from 1 in list order) and
// destroyed on close, so the next open shows the registrations of that moment.
//
// Template: PanelBase, PanelPopBase (ImgPopBg with RTTitleBg/TextTitle and BtnClose), and
// in ImgPopBg: BtnHolder / BtnCheat (BtnCommon); InputHolder / InputGroup / InputValue
// (InputField), BtnInput (BtnCommon). Panel of the UI framework; main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

namespace orbix {

class PanelBase;
class PanelPopBase;
class SceneObject;

class PanelPopCheat : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopCheat";
  static constexpr std::string_view kTitle = "作弊面板";

  static void BuildTemplate(SceneObject& root);

  orbix::PanelBase* PanelBase = nullptr;
  orbix::PanelPopBase* PanelPopBase = nullptr;
  SceneObject* BtnHolder = nullptr;
  SceneObject* InputHolder = nullptr;

  size_t CreatedCount() const { return _created.size(); }

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  void CreateButtons();
  void CreateInputGroups();
  void ClearCreated();

  std::vector<ObjectId> _created;
};

}  // namespace orbix

#pragma once
// UIPanel: the framework's panel base, a component on the root object of a panel.
//
// Life cycle (driven by UIManager; a panel instance lives from its first open to its close):
//   created  -> OnInit(data) once, after the template is built and the content root found;
//   opened   -> OnOpen(data), OnLanguageChange(), then the show animation:
//               OnShowStart() when it starts, OnShowComplete() when it ends (both at once
//               without the animation flag or without a content root);
//   re-open  -> while open: OnOpen(new data) and OnLanguageChange() again, brought to the
//               top of its level; the show animation is not replayed;
//   CloseSelf-> OnClose(), the hide animation, then OnClosedAction (once, then cleared),
//               then the panel's object is destroyed. From CloseSelf on the panel no longer
//               counts as open (GetPanel, GetTopPanel, IsOpen) and takes no pointer hits.
// OnLanguageChange also runs for every UILanguageChangeEvent while the panel is open.
// A panel opened while its previous instance is still hiding is a new instance.
//
// Data: the manager keeps the data object of the last open call (RawData); a panel reads
// its own type with DataOrDefault<XData>(data), which answers a fresh default object when
// the call gave none or another type. Pointers to a panel are valid until it closes;
// keep its Id() to hold on longer. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/ObjectId.h"
#include "engine/scene/Component.h"
#include "engine/timer/DelayedActions.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/UIPanelData.h"

namespace orbix {

class SceneObject;
class UIManager;

class UIPanel : public Component {
 public:
  enum class State : uint8_t { Created, Opening, Open, Closing, Closed };
  // Child path of the content root that the show and hide animations move.
  static constexpr std::string_view kContentRootPath = "PanelBase/ImgBaseUI";

  // Set by the opener; runs once after the hide animation, then is cleared.
  std::function<void()> OnClosedAction;

  const std::string& PanelName() const { return _panelName; }
  int Level() const { return _level; }
  // level * 1000 + place among the level's objects, set on every open; the renderer draws
  // in tree order, which this mirrors.
  int SortingOrder() const { return _sortingOrder; }
  State GetState() const { return _state; }
  // Opening (show animation running) or open.
  bool IsOpen() const { return _state == State::Opening || _state == State::Open; }
  bool IsClosing() const { return _state == State::Closing; }

  // The framework's animation flag (default on): show and hide animate the content root.
  bool Animation() const { return _animation; }
  void SetAnimation(bool animate) { _animation = animate; }
  // The object at kContentRootPath, or null when the template has none.
  SceneObject* ContentRoot() const;

  const std::shared_ptr<UIPanelData>& RawData() const { return _data; }
  // Null for a panel component that no manager opened.
  UIManager* Manager() const { return _manager; }

  void CloseSelf();
  // Runs `action` after `seconds` unless the panel is gone by then.
  DelayHandle DelayCall(float seconds, std::function<void()> action, bool ignoreTimeScale = false);

  template <typename T>
  static std::shared_ptr<T> DataOrDefault(const std::shared_ptr<UIPanelData>& data) {
    if (auto typed = std::dynamic_pointer_cast<T>(data)) return typed;
    return std::make_shared<T>();
  }

 protected:
  virtual void OnInit(const std::shared_ptr<UIPanelData>& /*data*/) {}
  virtual void OnOpen(const std::shared_ptr<UIPanelData>& /*data*/) {}
  virtual void OnLanguageChange() {}
  virtual void OnClose() {}
  virtual void OnShowStart() {}
  virtual void OnShowComplete() {}
  void OnDestroy() override;

 private:
  friend class UIManager;

  UIManager* _manager = nullptr;
  std::string _panelName;
  int _level = 0;
  int _sortingOrder = 0;
  State _state = State::Created;
  bool _animation = true;
  ObjectId _contentRoot;
  std::shared_ptr<UIPanelData> _data;
  TweenHandle _alphaTween;
  TweenHandle _scaleTween;
};

}  // namespace orbix

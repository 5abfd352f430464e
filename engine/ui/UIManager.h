#pragma once
// UIManager: the UI panel framework: the UI root, levels, panels, free widgets, pointer
// input and the state dump for automation.
//
// Tree: a persistent root object "UIRoot" (Canvas + CanvasScaler) with one child per UI
// level, named "Level{n}" and created on first use; a higher level is a later sibling and
// draws above. Panels and free widgets are children of their level node, the latest on top.
// UI world space is screen pixels, origin at the lower-left corner, y up (CanvasScaler).
//
// Panels: a panel class T derives from UIPanel, has `static constexpr std::string_view
// NAME` and a template builder: either registered with RegisterTemplate(NAME, builder) or
// a `static void BuildTemplate(SceneObject& root)` (Register<T>(), also used on first
// open). OpenPanel creates the root object NAME under the level, runs the builder on it,
// adds the T component and runs the life cycle described in UIPanel.h. The show animation
// fades the content root's CanvasGroup 0 -> 1 (0.3 s, OutQuart) and scales it 1.3 -> 1
// (0.3 s, OutBack); the hide animation fades to 0 (OutQuart) and scales to 1.3 (InBack);
// all on unscaled time, so they run in a paused game. A closing panel's root is renamed
// "NAME#closing" so that paths and a new instance opened meanwhile do not collide.
//
// Input: screen points in pixels (origin lower-left). Hit tests pick the top-most level,
// then the latest sibling, then children before parents, among active nodes that are
// raycast targets (a Graphic with raycastTarget, or a Selectable); a CanvasGroup with
// blocksRaycasts off, a closing panel, a zero scale and a RectMask2D outside its rect hide
// a subtree. The hit goes to the nearest Selectable at or above the node hit; one that is
// not interactable refuses it (NotInteractable). Layouts are rebuilt before every hit test
// and dump; the renderer calls RebuildLayout before it draws.
//
// Lifetimes: the manager must be destroyed before the scene, tween manager, bus and delayed
// actions it was given; it destroys its UI root. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/ObjectId.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UIClickResult.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

namespace orbix {

class AudioKit;
class Canvas;
class CanvasScaler;
class DelayedActions;
class EventBus;
class Scene;
class Selectable;
class TweenManager;

class UIManager {
 public:
  using TemplateBuilder = std::function<void(SceneObject& root)>;

  struct PanelInfo {
    std::string name;
    int level = 0;
    int sortingOrder = 0;
  };

  UIManager(Scene& scene, TweenManager& tweens, EventBus& events, DelayedActions& delayed, AudioKit& audio);
  ~UIManager();
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  // [SECTION] Services panels reach through their manager
  Scene& GetScene() const { return *_scene; }
  TweenManager& Tweens() const { return *_tweens; }
  EventBus& Events() const { return *_events; }
  DelayedActions& Delayed() const { return *_delayed; }
  AudioKit& Audio() const { return *_audio; }

  // [SECTION] Root, levels and screen
  SceneObject& Root() const;
  // The level's node, created on first use.
  SceneObject& LevelNode(int level);
  Canvas& GetCanvas() const;
  CanvasScaler& Scaler() const;
  // match: 0 follows the width, 1 the height.
  void SetReferenceResolution(int width, int height, float matchWidthOrHeight);
  void SetScreenSize(int width, int height);
  float ScaleFactor() const;

  // [SECTION] Templates
  void RegisterTemplate(std::string name, TemplateBuilder builder);
  template <typename T>
  void Register() {
    RegisterTemplate(std::string(T::NAME), [](SceneObject& root) { T::BuildTemplate(root); });
  }
  bool HasTemplate(std::string_view name) const;

  // [SECTION] Panels
  // Opens (or re-opens) the panel T on `level`. Null when T has no template or the panel
  // closed itself while opening. Valid until the panel closes.
  template <typename T>
  T* OpenPanel(int level = 0, std::shared_ptr<UIPanelData> data = {}) {
    static_assert(std::is_base_of_v<UIPanel, T>, "OpenPanel needs a UIPanel class");
    if constexpr (requires(SceneObject& root) { T::BuildTemplate(root); })
      if (!HasTemplate(T::NAME)) Register<T>();
    UIPanel* panel = Open(T::NAME, level, std::move(data), [](SceneObject& root) -> UIPanel& {
      return root.AddComponent<T>();
    });
    return dynamic_cast<T*>(panel);
  }
  // The open panel T (opening or open), or null.
  template <typename T>
  T* GetPanel() const {
    return dynamic_cast<T*>(GetPanel(T::NAME));
  }
  UIPanel* GetPanel(std::string_view name) const;
  // The open panel on the highest level, the latest opened there; null when none.
  UIPanel* GetTopPanel() const;
  template <typename T>
  bool IsOpen() const {
    return GetPanel(T::NAME) != nullptr;
  }
  bool IsOpen(std::string_view name) const { return GetPanel(name) != nullptr; }
  // Starts closing the panel; false when it was not open.
  template <typename T>
  bool ClosePanel() {
    return ClosePanel(T::NAME);
  }
  bool ClosePanel(std::string_view name);
  void CloseAllPanels();
  // Open panels, bottom to top.
  std::vector<PanelInfo> OpenPanels() const;
  // "PanelHome@0, PanelPopSetting@2", bottom to top; "none" when empty.
  std::string DescribeOpenPanels() const;

  // Puts a free widget (not a panel) on top of a level (keeps its local values).
  void AddWidget(SceneObject& widget, int level);
  // Sends UILanguageChangeEvent: every open panel refills its texts.
  void SendLanguageChange();

  // [SECTION] Input (screen pixels, origin lower-left)
  // The node a pointer at `screen` would hit, or null.
  SceneObject* HitTest(glm::vec2 screen);
  UIClickResult PointerDown(glm::vec2 screen);
  // Where the last press began (screen pixels); kept after the press ends.
  glm::vec2 PressPoint() const { return _pressPoint; }
  // While pressed: past a small threshold the press turns into a drag of the scroll view
  // under it (the press will not click).
  UIClickResult PointerMove(glm::vec2 screen);
  UIClickResult PointerUp(glm::vec2 screen);
  // Down and up at one point.
  UIClickResult Click(glm::vec2 screen);
  // Clicks the node at `path` the way a player would: at its rect's centre, refused as
  // Blocked when another node covers it there.
  UIClickResult ClickPath(std::string_view path);
  // Types into the input field at `path` (filtered and limited) and ends the edit.
  UIClickResult SetInputText(std::string_view path, std::string_view text);

  // A path of names from the UI root ("Level2/PanelX/Btn"), with or without a leading
  // "UIRoot/"; or a path starting at an object directly on a level ("PanelX/Btn"), looked
  // for from the top level down. Null when nothing matches.
  SceneObject* FindByPath(std::string_view path) const;
  // The path FindByPath takes for `node` ("Level2/PanelX/Btn"); empty outside the UI.
  std::string PathOf(const SceneObject& node) const;

  // [SECTION] Layout and state
  void RebuildLayout();
  // {"screen", "scale", "canvas", "panels": [...], "tree": {...}}. Each node has "name",
  // "active", "rect" ([x, y, w, h] in screen pixels) and what it shows ("text", "sprite",
  // "fill", "alpha", "button", "toggle", "input"). Children of inactive nodes are left out
  // unless includeInactive.
  nlohmann::json DumpTree(bool includeInactive = false);

 private:
  friend class UIPanel;
  using PanelFactory = UIPanel& (*)(SceneObject& root);

  struct Template {
    std::string name;
    TemplateBuilder builder;
  };
  struct OpenEntry {
    std::string name;
    ObjectId panel;
    int level = 0;
    uint64_t serial = 0;  // order of the latest open
  };
  struct LevelEntry {
    int level;
    ObjectId node;
  };

  UIPanel* Open(std::string_view name, int level, std::shared_ptr<UIPanelData> data, PanelFactory factory);
  void RunOpen(UIPanel& panel, int level, const std::shared_ptr<UIPanelData>& data, bool fresh);
  void PlayShow(UIPanel& panel);
  void Close(UIPanel& panel);
  void FinishClose(ObjectId panelId);
  void OnPanelDestroyed(UIPanel& panel);
  UIPanel* ResolvePanel(ObjectId id) const;
  OpenEntry* FindEntry(std::string_view name);
  const OpenEntry* FindEntry(std::string_view name) const;
  void RemoveEntry(ObjectId panel);
  Selectable* HandlerOf(SceneObject* node) const;
  UIClickResult Result(UIClickResult::Outcome outcome, SceneObject* node, std::string message = {}) const;
  void ResetPress();
  nlohmann::json DumpNode(SceneObject& node, bool includeInactive) const;

  Scene* _scene;
  TweenManager* _tweens;
  EventBus* _events;
  DelayedActions* _delayed;
  AudioKit* _audio;
  ObjectId _root;
  std::vector<LevelEntry> _levels;  // ascending by level
  std::vector<Template> _templates;
  std::vector<OpenEntry> _open;
  uint64_t _serial = 0;
  LayoutRebuilder _layout;

  // Pointer state between down and up.
  ObjectId _pressed;       // the selectable pressed, when it took the press
  ObjectId _pressScroll;   // the scroll view under the press
  glm::vec2 _pressPoint{0.0f};
  glm::vec2 _lastPoint{0.0f};
  bool _pointerDown = false;
  bool _dragging = false;
};

}  // namespace orbix

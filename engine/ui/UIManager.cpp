// Index of this file:
//   [SECTION] Life
//   [SECTION] Root, levels and screen
//   [SECTION] Templates and panels
//   [SECTION] Show and hide animations
//   [SECTION] Input
//   [SECTION] Paths, layout and dump

#include "engine/ui/UIManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/events/EventBus.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UILanguageChangeEvent.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/UITweens.h"

namespace orbix {
namespace {

constexpr float kAnimSeconds = 0.3f;
// Panels shrink from this scale to 1 when shown and grow back to it when hidden.
constexpr float kAnimScale = 1.3f;
constexpr int kSortingSpan = 1000;
// Pixels a press may travel before it becomes a drag (and no longer clicks).
constexpr float kDragThreshold = 10.0f;
constexpr std::string_view kRootName = "UIRoot";

std::string LevelName(int level) { return fmt::format("Level{}", level); }

}  // namespace

// [SECTION] Life

UIManager::UIManager(Scene& scene, TweenManager& tweens, EventBus& events, DelayedActions& delayed, AudioKit& audio)
    : _scene(&scene), _tweens(&tweens), _events(&events), _delayed(&delayed), _audio(&audio) {
  // The root is kept across scene loads and remembered by id, so Root() looks it up on each use.
  // The scene must outlive the manager, because the destructor still works on it.
  SceneObject& root = scene.CreateObject(std::string(kRootName));
  root.SetLayer("UI");
  scene.DontDestroyOnLoad(root);
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  root.AddComponent<CanvasScaler>();
  _root = root.Id();
}

UIManager::~UIManager() {
  // Panels must not call back into a manager that is gone while the scene tears down.
  if (SceneObject* root = _scene->Find(_root)) {
    std::vector<UIPanel*> panels;
    root->GetComponentsInChildren(panels);
    for (UIPanel* panel : panels) panel->_manager = nullptr;
    _scene->Destroy(*root);
  }
}

// [SECTION] Root, levels and screen

SceneObject& UIManager::Root() const {
  SceneObject* root = _scene->Find(_root);
  assert(root && "the UI root was destroyed behind the UIManager's back");
  return *root;
}

// Finds or creates the node of a level. _levels is sorted by level number, and a node's place in
// it gives its sibling index. With levels 1 and 5 present, a request for 3 finds the slot of 5 at
// index 1 and inserts the new node there, between the two.
SceneObject& UIManager::LevelNode(int level) {
  auto it = std::lower_bound(_levels.begin(), _levels.end(), level,
                             [](const LevelEntry& e, int l) { return e.level < l; });
  if (it != _levels.end() && it->level == level)
    if (SceneObject* node = _scene->Find(it->node)) return *node;
  // The entry's node was destroyed, so the stale entry goes. Taking the iterator erase returns
  // keeps the insertion point valid for the replacement.
  if (it != _levels.end() && it->level == level) it = _levels.erase(it);

  SceneObject& root = Root();
  SceneObject& node = _scene->CreateObject(LevelName(level), &root);
  node.SetLayer("UI");
  node.AddComponent<RectTransform>().StretchToParent();
  // Sibling order is draw order: below every higher level.
  node.SetSiblingIndex(static_cast<int>(it - _levels.begin()));
  // Inserted last, because insert invalidates the iterator from which the sibling index was
  // computed.
  _levels.insert(it, LevelEntry{level, node.Id()});
  return node;
}

Canvas& UIManager::GetCanvas() const { return *Root().GetComponent<Canvas>(); }

CanvasScaler& UIManager::Scaler() const { return *Root().GetComponent<CanvasScaler>(); }

void UIManager::SetReferenceResolution(int width, int height, float matchWidthOrHeight) {
  Scaler().SetReferenceResolution(glm::vec2(width, height), matchWidthOrHeight);
}

void UIManager::SetScreenSize(int width, int height) { Scaler().SetScreenSize(glm::vec2(width, height)); }

float UIManager::ScaleFactor() const { return Scaler().ScaleFactor(); }

// [SECTION] Templates and panels

void UIManager::RegisterTemplate(std::string name, TemplateBuilder builder) {
  assert(builder && "RegisterTemplate needs a builder");
  // Registering a known name replaces its builder, so names stay unique and the latest
  // registration wins. Panels already built are not touched.
  for (Template& t : _templates)
    if (t.name == name) {
      t.builder = std::move(builder);
      return;
    }
  _templates.push_back(Template{std::move(name), std::move(builder)});
}

bool UIManager::HasTemplate(std::string_view name) const {
  return std::any_of(_templates.begin(), _templates.end(), [&](const Template& t) { return t.name == name; });
}

// Gives null when the component is gone or is not a UIPanel. Code that may run after a hook or a
// tween keeps the id and resolves it here again instead of holding a pointer.
UIPanel* UIManager::ResolvePanel(ObjectId id) const { return dynamic_cast<UIPanel*>(_scene->FindComponent(id)); }

UIManager::OpenEntry* UIManager::FindEntry(std::string_view name) {
  for (OpenEntry& e : _open)
    if (e.name == name) return &e;
  return nullptr;
}

const UIManager::OpenEntry* UIManager::FindEntry(std::string_view name) const {
  for (const OpenEntry& e : _open)
    if (e.name == name) return &e;
  return nullptr;
}

void UIManager::RemoveEntry(ObjectId panel) {
  std::erase_if(_open, [panel](const OpenEntry& e) { return e.panel == panel; });
}

// Opens a panel by name. An instance that is already open is moved to the given level and
// refreshed without OnInit or a show animation; otherwise one is built from its template. The
// result is null when there is no template or when one of the panel's own hooks closed it again.
UIPanel* UIManager::Open(std::string_view name, int level, std::shared_ptr<UIPanelData> data, PanelFactory factory) {
  if (const OpenEntry* entry = FindEntry(name))
    if (UIPanel* panel = ResolvePanel(entry->panel); panel && panel->IsOpen()) {
      RunOpen(*panel, level, data, false);
      return panel->IsOpen() ? panel : nullptr;
    }

  auto t = std::find_if(_templates.begin(), _templates.end(), [&](const Template& tt) { return tt.name == name; });
  if (t == _templates.end()) {
    Log::Error(fmt::format("UIManager: no template for panel '{}'", name));
    return nullptr;
  }
  SceneObject& root = _scene->CreateObject(std::string(name), &LevelNode(level));
  root.SetLayer("UI");
  root.AddComponent<RectTransform>().StretchToParent();
  // Copy: a builder may register templates, which can move the vector's elements.
  TemplateBuilder builder = t->builder;
  builder(root);

  // The factory runs after the builder, so the template's nodes already exist when the panel
  // component is added. The fields below are filled in after it returns and before OnInit, the
  // first hook called here.
  UIPanel& panel = factory(root);
  panel._manager = this;
  panel._panelName = std::string(name);
  panel._level = level;
  panel._data = data;
  if (SceneObject* content = root.Find(UIPanel::kContentRootPath)) panel._contentRoot = content->Id();
  const ObjectId id = panel.Id();
  // The handler resolves the panel by id for each event, and the panel pointer serves as the key
  // for unregistering. The registration lasts through the hide animation, so the IsOpen check
  // keeps a closing panel from refilling its texts.
  _events->Register<UILanguageChangeEvent>(&panel, [this, id](const UILanguageChangeEvent&) {
    if (UIPanel* p = ResolvePanel(id); p && p->IsOpen()) p->OnLanguageChange();
  });
  // Listed and marked as opening before OnInit, so that the hook can already find or close this
  // panel by name.
  _open.push_back(OpenEntry{std::string(name), id, level, ++_serial});
  panel._state = UIPanel::State::Opening;

  panel.OnInit(data);
  if (!panel.IsOpen()) return nullptr;
  RunOpen(panel, level, data, true);
  return panel.IsOpen() ? &panel : nullptr;
}

void UIManager::RunOpen(UIPanel& panel, int level, const std::shared_ptr<UIPanelData>& data, bool fresh) {
  SceneObject& root = panel.Owner();
  SceneObject& levelNode = LevelNode(level);
  // A panel opened again on another level moves there; on the same level it keeps its parent and
  // is just brought to the front.
  if (root.Parent() != &levelNode) {
    root.SetParent(&levelNode, false);
    root.GetOrAddComponent<RectTransform>().StretchToParent();
  }
  root.SetAsLastSibling();
  panel._level = level;
  panel._data = data;
  // Read after SetAsLastSibling, since the index is part of the value: level 2 with sibling index
  // 3 gives 2003. Levels do not overlap as long as a level has fewer than 1000 siblings.
  panel._sortingOrder = level * kSortingSpan + root.SiblingIndex();
  const ObjectId id = panel.Id();
  // The new serial makes a reopened panel the most recent one on its level, which GetTopPanel and
  // OpenPanels rely on.
  for (OpenEntry& e : _open)
    if (e.panel == id) {
      e.level = level;
      e.serial = ++_serial;
    }

  panel.OnOpen(data);
  if (!panel.IsOpen()) return;
  // Texts are filled on each open, after OnOpen has had the data. Both hooks may close the panel,
  // hence the check after each.
  panel.OnLanguageChange();
  if (!panel.IsOpen()) return;
  if (fresh) PlayShow(panel);
}

bool UIManager::ClosePanel(std::string_view name) {
  const OpenEntry* entry = FindEntry(name);
  UIPanel* panel = entry ? ResolvePanel(entry->panel) : nullptr;
  if (!panel || !panel->IsOpen()) return false;
  // Starts the close; with an animation the panel still exists when this returns true, and
  // FinishClose destroys it later.
  Close(*panel);
  return true;
}

void UIManager::CloseAllPanels() {
  // Closing hooks may open or close other panels; walk a snapshot.
  std::vector<ObjectId> ids;
  for (const OpenEntry& e : _open) ids.push_back(e.panel);
  // Each id is resolved again because an earlier hook may have closed or destroyed that panel.
  // Panels opened by hooks during the walk are not in the snapshot and stay open.
  for (ObjectId id : ids)
    if (UIPanel* panel = ResolvePanel(id); panel && panel->IsOpen()) Close(*panel);
}

UIPanel* UIManager::GetPanel(std::string_view name) const {
  const OpenEntry* entry = FindEntry(name);
  UIPanel* panel = entry ? ResolvePanel(entry->panel) : nullptr;
  return panel && panel->IsOpen() ? panel : nullptr;
}

UIPanel* UIManager::GetTopPanel() const {
  const OpenEntry* top = nullptr;
  for (const OpenEntry& e : _open) {
    UIPanel* panel = ResolvePanel(e.panel);
    if (!panel || !panel->IsOpen()) continue;
    // The level decides first and the serial breaks ties: a panel on level 2 with serial 3 beats
    // one on level 1 with serial 9.
    if (!top || e.level > top->level || (e.level == top->level && e.serial > top->serial)) top = &e;
  }
  return top ? ResolvePanel(top->panel) : nullptr;
}

std::vector<UIManager::PanelInfo> UIManager::OpenPanels() const {
  std::vector<const OpenEntry*> entries;
  for (const OpenEntry& e : _open)
    if (UIPanel* panel = ResolvePanel(e.panel); panel && panel->IsOpen()) entries.push_back(&e);
  // Orders from bottom to top, so the last element is the panel that GetTopPanel returns. The
  // pointers into _open hold because nothing here changes that list.
  std::sort(entries.begin(), entries.end(), [](const OpenEntry* a, const OpenEntry* b) {
    return a->level != b->level ? a->level < b->level : a->serial < b->serial;
  });
  std::vector<PanelInfo> result;
  for (const OpenEntry* e : entries) result.push_back({e->name, e->level, ResolvePanel(e->panel)->SortingOrder()});
  return result;
}

std::string UIManager::DescribeOpenPanels() const {
  std::string text;
  for (const PanelInfo& info : OpenPanels()) {
    if (!text.empty()) text += ", ";
    text += fmt::format("{}@{}", info.name, info.level);
  }
  return text.empty() ? "none" : text;
}

// Closes in two phases. This part takes the panel off the open list, runs OnClose and starts the
// hide; FinishClose then runs the closed action and destroys the node, either at once or when the
// scale tween ends.
void UIManager::Close(UIPanel& panel) {
  if (!panel.IsOpen()) return;
  // Set before the hook runs, so a nested Close from OnClose returns at the top instead of
  // starting a second hide.
  panel._state = UIPanel::State::Closing;
  RemoveEntry(panel.Id());
  // Paths and name lookups now reach a new instance opened while this one hides.
  panel.Owner().SetName(panel._panelName + "#closing");
  panel.OnClose();
  if (panel._state != UIPanel::State::Closing) return;  // destroyed by its own hook

  // Closing during the show animation starts the hide from where the show got to.
  panel._alphaTween.Kill();
  panel._scaleTween.Kill();
  const ObjectId id = panel.Id();
  SceneObject* content = panel.ContentRoot();
  // With no animation or no content node there is nothing to wait for, so the close finishes
  // within this call.
  if (!panel._animation || !content) {
    FinishClose(id);
    return;
  }
  CanvasGroup& group = content->GetOrAddComponent<CanvasGroup>();
  // The fade is only visual; completion hangs on the scale tween, which has the same duration.
  panel._alphaTween = DOFade(*_tweens, group, 0.0f, kAnimSeconds).SetEase(Ease::OutQuart).SetUpdate(true);
  // OnKill also covers a hide tween killed from outside: the close still completes.
  panel._scaleTween = DOScale(*_tweens, *content, glm::vec3(kAnimScale), kAnimSeconds)
                          .SetEase(Ease::InBack)
                          .SetUpdate(true)
                          .OnKill([this, id] { FinishClose(id); });
}

void UIManager::FinishClose(ObjectId panelId) {
  UIPanel* panel = ResolvePanel(panelId);
  // Makes finishing happen once: a repeated call for the same panel finds it Closed, or gone, and
  // stops here.
  if (!panel || panel->_state != UIPanel::State::Closing) return;
  panel->_state = UIPanel::State::Closed;
  _events->Unregister<UILanguageChangeEvent>(panel);
  // Moved into a local so that the callable survives even if it destroys the panel. The member is
  // then cleared explicitly because a moved-from std::function has an unspecified value.
  std::function<void()> action = std::move(panel->OnClosedAction);
  panel->OnClosedAction = nullptr;
  const ObjectId rootId = panel->Owner().Id();
  if (action) action();
  // Looked up again by the id saved before the action, which may have destroyed the node itself.
  if (SceneObject* root = _scene->Find(rootId)) _scene->Destroy(*root);
}

void UIManager::OnPanelDestroyed(UIPanel& panel) {
  // Covers panels destroyed without going through Close; when Close already removed the entry,
  // this finds nothing to erase.
  RemoveEntry(panel.Id());
  _events->Unregister<UILanguageChangeEvent>(&panel);
}

// Widgets share the level nodes with panels but get no entry in _open, so CloseAllPanels and
// GetTopPanel pass them by. They still take up sibling positions, which count in a panel's sorting
// order.
void UIManager::AddWidget(SceneObject& widget, int level) {
  SceneObject& node = LevelNode(level);
  if (widget.Parent() == &node)
    widget.SetAsLastSibling();
  else
    widget.SetParent(&node, false);
}

void UIManager::SendLanguageChange() { _events->Send(UILanguageChangeEvent{}); }

// [SECTION] Show and hide animations

void UIManager::PlayShow(UIPanel& panel) {
  SceneObject* content = panel.ContentRoot();
  if (!panel._animation || !content) {
    panel.OnShowStart();
    // OnShowStart may have closed the panel; going on would turn Closing back into Open.
    if (panel._state != UIPanel::State::Opening) return;
    panel._state = UIPanel::State::Open;
    panel.OnShowComplete();
    return;
  }
  const ObjectId id = panel.Id();
  CanvasGroup& group = content->GetOrAddComponent<CanvasGroup>();
  // Alpha and scale get their starting values here, and the tweens run from these to 1.
  group.SetAlpha(0.0f);
  panel._alphaTween = DOFade(*_tweens, group, 1.0f, kAnimSeconds).SetEase(Ease::OutQuart).SetUpdate(true);
  content->SetLocalScale(glm::vec3(kAnimScale));
  panel._scaleTween = DOScale(*_tweens, *content, glm::vec3(1.0f), kAnimSeconds)
                          .SetEase(Ease::OutBack)
                          .SetUpdate(true)
                          .OnStart([this, id] {
                            if (UIPanel* p = ResolvePanel(id); p && p->_state == UIPanel::State::Opening)
                              p->OnShowStart();
                          })
                          .OnComplete([this, id] {
                            // The tween may outlast the panel or its Opening state, so the
                            // callback goes by id and leaves a panel that is already closing
                            // alone.
                            UIPanel* p = ResolvePanel(id);
                            if (!p || p->_state != UIPanel::State::Opening) return;
                            p->_state = UIPanel::State::Open;
                            p->OnShowComplete();
                          });
}

// [SECTION] Input

Selectable* UIManager::HandlerOf(SceneObject* node) const {
  for (SceneObject* o = node; o; o = o->Parent())
    if (Selectable* s = o->GetComponent<Selectable>(); s && s->Enabled()) return s;
  return nullptr;
}

UIClickResult UIManager::Result(UIClickResult::Outcome outcome, SceneObject* node, std::string message) const {
  UIClickResult result;
  result.outcome = outcome;
  if (node) {
    result.target = node->Id();
    result.path = PathOf(*node);
  }
  result.message = std::move(message);
  return result;
}

SceneObject* UIManager::HitTest(glm::vec2 screen) {
  // Positions may have changed since the last rebuild, and the raycast must see the current
  // rectangles.
  RebuildLayout();
  return UIRaycaster::Raycast(Root(), screen);
}

// Forgets the press. The two stored points may keep old values, since PointerMove reads them only
// while _pointerDown is set and PointerDown sets them anew.
void UIManager::ResetPress() {
  _pressed = kNoObject;
  _pressScroll = kNoObject;
  _pointerDown = false;
  _dragging = false;
}

UIClickResult UIManager::PointerDown(glm::vec2 screen) {
  using O = UIClickResult::Outcome;
  ResetPress();
  SceneObject* hit = HitTest(screen);
  if (!hit) return Result(O::Missed, nullptr, "nothing under the point");
  // Set before a handler is looked for, so a press on a plain area of a scroll view can still turn
  // into a drag.
  _pointerDown = true;
  _pressPoint = _lastPoint = screen;
  // The nearest active scroll view is remembered apart from the handler, so a press on a button
  // inside a list can end as a click or as a scroll.
  for (SceneObject* o = hit; o; o = o->Parent())
    if (ScrollRect* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled()) {
      _pressScroll = scroll->Id();
      break;
    }
  Selectable* handler = HandlerOf(hit);
  if (!handler) return Result(O::NoHandler, hit, "no button, toggle or input field at the point");
  if (!handler->PointerDown()) return Result(O::NotInteractable, &handler->Owner(), "not interactable");
  // Recorded only after the selectable accepted the press; otherwise PointerUp reports that
  // nothing was pressed.
  _pressed = handler->Id();
  return Result(O::Pressed, &handler->Owner());
}

UIClickResult UIManager::PointerMove(glm::vec2 screen) {
  using O = UIClickResult::Outcome;
  if (!_pointerDown) return Result(O::Missed, nullptr, "no press");
  auto* scroll = dynamic_cast<ScrollRect*>(_scene->FindComponent(_pressScroll));
  if (!scroll) return Result(O::Released, nullptr, "no scroll view under the press");
  // Measured from the press point: a move of (6, 6) is about 8.5 pixels and stays a press, (8, 8)
  // is about 11.3 and drags. Once dragging, moving back within the threshold does not end it.
  if (!_dragging && glm::length(screen - _pressPoint) < kDragThreshold) return Result(O::Pressed, nullptr);
  _dragging = true;
  // Both points pass through the same conversion, so the difference is in the viewport's own
  // units. _lastPoint stays at the press point until the threshold is passed, so the first scroll
  // step covers the whole distance travelled.
  if (RectTransform* viewport = scroll->Viewport())
    scroll->ScrollBy(viewport->WorldToLocal(screen) - viewport->WorldToLocal(_lastPoint));
  _lastPoint = screen;
  return Result(O::Dragged, &scroll->Owner());
}

UIClickResult UIManager::PointerUp(glm::vec2 screen) {
  using O = UIClickResult::Outcome;
  auto* pressed = dynamic_cast<Selectable*>(_scene->FindComponent(_pressed));
  // Saved, like the pressed selectable above, before ResetPress clears it. The reset comes before
  // Click so that a click handler which feeds in new pointer events starts from a clean state.
  const bool dragged = _dragging;
  ResetPress();
  if (!pressed) return Result(O::Released, nullptr, "nothing was pressed");
  // Runs for drags and releases elsewhere too, so that the selectable leaves its pressed state in
  // each case.
  pressed->PointerUp();
  if (dragged) return Result(O::Released, &pressed->Owner(), "the press became a drag");
  // Compares handlers, not nodes: pressing a button's icon and releasing on its background is
  // still a click.
  if (HandlerOf(HitTest(screen)) != pressed) return Result(O::Released, &pressed->Owner(), "released elsewhere");
  if (!pressed->Click()) return Result(O::NotInteractable, &pressed->Owner(), "not interactable");
  return Result(O::Clicked, &pressed->Owner());
}

UIClickResult UIManager::Click(glm::vec2 screen) {
  UIClickResult down = PointerDown(screen);
  if (down.outcome != UIClickResult::Outcome::Pressed) {
    // A failed press may have left _pointerDown and the scroll view set, and a later PointerMove
    // would then scroll without a real press.
    ResetPress();
    return down;
  }
  return PointerUp(screen);
}

// Clicks a node through the same pointer route as a real click. The checks before it separate the
// reasons for failure: missing, inactive, no handler, not interactable or covered.
UIClickResult UIManager::ClickPath(std::string_view path) {
  using O = UIClickResult::Outcome;
  SceneObject* node = FindByPath(path);
  if (!node) {
    UIClickResult result = Result(O::NotFound, nullptr, fmt::format("no UI node at '{}'", path));
    result.path = std::string(path);
    return result;
  }
  if (!node->ActiveInHierarchy()) return Result(O::Inactive, node, "the node is not active");
  Selectable* target = HandlerOf(node);
  if (!target) return Result(O::NoHandler, node, "no button, toggle or input field at or above the node");
  if (!target->IsInteractable()) return Result(O::NotInteractable, &target->Owner(), "not interactable");
  const RectTransform* rect = node->GetComponent<RectTransform>();
  if (!rect) return Result(O::NoHandler, node, "the node has no rect");
  // ScreenRect depends on the layout, so it must be rebuilt before the centre is read.
  RebuildLayout();
  const glm::vec2 centre = rect->ScreenRect().Center();
  SceneObject* hit = HitTest(centre);
  // The centre is that of the named node, but handlers are compared, so a child drawn over its own
  // button does not count as blocking it.
  if (HandlerOf(hit) != target) {
    const std::string by = hit ? PathOf(*hit) : std::string("nothing (off screen or hidden)");
    return Result(O::Blocked, &target->Owner(), fmt::format("covered at its centre by {}", by));
  }
  return Click(centre);
}

UIClickResult UIManager::SetInputText(std::string_view path, std::string_view text) {
  using O = UIClickResult::Outcome;
  SceneObject* node = FindByPath(path);
  // The named node itself must carry the InputField; unlike ClickPath, parents are not searched.
  InputField* field = node ? node->GetComponent<InputField>() : nullptr;
  if (!field) {
    UIClickResult result = Result(O::NotFound, node, fmt::format("no input field at '{}'", path));
    // Replaces the path from Result so that the caller gets back the path it asked for, even when
    // a node was found there.
    result.path = std::string(path);
    return result;
  }
  if (!field->IsInteractable()) return Result(O::NotInteractable, node, "not interactable");
  field->SetTextFromInput(text);
  field->EndEdit();
  return Result(O::Clicked, node);
}

// [SECTION] Paths, layout and dump

SceneObject* UIManager::FindByPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  SceneObject& root = Root();
  if (path == kRootName) return &root;
  // The root name is optional: "/UIRoot/Level1/Shop", "Level1/Shop" and "Shop" can all lead to the
  // same node. The slash check keeps a name that merely begins with the root's name whole.
  if (path.starts_with(kRootName) && path.size() > kRootName.size() && path[kRootName.size()] == '/')
    path.remove_prefix(kRootName.size() + 1);
  // Also reached by "UIRoot/", of which nothing is left after the prefix.
  if (path.empty()) return nullptr;
  if (SceneObject* node = root.Find(path)) return node;
  // Goes from the highest level down, so when two levels hold the same name the one drawn in front
  // wins.
  for (auto it = _levels.rbegin(); it != _levels.rend(); ++it)
    if (SceneObject* level = _scene->Find(it->node))
      if (SceneObject* node = level->Find(path)) return node;
  return nullptr;
}

// Builds the path by walking up to the root and putting each parent's name in front, as in
// "Level1/Shop/BtnClose". The root's name is left out, a form FindByPath accepts. A node outside
// the root gives an empty string.
std::string UIManager::PathOf(const SceneObject& node) const {
  const SceneObject& root = Root();
  if (&node == &root) return std::string(kRootName);
  if (!node.IsChildOf(root)) return {};
  std::string path = node.Name();
  for (const SceneObject* o = node.Parent(); o && o != &root; o = o->Parent()) path = o->Name() + "/" + path;
  return path;
}

void UIManager::RebuildLayout() { _layout.Rebuild(Root()); }

namespace {
float Round2(float v) { return std::round(v * 100.0f) / 100.0f; }
}  // namespace

// Describes a node and, recursively, its children; component keys appear only where the component
// exists. The rectangles are those of the last layout pass, so DumpTree rebuilds before calling
// this.
nlohmann::json UIManager::DumpNode(SceneObject& node, bool includeInactive) const {
  nlohmann::json j;
  j["name"] = node.Name();
  j["active"] = node.ActiveSelf();
  if (const RectTransform* rect = node.GetComponent<RectTransform>()) {
    const UIRect r = rect->ScreenRect();
    j["rect"] = {Round2(r.min.x), Round2(r.min.y), Round2(r.size.x), Round2(r.size.y)};
  }
  if (const Text* text = node.GetComponent<Text>()) j["text"] = text->GetText();
  if (const Image* image = node.GetComponent<Image>()) {
    if (!image->Sprite().empty()) j["sprite"] = image->Sprite();
    if (image->ImageType() == Image::Type::Filled) j["fill"] = Round2(image->FillAmount());
  }
  if (const CanvasGroup* group = node.GetComponent<CanvasGroup>()) j["alpha"] = Round2(group->Alpha());
  if (const Button* button = node.GetComponent<Button>()) j["button"] = {{"interactable", button->IsInteractable()}};
  if (const Toggle* toggle = node.GetComponent<Toggle>())
    j["toggle"] = {{"isOn", toggle->IsOn()}, {"interactable", toggle->IsInteractable()}};
  if (const InputField* input = node.GetComponent<InputField>())
    j["input"] = {{"text", input->GetText()}, {"interactable", input->IsInteractable()}};
  if (const UIPanel* panel = node.GetComponent<UIPanel>())
    j["panel"] = panel->IsOpen() ? "open" : panel->IsClosing() ? "closing" : "closed";
  // An inactive node is itself listed, but its children are left out unless includeInactive is
  // set.
  if (node.ActiveSelf() || includeInactive) {
    nlohmann::json children = nlohmann::json::array();
    // Destroyed children can still be in the list, so they are filtered out here.
    for (SceneObject* child : node.Children())
      if (!child->IsDestroyed()) children.push_back(DumpNode(*child, includeInactive));
    if (!children.empty()) j["children"] = std::move(children);
  }
  return j;
}

nlohmann::json UIManager::DumpTree(bool includeInactive) {
  RebuildLayout();
  const CanvasScaler& scaler = Scaler();
  nlohmann::json panels = nlohmann::json::array();
  for (const PanelInfo& info : OpenPanels())
    panels.push_back({{"name", info.name}, {"level", info.level}, {"sortingOrder", info.sortingOrder}});
  // In nlohmann/json a braced list of string-keyed pairs becomes an object and other lists become
  // arrays, so "screen" and "canvas" come out as two-number arrays.
  return {{"screen", {scaler.ScreenSize().x, scaler.ScreenSize().y}},
          {"scale", scaler.ScaleFactor()},
          {"canvas", {Round2(scaler.CanvasSize().x), Round2(scaler.CanvasSize().y)}},
          {"panels", std::move(panels)},
          {"tree", DumpNode(Root(), includeInactive)}};
}

}  // namespace orbix

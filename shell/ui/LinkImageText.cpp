#include "shell/ui/LinkImageText.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextCharMetrics.h"
#include "shell/ui/TextHyperlink.h"

namespace orbix {
namespace {

constexpr std::string_view kQuadPattern = "<quad name=(.+?) size=(\\d*\\.?\\d+%?) width=(\\d*\\.?\\d+%?) />";
// Blank in the font and not a space, so a line end never drops it.
constexpr std::string_view kPlaceholder = "\u2003";
constexpr char32_t kPlaceholderPoint = 0x2003;

// "24" is 24; "50%" is half of `whole`.
float Amount(std::string_view text, float whole) {
  const bool percent = text.ends_with('%');
  const float value = std::strtof(std::string(text.substr(0, text.size() - (percent ? 1 : 0))).c_str(), nullptr);
  return percent ? value * 0.01f * whole : value;
}

}  // namespace

void LinkImageText::Awake() {
  Button* button = Owner().GetComponent<Button>();
  if (!button && !Owner().GetComponent<Selectable>()) button = &Owner().AddComponent<Button>();
  if (!button) return;
  button->onClick.Subscribe(this, [this] {
    glm::vec2 screen;
    if (TextHyperlink::CurrentTapPoint(screen)) TapAt(screen);
  });
}

void LinkImageText::OnDestroy() {
  if (Button* button = Owner().GetComponent<Button>()) button->onClick.UnsubscribeOwner(this);
}

void LinkImageText::SetText(std::string raw) {
  // Quads become placeholders first, so links and quads share one character count.
  std::string text;
  text.reserve(raw.size());
  struct Pending {
    std::string name, size, width;
  };
  std::vector<Pending> pending;
  size_t copied = 0;
  for (const TextHyperlink::Match& m : TextHyperlink::FindAll(kQuadPattern, raw)) {
    const auto group = [&](int g) { return raw.substr(m.group[g].first, m.group[g].second - m.group[g].first); };
    text.append(raw, copied, m.group[0].first - copied);
    text.append(kPlaceholder);
    pending.push_back({group(1), group(2), group(3)});
    copied = m.group[0].second;
  }
  text.append(raw, copied);

  std::vector<TextHyperlink::ParsedLink> links;
  Text::SetText(TextHyperlink::ParseLinks(text, RichText(), links, _plain));
  _hrefs.clear();
  for (TextHyperlink::ParsedLink& l : links) _hrefs.push_back({l.start, l.end, std::move(l.name), {}});

  _quads.clear();
  const float font = static_cast<float>(FontSize());
  size_t next = 0;
  int index = 0;
  for (size_t i = 0, n = 0; i < _plain.size() && next < pending.size(); i += n, ++index) {
    if (TextCharMetrics::Decode(_plain, i, &n) != kPlaceholderPoint) continue;
    const Pending& p = pending[next++];
    const float height = Amount(p.size, font);
    _quads.push_back({p.name, index, {height * Amount(p.width, 1.0f), height}, {}});
  }
  Refresh();
  PlaceImages();
}

void LinkImageText::Refresh() {
  TextCharLayout::Layout(_plain, TextCharLayout::ParamsFor(*this), TextCharMetrics::Installed(), _layout);
  for (HrefInfo& href : _hrefs) TextHyperlink::BoxesOf(_layout, href.startIndex, href.endIndex, href.boxes);
  for (QuadInfo& quad : _quads) {
    const size_t i = static_cast<size_t>(quad.index);
    const bool shown = i < _layout.charLine.size() && _layout.charLine[i] >= 0;
    quad.rect = shown ? UIRect{_layout.chars[i].Center() - quad.size * 0.5f, quad.size} : UIRect{};
  }
}

const std::vector<LinkImageText::HrefInfo>& LinkImageText::HrefInfos() {
  Refresh();
  return _hrefs;
}

const std::vector<LinkImageText::QuadInfo>& LinkImageText::Quads() {
  Refresh();
  return _quads;
}

bool LinkImageText::TapAt(glm::vec2 screen) {
  const RectTransform* rt = Owner().GetComponent<RectTransform>();
  if (!rt) return false;
  const glm::vec2 local = rt->WorldToLocal(screen);
  for (const HrefInfo& href : HrefInfos())
    for (const UIRect& box : href.boxes)
      if (box.Contains(local)) {
        // A copy: a listener may set a new text, which replaces _hrefs.
        onHrefClick.Invoke(std::string(href.name));
        return true;
      }
  return false;
}

void LinkImageText::PlaceImages() {
  Scene& scene = Owner().GetScene();
  std::erase_if(_pool, [&](ObjectId id) { return scene.Find(id) == nullptr; });
  const RectTransform* rt = Owner().GetComponent<RectTransform>();
  const glm::vec2 pivot = rt ? rt->Pivot() : glm::vec2(0.5f);
  for (size_t i = 0; i < _quads.size(); ++i) {
    if (i == _pool.size()) {
      SceneObject& node = scene.CreateObject(fmt::format("QuadImage[{0}]", i), &Owner());
      node.AddComponent<RectTransform>();
      node.AddComponent<Image>().SetRaycastTarget(false);
      _pool.push_back(node.Id());
    }
    SceneObject& node = *scene.Find(_pool[i]);
    const QuadInfo& quad = _quads[i];
    auto& r = *node.GetComponent<RectTransform>();
    // Anchored at the parent's pivot, so offsets are the local rect's coordinates.
    r.SetAnchors(pivot, pivot);
    r.SetPivot({0.0f, 0.0f});
    r.SetAnchoredPosition(quad.rect.min);
    r.SetSizeDelta(quad.rect.size);
    node.GetComponent<Image>()->SetSprite(funLoadSprite ? funLoadSprite(quad.name) : quad.name);
    node.SetActive(quad.rect.size.x > 0.0f);
  }
  for (size_t i = _quads.size(); i < _pool.size(); ++i) scene.Find(_pool[i])->SetActive(false);
}

}  // namespace orbix

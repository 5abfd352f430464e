/*
 * Each change of the text ends in Assign, which drops unchanged text, stores the rest, refreshes
 * the display and only then notifies. Typed text passes through Filter first, while text set by
 * code skips it. The display children are kept as ids and looked up on each use, so one that is
 * not found is simply left out.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace orbix {
namespace {

// Length of the UTF-8 sequence that starts with `lead` (1 for stray bytes).
size_t SequenceLength(unsigned char lead) {
  // Tested from the highest lead byte down, since a longer sequence's lead also passes the lower
  // bounds: 0xE2 gives 3.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// `sofar` is the accepted text, not the raw input, so a '-' after refused characters still counts
// as leading: "a-5" as IntegerNumber gives "-5".
bool Accept(std::string_view seq, const std::string& sofar, InputField::ContentType type) {
  using CT = InputField::ContentType;
  const bool ascii = seq.size() == 1;
  const char c = seq[0];
  switch (type) {
    case CT::Standard:
    case CT::Password:
      // Without the cast, a stray byte of 0x80 or above would be negative where char is signed,
      // and refused.
      return !ascii || static_cast<unsigned char>(c) >= 0x20 || c == '\n';
    case CT::Pin:
      return ascii && IsDigit(c);
    case CT::IntegerNumber:
      return ascii && (IsDigit(c) || (c == '-' && sofar.empty()));
    case CT::DecimalNumber:
      return ascii && (IsDigit(c) || (c == '-' && sofar.empty()) || (c == '.' && sofar.find('.') == std::string::npos));
    case CT::Alphanumeric:
      return ascii && IsAsciiAlnum(c);
    case CT::EmailAddress:
      return !ascii || static_cast<unsigned char>(c) > 0x20;
  }
  return false;
}

}  // namespace

std::string InputField::Filter(std::string_view typed, ContentType type, int characterLimit) {
  std::string out;
  int count = 0;
  for (size_t i = 0; i < typed.size();) {
    // A sequence cut off by the end of the input shrinks to the bytes that are left.
    const size_t len = std::min(SequenceLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
    const std::string_view seq = typed.substr(i, len);
    i += len;
    // Refused characters use up none of the limit: "1a2b3" as Pin with limit 2 gives "12".
    if (characterLimit > 0 && count >= characterLimit) break;
    if (!Accept(seq, out, type)) continue;
    out.append(seq);
    ++count;
  }
  return out;
}

void InputField::SetText(std::string text) { Assign(std::move(text), true); }

void InputField::SetTextWithoutNotify(std::string text) { Assign(std::move(text), false); }

void InputField::SetTextFromInput(std::string_view typed) {
  if (!IsInteractable()) return;
  Assign(Filter(typed, _contentType, _characterLimit), true);
}

void InputField::EndEdit() {
  _focused = false;
  // The focus is cleared first, so listeners already see the field unfocused.
  onEndEdit.Invoke(_text);
}

void InputField::SetCharacterLimit(int limit) {
  _characterLimit = limit < 0 ? 0 : limit;
  // Filtering as Standard keeps text that code set outside the content type; only control
  // characters and the excess length go.
  if (_characterLimit > 0) Assign(Filter(_text, ContentType::Standard, _characterLimit), true);
}

void InputField::Assign(std::string&& text, bool notify) {
  if (text == _text) return;
  _text = std::move(text);
  RefreshDisplay();
  if (notify) onValueChanged.Invoke(_text);
}

void InputField::SetTextComponent(Text* text) {
  _textComponent = text ? text->Id() : kNoObject;
  RefreshDisplay();
}

void InputField::SetPlaceholder(Text* placeholder) {
  _placeholder = placeholder ? placeholder->Id() : kNoObject;
  RefreshDisplay();
}

Text* InputField::TextComponent() const {
  // dynamic_cast passes a null on and also answers null for a component that is not a Text.
  return dynamic_cast<Text*>(Owner().GetScene().FindComponent(_textComponent));
}

Text* InputField::Placeholder() const { return dynamic_cast<Text*>(Owner().GetScene().FindComponent(_placeholder)); }

void InputField::RefreshDisplay() {
  if (Text* text = TextComponent()) text->SetText(_text);
  if (Text* placeholder = Placeholder()) placeholder->Owner().SetActive(_text.empty());
}

}  // namespace orbix

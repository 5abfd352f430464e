#pragma once
// InputField: an editable text. The platform (keyboard, IME, automation) feeds typed text
// through SetTextFromInput, which applies the content type and character limit and raises
// onValueChanged; EndEdit raises onEndEdit. SetText (code) also raises onValueChanged when
// the text changes, SetTextWithoutNotify does not.
//
// The field shows its text through an optional Text child (textComponent) and shows the
// placeholder Text only while the text is empty; both are found by id and may be absent.
// Component; main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/ObjectId.h"
#include "engine/events/Multicast.h"
#include "engine/ui/Selectable.h"

namespace orbix {

class Text;

class InputField : public Selectable {
 public:
  enum class ContentType : uint8_t {
    Standard,       // anything
    IntegerNumber,  // digits, one leading '-'
    DecimalNumber,  // digits, one leading '-', one '.'
    Alphanumeric,   // ASCII letters and digits
    EmailAddress,   // no spaces or control characters
    Password,       // anything; shown masked by the renderer
    Pin,            // digits, shown masked
  };

  const std::string& GetText() const { return _text; }
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  // Typed text replacing the whole content: filtered, cut to the limit, then notified.
  void SetTextFromInput(std::string_view typed);
  void EndEdit();

  // 0: no limit. Counted in UTF-8 code points; shortens the current text when needed.
  int CharacterLimit() const { return _characterLimit; }
  void SetCharacterLimit(int limit);
  ContentType Content() const { return _contentType; }
  void SetContentType(ContentType type) { _contentType = type; }
  bool IsFocused() const { return _focused; }

  // Display children (Text components); null for none.
  void SetTextComponent(Text* text);
  void SetPlaceholder(Text* placeholder);
  Text* TextComponent() const;
  Text* Placeholder() const;

  Multicast<const std::string&> onValueChanged;
  Multicast<const std::string&> onEndEdit;

  // The filter and limit of SetTextFromInput, for tests and the platform's IME preview.
  static std::string Filter(std::string_view typed, ContentType type, int characterLimit);

 protected:
  // A click focuses the field (the platform then opens its keyboard).
  void OnClick() override { _focused = true; }

 private:
  void Assign(std::string&& text, bool notify);
  void RefreshDisplay();

  std::string _text;
  int _characterLimit = 0;
  ContentType _contentType = ContentType::Standard;
  bool _focused = false;
  ObjectId _textComponent;
  ObjectId _placeholder;
};

}  // namespace orbix

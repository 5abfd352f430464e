/*
 * Runs the input field's filter on its own as a table of strings, then drives a whole field
 * through the UI manager in a test world. In the second part one typed text goes through the
 * character limit, the text component, the placeholder and both events. A silent change and a
 * disabled field then show what must leave the recorded events or the text alone.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UIControls.h"
#include "tests/engine/ui/UITestWorld.h"

namespace orbix {
namespace {

TEST(InputFieldTest, FilterKeepsWhatTheContentTypeAllowsUpToTheLimit) {
  using CT = InputField::ContentType;
  // A limit of 0 means no limit. The limit counts kept characters: "12a34" as a Pin with limit 3
  // loses the "a" first and still yields "123".
  struct Row {
    const char* typed;
    CT type;
    int limit;
    const char* expected;
  } rows[] = {
      {"hello world", CT::Standard, 0, "hello world"},
      {"hello world", CT::Standard, 5, "hello"},
      {"\xE4\xBD\xA0\xE5\xA5\xBD\xE5\x90\x97", CT::Standard, 2, "\xE4\xBD\xA0\xE5\xA5\xBD"},  // code points
      {"-12-3.4", CT::IntegerNumber, 0, "-1234"},
      {"-1.2.3", CT::DecimalNumber, 0, "-1.23"},
      {"a b_c9!", CT::Alphanumeric, 0, "abc9"},
      {" me@x.io ", CT::EmailAddress, 0, "me@x.io"},
      {"12a34", CT::Pin, 3, "123"},
      {"tab\there", CT::Standard, 0, "tabhere"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    EXPECT_EQ(InputField::Filter(row.typed, row.type, row.limit), row.expected);
  }
}

TEST(InputFieldTest, TypingNotifiesAndShowsThePlaceholderOnlyWhenEmpty) {
  orbix::testing::UITestWorld world;
  InputField& field = UIControls::CreateInputField(world.ui.LevelNode(0), "InputEmail", {600, 100}, "e-mail");
  field.SetCharacterLimit(8);
  std::vector<std::string> changes, ends;
  field.onValueChanged.Subscribe([&](const std::string& t) { changes.push_back(t); });
  field.onEndEdit.Subscribe([&](const std::string& t) { ends.push_back(t); });

  EXPECT_TRUE(field.Placeholder()->Owner().ActiveSelf());
  EXPECT_EQ(world.ui.SetInputText("InputEmail", "someone@example.com").outcome, UIClickResult::Outcome::Clicked);
  EXPECT_EQ(field.GetText(), "someone@");
  EXPECT_EQ(field.TextComponent()->GetText(), "someone@");
  EXPECT_FALSE(field.Placeholder()->Owner().ActiveSelf());
  // The silent setter still refreshes the placeholder, but both event lists must stay at one
  // entry.
  field.SetTextWithoutNotify("");
  EXPECT_TRUE(field.Placeholder()->Owner().ActiveSelf());
  EXPECT_EQ(changes, (std::vector<std::string>{"someone@"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"someone@"}));

  field.SetInteractable(false);
  EXPECT_EQ(world.ui.SetInputText("InputEmail", "x").outcome, UIClickResult::Outcome::NotInteractable);
  EXPECT_EQ(field.GetText(), "");
}

}  // namespace
}  // namespace orbix

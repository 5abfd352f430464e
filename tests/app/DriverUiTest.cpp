#include <gtest/gtest.h>

#include "tests/app/DriverHarness.h"
#include "tests/app/DrivePanel.h"
#include "engine/core/Engine.h"
#include "engine/ui/UIManager.h"

namespace orbix {
namespace {

using nlohmann::json;
using testing::DrivePanel;

constexpr const char* kBody = "DrivePanel/PanelBase/ImgBaseUI";

TEST(DriverUiTest, UiReadsNodesAndClickGoesThroughTheUiOrSaysWhyNot) {
  testing::DriverHarness drive;
  drive.Ok({{"cmd", "launch"}});
  DrivePanel::clicks = 0;
  ASSERT_NE(drive.Get().App().GetEngine().UI().OpenPanel<DrivePanel>(7), nullptr);

  const json body = drive.Ok({{"cmd", "ui"}, {"path", kBody}});
  EXPECT_EQ(body["path"], "Level7/DrivePanel/PanelBase/ImgBaseUI");
  EXPECT_EQ(body["active"], true);
  EXPECT_EQ(body["text"], nullptr);
  EXPECT_EQ(body["interactable"], nullptr);
  EXPECT_EQ(body["children"], json::array({"BtnOn", "BtnOff", "BtnHidden", "TxtLabel"}));
  EXPECT_EQ(drive.Ok({{"cmd", "ui"}, {"path", std::string(kBody) + "/TxtLabel"}})["text"], "hello");
  EXPECT_EQ(drive.Ok({{"cmd", "ui"}, {"path", std::string(kBody) + "/BtnOff"}})["interactable"], false);
  EXPECT_EQ(drive.Ok({{"cmd", "ui"}, {"path", std::string(kBody) + "/BtnOn"}})["interactable"], true);
  EXPECT_EQ(drive.Ok({{"cmd", "ui"}, {"path", std::string(kBody) + "/BtnHidden"}})["active"], false);

  struct Case {
    const char* button;
    const char* error;  // null: clicked
  };
  const Case cases[] = {
      {"BtnOn", nullptr},
      {"BtnOff", "not_interactable"},
      {"BtnHidden", "inactive"},
      {"BtnNone", "not_found"},
  };
  for (const Case& c : cases) {
    const json answer = drive.Send({{"cmd", "click"}, {"path", std::string(kBody) + "/" + c.button}});
    if (!c.error) {
      EXPECT_EQ(answer["ok"], true) << answer.dump();
    } else {
      EXPECT_EQ(answer["ok"], false) << c.button;
      EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << answer.dump();
    }
  }
  EXPECT_EQ(DrivePanel::clicks, 1) << "only the clickable button clicked";

  const json tree = drive.Ok({{"cmd", "ui"}})["tree"];
  EXPECT_EQ(tree["panels"].back()["name"], "DrivePanel") << "without a path: the whole UI dump";
}

}  // namespace
}  // namespace orbix

#pragma once
// PanelPopTheme: the skin shop. Two filled tabs (cubes, backgrounds) and an empty trail
// tab; a cell click selects an unlocked skin and stores it at once; the buy button unlocks
// a random locked skin of the tab for 1000 coins and shows it in the gift panel; the video
// button grants 200 coins for a rewarded video.
//
// The panel works on the unlock lists it read when it opened and saves a list after each
// unlock. The game hears about skin changes only when the panel closes: one change event
// per kind whose current skin differs from the one at opening. The timed gifts stand still
// while it is open (GameGiftStopTime).
//
// Template (paths below "PanelPopTheme/PanelBase/ImgBaseUI/"; clickable nodes marked *):
//   ImgHeader (TextTitle, BtnClose *, CoinGroup, ImgCoinBar/TextCoin)
//   TabHolder/TabCube *, TabBg *, TabTail *
//   ScrollCube, ScrollBg, ScrollTail (Viewport/Content with the "CellTheme_<skin>" cells *)
//   TextTailDes, TextTotal
//   ImgBottom/BtnBuy *, ImgBottom/BtnVideo *
// Panel of the UI framework on the Common level; main thread only.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"
#include "progression/economy/CellTheme.h"

namespace orbix {

class BtnCommon;
class Button;
class ImgHeader;
class ScrollRect;
class SceneObject;
class TextBase;
struct GameCoinCntChangeEvent;

class PanelPopTheme : public UIPanel {
 public:
  static constexpr std::string_view NAME = "PanelPopTheme";
  static constexpr int kTabCount = 3;

  static void BuildTemplate(SceneObject& root);

  // Unlocked and selected cells first, then locked ones, each in skin order.
  static void SortCells(std::vector<CellTheme*>& cells);
  // The tab's "{total}:{unlocked}/{count}" numbers and whether the buy bar shows.
  struct Total {
    int unlocked = 0;
    int count = 0;
    bool showBottomBar = true;
  };
  Total CountTotal(ThemeType tab) const;

  ThemeType CurTab() const { return _curTab; }
  const std::vector<CellTheme*>& Cells(ThemeType tab) const { return _cells[size_t(tab)]; }
  int Selection(ThemeType tab) const;

  void ShowTab(ThemeType tab);
  void OnTabClick(ThemeType tab);
  void OnCellClick(ThemeType tab, int dataIndex);
  void OnBuyClick();
  void OnVideoReward(bool rewarded);

  ImgHeader* Header = nullptr;
  TextBase* TextCoin = nullptr;
  std::array<Button*, kTabCount> Tabs{};
  std::array<ScrollRect*, kTabCount> Scrolls{};
  TextBase* TextTailDes = nullptr;
  TextBase* TextTotal = nullptr;
  SceneObject* ImgBottom = nullptr;
  BtnCommon* BtnBuy = nullptr;
  BtnCommon* BtnVideo = nullptr;

 protected:
  void OnInit(const std::shared_ptr<UIPanelData>& data) override;
  void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
  void OnLanguageChange() override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  void FillTab(ThemeType tab);
  void ClearCells();
  void RefreshCells(ThemeType tab);
  void RefreshTotal();
  void ScrollToSelection(ThemeType tab, float time);
  void OnCoinCntChange(const GameCoinCntChangeEvent&);
  void RefreshCoinText();
  void OnSkinGiftClosed(ThemeType tab, int skinId);

  ThemeType _curTab = ThemeType::Cube;
  std::array<std::vector<bool>, 2> _unlockLists;  // cube, background
  std::array<int, 2> _selected{};                  // cube, background
  std::array<std::vector<CellTheme*>, kTabCount> _cells;
  int _openCubeSkin = 0;
  int _openBgSkin = 0;
};

}  // namespace orbix

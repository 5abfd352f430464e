#pragma once
// ThemeManager: the unlock state and current choice of the three skin kinds (cube,
// background, trail), and the art names of each skin.
//
// The unlock lists (UnlockCubeList, UnlockBgList, UnlockTailList) and the current skins
// (CurCubeSkinIdx, CurBgSkinIdx, CurTailSkinIdx) live in the status store and nowhere
// else: every call reads the stored lists, every change writes them back at once. Cube
// skins are described by the CubesTemplate rows (id = skin index), so TemplateService
// must be loaded before the first Instance(): creation repairs the cube and background
// lists to their fixed lengths and unlocks the Level skins already earned. The trail
// list has no entries (TailThemeCount is 0) and is left as stored.
//
// A lazily created plain singleton. Main thread only.

#include <span>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "progression/economy/SkinType.h"

namespace orbix {

class ThemeManager : public Singleton<ThemeManager> {
 public:
  // A uniformly random locked background index; -1 when every background is unlocked.
  int GetRandomUnlockBgSkin() const;
  // A uniformly random locked cube skin among the Coin rows; -1 when none is locked.
  int GetRandomUnlockCubeSkin() const;
  // True while a skin gift is still possible: a locked background or Coin cube skin.
  bool CheckUnlockTheme() const;

  // Unlocks the skin and saves its list; with setCurSkin also makes it the current skin
  // of its kind and sends the kind's change event. A cube or background id outside its
  // list is logged and changes nothing.
  void UnlockSkinTypeAndId(SkinType skinType, int skinId, bool setCurSkin);

  // Preview sprite name of a cube or background skin; empty for trails.
  std::string GetSkinPreSpriteByTypeId(SkinType skinType, int skinId) const;
  // Name of the cube texture of a skin.
  std::string GetCubeSkinTexture2D(int skinId) const;
  // mat_cnt of the current cube skin's row; 1 (logged) when the row is missing or empty.
  int GetCurCubeSkinCnt() const;

 private:
  friend class Singleton<ThemeManager>;
  ThemeManager() = default;

  void OnSingletonInit() override;
  // Grows (initial indexes unlocked) or cuts a stored list to count entries.
  static void ResizeUnlockList(std::vector<bool>& list, int count, std::span<const int> initialUnlocked);
};

}  // namespace orbix

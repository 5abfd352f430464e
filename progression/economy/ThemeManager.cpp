#include "progression/economy/ThemeManager.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include <fmt/format.h>

#include "core/app/GameEvents.h"
#include "core/model/ThemeUnlockType.h"
#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/log/Log.h"
#include "progression/status/GameConfig.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/TemplateService.h"
#include "shell/platform/Util.h"

namespace orbix {

namespace {

bool IsIn(const std::vector<bool>& list, int index) { return index >= 0 && size_t(index) < list.size(); }

bool IsLocked(const std::vector<bool>& list, int index) { return IsIn(list, index) && !list[size_t(index)]; }

// The art names are written with a "{0}" placeholder, as the designers name them.
std::string FormatName(std::string_view pattern, int value) {
  std::string name(pattern);
  const size_t at = name.find("{0}");
  if (at != std::string::npos) name.replace(at, 3, std::to_string(value));
  return name;
}

}  // namespace

void ThemeManager::OnSingletonInit() {
  std::vector<bool> cubes = StatusUtil::UnlockCubeList;
  ResizeUnlockList(cubes, GameConfig::CubeThemeCount, GameConfig::CubeInitialUnlockIndex);
  // Level skins unlock by progress: the level must have been passed, not just reached.
  const int highest = StatusUtil::TotalHighestLevel;
  for (const auto& [key, row] : TemplateService::Instance().GetCubesTemplate()) {
    if (row.unlock_type != int(ThemeUnlockType::Level) || row.unlock_value >= highest) continue;
    if (IsIn(cubes, row.id))
      cubes[size_t(row.id)] = true;
    else
      Log::Warning(fmt::format("ThemeManager: cube skin row {} is outside the {} skins", key, cubes.size()));
  }
  StatusUtil::UnlockCubeList = cubes;

  std::vector<bool> bgs = StatusUtil::UnlockBgList;
  ResizeUnlockList(bgs, GameConfig::BgThemeCount, GameConfig::BgInitialUnlockIndex);
  StatusUtil::UnlockBgList = bgs;
}

void ThemeManager::ResizeUnlockList(std::vector<bool>& list, int count, std::span<const int> initialUnlocked) {
  const size_t target = size_t(std::max(count, 0));
  if (list.size() > target) list.resize(target);
  for (size_t i = list.size(); i < target; ++i)
    list.push_back(std::find(initialUnlocked.begin(), initialUnlocked.end(), int(i)) != initialUnlocked.end());
}

int ThemeManager::GetRandomUnlockBgSkin() const {
  const std::vector<bool> bgs = StatusUtil::UnlockBgList;
  std::vector<int> locked;
  for (size_t i = 0; i < bgs.size(); ++i)
    if (!bgs[i]) locked.push_back(int(i));
  return locked.empty() ? -1 : locked[size_t(Util::RandomInt(0, int(locked.size()) - 1))];
}

int ThemeManager::GetRandomUnlockCubeSkin() const {
  const std::vector<bool> cubes = StatusUtil::UnlockCubeList;
  std::vector<int> locked;
  for (const auto& [key, row] : TemplateService::Instance().GetCubesTemplate())
    if (row.unlock_type == int(ThemeUnlockType::Coin) && IsLocked(cubes, row.id)) locked.push_back(row.id);
  return locked.empty() ? -1 : locked[size_t(Util::RandomInt(0, int(locked.size()) - 1))];
}

bool ThemeManager::CheckUnlockTheme() const { return GetRandomUnlockBgSkin() >= 0 || GetRandomUnlockCubeSkin() >= 0; }

void ThemeManager::UnlockSkinTypeAndId(SkinType skinType, int skinId, bool setCurSkin) {
  EventBus& events = Engine::Get().Events();
  switch (skinType) {
    case SkinType::Cube: {
      std::vector<bool> cubes = StatusUtil::UnlockCubeList;
      if (!IsIn(cubes, skinId)) {
        Log::Warning(fmt::format("ThemeManager: no cube skin {} to unlock", skinId));
        return;
      }
      cubes[size_t(skinId)] = true;
      StatusUtil::UnlockCubeList = cubes;
      if (setCurSkin) {
        StatusUtil::CurCubeSkinIdx = skinId;
        events.Send(GameCubeSkinChangeEvent{});
      }
      return;
    }
    case SkinType::BackGround: {
      std::vector<bool> bgs = StatusUtil::UnlockBgList;
      if (!IsIn(bgs, skinId)) {
        Log::Warning(fmt::format("ThemeManager: no background skin {} to unlock", skinId));
        return;
      }
      bgs[size_t(skinId)] = true;
      StatusUtil::UnlockBgList = bgs;
      if (setCurSkin) {
        StatusUtil::CurBgSkinIdx = skinId;
        events.Send(GameBgSkinChangeEvent{});
      }
      return;
    }
    case SkinType::Tailing: {
      // Trails have no list entries yet; the choice is still stored and announced.
      std::vector<bool> tails = StatusUtil::UnlockTailList;
      if (IsIn(tails, skinId)) {
        tails[size_t(skinId)] = true;
        StatusUtil::UnlockTailList = tails;
      }
      if (setCurSkin) {
        StatusUtil::CurTailSkinIdx = skinId;
        events.Send(GameTailSkinChangeEvent{});
      }
      return;
    }
  }
}

std::string ThemeManager::GetSkinPreSpriteByTypeId(SkinType skinType, int skinId) const {
  switch (skinType) {
    case SkinType::Cube: return FormatName(GameConfig::CubeSkinSpriteName, skinId + 1);
    case SkinType::BackGround: return FormatName(GameConfig::BgSkinSpriteName, skinId);
    case SkinType::Tailing: break;
  }
  return {};
}

std::string ThemeManager::GetCubeSkinTexture2D(int skinId) const {
  // Skin 0 uses several materials, so its first texture carries the slot suffix.
  if (skinId == 0) return FormatName("T_Cube_{0}_1", 1);
  return FormatName("T_Cube_{0}", skinId + 1);
}

int ThemeManager::GetCurCubeSkinCnt() const {
  const int skin = StatusUtil::CurCubeSkinIdx;
  const CubesTemplate* row = TemplateService::Instance().GetCubesTemplate().Find(skin);
  if (!row || row->mat_cnt <= 0) {
    Log::Warning(fmt::format("ThemeManager: cube skin {} has no material count, using 1", skin));
    return 1;
  }
  return row->mat_cnt;
}

}  // namespace orbix

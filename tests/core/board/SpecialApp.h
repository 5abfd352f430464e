#pragma once
// SpecialApp: a LevelApp that plays overall level `n` as a normal or boss level from a board
// given as {cell, kind} pairs, with the block turned to the identity rotation so world
// positions are the board's own.

#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/app/GameManager.h"
#include "core/board/LevelApp.h"
#include "core/entities/CubeEntity.h"
#include "core/model/LevelDataReader.h"
#include "engine/scene/SceneObject.h"

namespace orbix::testing {

using Cells = std::vector<std::pair<glm::vec3, int>>;

inline nlohmann::json Entries(const Cells& cells) {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& [p, kind] : cells) entries.push_back({{"P", {p.x, p.y, p.z}}, {"T", kind}});
  return entries;
}

class SpecialApp : public LevelApp {
 public:
  void Play(int overall, const Cells& cells, bool boss = false) {
    StatusUtil::TotalNowLevel.Set(overall);
    StatusUtil::TotalHighestLevel.Set(overall);
    StatusUtil::HasSigninReward.Set(false);  // no sign-in pop-up over the board
    if (boss) {
      StatusUtil::NowBossLevel.Set(1);
      StatusUtil::NowLevelType.Set(LevelType::Boss);
      WriteLevel(LevelDataReader::GetLevelPath(1, LevelType::Boss),
                 {{"dts", Entries(cells)}, {"rotate", {0, 0, 0}}, {"initScale", 0}});
    } else {
      StatusUtil::NowNormalLevel.Set(overall);
      StatusUtil::NowLevelType.Set(LevelType::Normal);
      WriteLevel(LevelDataReader::GetLevelPath(overall, LevelType::Normal), Entries(cells));
    }
    Start(GameEnterFrom::First, false);
    GameManager& manager = GameManager::Instance();
    manager.SetRotGoal(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (SceneObject* center = manager.CubeCenter()) center->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    env.Run(kFlyIn);
    // Wide boards fly in longer (0.1 s per unit of distance from the centre).
    for (int i = 0; i < 50 && !Level().IsThisState(GameState::Playing); ++i) env.Run(0.1f);
  }
  // Every skin unlocked: a gift box can only hold coins.
  void WinEverySkin() {
    StatusUtil::UnlockBgList.Set(std::vector<bool>(GameConfig::BgThemeCount, true));
    StatusUtil::UnlockCubeList.Set(std::vector<bool>(GameConfig::CubeThemeCount, true));
  }
  int Kind(glm::vec3 cell) {
    GameEntity* entity = Level().EntityAt(CellKey::From(cell));
    return entity ? entity->GetEntityType() : 0;
  }
};

}  // namespace orbix::testing

#include "progression/economy/AchievementManager.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <fmt/format.h>

#include "ads/services/AnalyticUtil.h"
#include "core/app/GameEvents.h"
#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "progression/status/StatusUtil.h"
#include "progression/text/LanguageService.h"
#include "progression/text/TemplateService.h"
#include "shell/platform/TimeTool.h"
#include "shell/ui/ToastManager.h"

namespace orbix {
namespace {

std::string LowerName(AchievementType type) {
  std::string name(AchievementTypeName(type));
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name;
}

std::string DateKey(std::string_view key, int level) { return fmt::format("{0}_{1}", key, level); }

}  // namespace

AchievementManager::~AchievementManager() {
  if (!_subscribed) return;
  if (Engine* engine = Engine::TryGet()) engine->Events().UnregisterAll(this);
}

void AchievementManager::OnSingletonInit() {
  Init();
  if (Engine* engine = Engine::TryGet()) {
    engine->Events().Register<GameCoinCntChangeEvent>(this, &AchievementManager::OnCoinCntChange);
    _subscribed = true;
  }
}

void AchievementManager::Init() {
  // The table itself stays with TemplateService: it is read on every lookup.
  achievementShowList.clear();
}

const std::vector<float>* AchievementManager::Thresholds(std::string_view key) const {
  const AchievementTemplate* row = TemplateService::Instance().GetAchievementTemplate().Find(key);
  return row ? &row->level : nullptr;
}

std::string AchievementManager::AchievementKey(AchievementType type) { return std::string(AchievementTypeName(type)); }

float AchievementManager::Progress(AchievementType type) const {
  return StatusUtil::Load<float>(AchievementKey(type), 0.0f);
}

float AchievementManager::Achievement(AchievementType type, float add) {
  const float value = Progress(type) + add;
  if (add != 0.0f) Save(AchievementKey(type), type, value);
  return value;
}

void AchievementManager::Save(std::string_view key, AchievementType type, float value) {
  if (const std::vector<float>* levels = Thresholds(key)) {
    const int old = BelongLevel(*levels, StatusUtil::Load<float>(key, 0.0f));
    if (old < int(levels->size())) {
      const int reached = BelongLevel(*levels, value);
      const std::string today = TimeTool::FormatDateTime(TimeTool::GetCurDate(), "yyyy-MM-dd");
      for (int level = old + 1; level <= reached; ++level) {
        StatusUtil::Save<std::string>(DateKey(key, level), today);
        achievementShowList.push_back({type, level});
        AnalyticUtil::LogAchievement(key, level);
      }
    }
  }
  StatusUtil::Save<float>(key, value);
}

void AchievementManager::ClearAchievement(AchievementType type) { StatusUtil::Save<float>(AchievementKey(type), 0.0f); }

int AchievementManager::AchievementLevel(AchievementType type) const {
  const std::vector<float>* levels = Thresholds(AchievementKey(type));
  return levels ? BelongLevel(*levels, Progress(type)) : -1;
}

int AchievementManager::BelongLevel(std::span<const float> levels, float value) {
  for (size_t i = levels.size(); i-- > 0;)
    if (value >= levels[i]) return int(i) + 1;
  return 0;
}

std::vector<float> AchievementManager::AchievementLevelArray(AchievementType type) const {
  const std::vector<float>* levels = Thresholds(AchievementKey(type));
  return levels ? *levels : std::vector<float>{};
}

void AchievementManager::DeleteInAchievementList(const std::function<bool(const AchievementItem&)>& match) {
  std::erase_if(achievementShowList, match);
}

void AchievementManager::ShowAchievement(const std::function<void()>& callback,
                                         std::span<const AchievementType> onlyTypeArray) {
  std::vector<AchievementItem> toShow;
  if (onlyTypeArray.empty()) {
    toShow.swap(achievementShowList);
  } else {
    auto selected = [&](const AchievementItem& item) {
      return std::find(onlyTypeArray.begin(), onlyTypeArray.end(), item.Type) != onlyTypeArray.end();
    };
    std::copy_if(achievementShowList.begin(), achievementShowList.end(), std::back_inserter(toShow), selected);
    std::erase_if(achievementShowList, selected);
  }
  // One toast line replaces the previous one, so only the highest level reached is worth it.
  if (!toShow.empty()) {
    const AchievementItem& best =
        *std::max_element(toShow.begin(), toShow.end(), [](const auto& a, const auto& b) { return a.Level < b.Level; });
    ToastManager::Instance().ShowContent(AchievementSectionTitle(best) + ": " + AchievementTitle(best));
  }
  if (callback) callback();
}

std::string AchievementManager::AchievementUnlockDate(AchievementType type, int level) const {
  return StatusUtil::Load<std::string>(DateKey(AchievementKey(type), level), std::string());
}

std::string AchievementManager::AchievementSectionTitle(const AchievementItem& item) const {
  return LanguageService::Instance().GetText(fmt::format("achievement_{0}_section_title", LowerName(item.Type)));
}

std::string AchievementManager::AchievementTitle(const AchievementItem& item) const {
  return LanguageService::Instance().GetText(fmt::format("achievement_{0}_{1}_title", LowerName(item.Type), item.Level));
}

std::string AchievementManager::AchievementContent(const AchievementItem& item) const {
  const std::vector<float> levels = AchievementLevelArray(item.Type);
  const float threshold = item.Level >= 1 && item.Level <= int(levels.size()) ? levels[size_t(item.Level - 1)] : 0.0f;
  return LanguageService::Instance().GetFormatText(fmt::format("achievement_{0}_content", LowerName(item.Type)),
                                                   fmt::format("{0}", threshold));
}

std::string AchievementManager::AchievementIconName(const AchievementItem& item) {
  return fmt::format("img_{0}_{1}", LowerName(item.Type), item.Level);
}

void AchievementManager::OnLevelWon() {
  Achievement(AchievementType::Complete, 1.0f);
  ShowAchievement(nullptr, std::array{AchievementType::Complete});
}

void AchievementManager::OnCoinBalance(int coins) {
  const float balance = float(coins);
  if (balance <= Progress(AchievementType::RichMan)) return;
  Save(AchievementKey(AchievementType::RichMan), AchievementType::RichMan, balance);
  ShowAchievement(nullptr, std::array{AchievementType::RichMan});
}

void AchievementManager::OnCoinCntChange(const GameCoinCntChangeEvent&) { OnCoinBalance(StatusUtil::Coins.Get()); }

}  // namespace orbix

#pragma once
// AchievementManager: numeric progress towards achievements, their levels from the
// AchievementTemplate thresholds, the date each level was reached, and the queue of reached
// levels not yet shown.
//
// Progress lives in the status file under the type's name (float), the date of a reached
// level under "<type>_<level>" ("yyyy-MM-dd"). Two game facts feed it: every level won adds
// one to "Complete", and the coin balance, whenever it changes, raises "RichMan" to the
// largest balance held so far. A newly reached level is shown as a toast.
//
// A lazily created plain singleton; TemplateService must be loaded before the first
// Instance(). Main thread only.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "progression/economy/AchievementType.h"

namespace orbix {

struct GameCoinCntChangeEvent;

class AchievementManager : public Singleton<AchievementManager> {
 public:
  // Empties the show list and takes the table from the template service.
  void Init();

  // Progress + add; a non-zero add is saved (dates and queue included). Returns the new progress.
  float Achievement(AchievementType type, float add);
  static std::string AchievementKey(AchievementType type);
  // Records the levels between the stored progress and value, then stores value under key.
  void Save(std::string_view key, AchievementType type, float value);
  // Progress back to 0; the dates of reached levels stay.
  void ClearAchievement(AchievementType type);
  float Progress(AchievementType type) const;

  // The current level; -1 when the table has no row for the type.
  int AchievementLevel(AchievementType type) const;
  // The level a value reaches on ascending thresholds: 0 below the first.
  static int BelongLevel(std::span<const float> levels, float value);
  // The thresholds; empty when the table has no row.
  std::vector<float> AchievementLevelArray(AchievementType type) const;

  const std::vector<AchievementItem>& ShowList() const { return achievementShowList; }
  void DeleteInAchievementList(const std::function<bool(const AchievementItem&)>& match);
  // Shows the queued items (of onlyTypeArray's types when it is not empty; all otherwise)
  // as toasts and takes them off the queue, then calls callback.
  void ShowAchievement(const std::function<void()>& callback, std::span<const AchievementType> onlyTypeArray = {});

  // "yyyy-MM-dd", or empty when the level was never reached.
  std::string AchievementUnlockDate(AchievementType type, int level) const;
  std::string AchievementSectionTitle(const AchievementItem& item) const;
  std::string AchievementTitle(const AchievementItem& item) const;
  std::string AchievementContent(const AchievementItem& item) const;
  static std::string AchievementIconName(const AchievementItem& item);

  // [SECTION] What feeds it
  void OnLevelWon();
  void OnCoinBalance(int coins);

 private:
  friend class Singleton<AchievementManager>;
  AchievementManager() = default;
  ~AchievementManager() override;

  void OnSingletonInit() override;
  void OnCoinCntChange(const GameCoinCntChangeEvent&);
  const std::vector<float>* Thresholds(std::string_view key) const;

  std::vector<AchievementItem> achievementShowList;
  bool _subscribed = false;
};

}  // namespace orbix

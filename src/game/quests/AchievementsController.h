#pragma once
// Keeps every achievement of the achievements file ("JSON/achievementsData"), takes the progress
// reports of the whole game and claims tiers. Scene singleton: the first instance becomes
// `instance`, later ones destroy their own object. Unknown ids are ignored (logged once per id).

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Signal.h"
#include "engine/scene/Component.h"
#include "game/quests/AchievementItemModel.h"

struct AchievementItemVisual {
  std::string achievementID;
  std::string achievementIcon;  // sprite resource path
};

struct RewardItemVisual {
  ACHIEVEMENT_REWARD_TYPE rewardType = ACHIEVEMENT_REWARD_TYPE::NONE;
  std::string rewardIcon;  // sprite resource path
};

class AchievementsController : public engine::Component {
 public:
  static inline AchievementsController* instance = nullptr;

  std::vector<AchievementItemVisual> achievementIconsList;
  std::vector<RewardItemVisual> rewardItemVisualsList;
  std::vector<AchievementItemModel> achievementItemsList;  // in file order
  nlohmann::ordered_json achievementsDataJSON;

  // Raised after any achievement's progress, tier or claim changed (and after a reload): the list
  // and the home badge redraw from it.
  engine::Signal<> achievementsChanged;

  void Awake() override;
  void OnDestroy() override;

  // (Re)reads the file and every stored state. A missing or malformed file leaves the list empty.
  void LoadAchievementItems();

  void UpdateAchievementProgress(const std::string& id, int n);
  // The claimed tier's rewards (empty when its target is not reached); none for an unknown id.
  // Grants nothing: see the Collect* operations below.
  std::optional<std::map<ACHIEVEMENT_REWARD_TYPE, int>> CollectAchievementReward(const std::string& achievementID);

  // Claims and grants the rewards times multiplier through GameManager; returns what was granted
  // (empty when nothing was claimable, none for an unknown id). Without a GameManager nothing is
  // claimed, so the reward keeps waiting.
  std::optional<std::map<ACHIEVEMENT_REWARD_TYPE, int>> GrantAchievementReward(const std::string& achievementID,
                                                                               int multiplier);
  // The amounts a claim pays at multiplier (NONE entries pay nothing).
  static std::map<ACHIEVEMENT_REWARD_TYPE, int> MultiplyRewards(const std::map<ACHIEVEMENT_REWARD_TYPE, int>& rewards,
                                                                int multiplier);
  std::optional<std::map<ACHIEVEMENT_REWARD_TYPE, int>> CollectNormalReward(const std::string& achievementID);
  // Called once the rewarded advertisement for a doubled claim completed.
  std::optional<std::map<ACHIEVEMENT_REWARD_TYPE, int>> CollectDoubleRewardApproved(const std::string& achievementID);

  // Sprite paths; empty when none is set.
  std::string GetAchievementIcon(const std::string& achievementID) const;
  std::string GetRewardIcon(ACHIEVEMENT_REWARD_TYPE rewardType) const;

  AchievementItemModel* FindAchievement(const std::string& achievementID);
  const AchievementItemModel* FindAchievement(const std::string& achievementID) const;
  // Some achievement is reached and not finished.
  bool HasClaimableAchievement() const;

 private:
  void LogUnknownOnce(const std::string& id);

  std::set<std::string> unknownIdsLogged;
};

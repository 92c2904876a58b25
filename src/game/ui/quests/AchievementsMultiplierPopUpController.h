#pragma once
// The collect pop-up of an achievement tier: what the tier pays, collected as it is or doubled
// after a rewarded advertisement that was watched to the end. The pop-up remembers the tier it was
// opened for and pays it once: a second tap, or an advertisement that ends after the tier was
// already collected, pays nothing.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
class AchievementItemModel;
class AchievementCellController;

class AchievementsMultiplierPopUpController : public engine::Component {
 public:
  engine::GameObject* goldRewardHolder = nullptr;
  engine::GameObject* gemRewardHolder = nullptr;
  engine::GameObject* crystalRewardHolder = nullptr;
  engine::Text* goldRewardTxt = nullptr;
  engine::Text* gemRewardTxt = nullptr;
  engine::Text* crystalRewardTxt = nullptr;
  // The holders of the rewards a tier pays stand side by side, centred in this row.
  engine::RectTransform* rewardsRow = nullptr;
  float holderWidth = 170, holderGap = 16;

  std::string achievementID;  // empty once the tier was paid or the pop-up closed
  int achievementLevel = -1;  // the tier it was opened for
  AchievementCellController* achCell = nullptr;

  void CreateMe(const AchievementItemModel& achievementItem, AchievementCellController* cell);
  void CollectNormalReward();
  // The double button: asks for the advertisement; CollectDoubleRewardApproved pays when it was
  // watched to the end.
  void CollectDoubleReward();
  void CollectDoubleRewardApproved();
  // The tutorial's doubled claim, without an advertisement.
  void CollectDoubleRewardTutorial();
  void OnClickClose();

  // Whether a claim now would pay the tier this pop-up shows.
  bool HasPendingTier() const;

 private:
  void Collect(int multiplier);
  void LayoutHolders();
};

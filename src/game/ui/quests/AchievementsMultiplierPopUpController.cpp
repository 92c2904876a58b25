/*
 * Runs the collect pop-up from opening to payment. CreateMe records the achievement's id and tier
 * and lays out its rewards. Each collecting method first asks HasPendingTier whether that tier is
 * still waiting, and Collect then forgets it, has it paid, redraws the row and hides the pop-up.
 * The doubled claim takes two steps: CollectDoubleReward only requests the advertisement, and
 * CollectDoubleRewardApproved pays later.
 */
#include "game/ui/quests/AchievementsMultiplierPopUpController.h"

#include <vector>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/NumberFormat.h"
#include "game/quests/AchievementsController.h"
#include "game/services/AdsControl.h"
#include "game/services/FirebaseController.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/quests/AchievementCellController.h"

void AchievementsMultiplierPopUpController::CreateMe(const AchievementItemModel& achievementItem,
                                                     AchievementCellController* cell) {
  gameObject()->SetActive(true);
  achievementID = achievementItem.achievementID;
  achievementLevel = achievementItem.achievementLevel;
  achCell = cell;
  // The same pop-up serves every achievement, so all holders start hidden; otherwise a reward kind
  // from the previous tier could stay on show.
  ui::SetActive(goldRewardHolder, false);
  ui::SetActive(gemRewardHolder, false);
  ui::SetActive(crystalRewardHolder, false);
  for (const auto& [type, amount] : achievementItem.rewardTypesList) {
    const std::string text = NumberFormat::Amount(amount);
    switch (type) {
      case ACHIEVEMENT_REWARD_TYPE::GOLD:
        if (goldRewardTxt) goldRewardTxt->text = text;
        ui::SetActive(goldRewardHolder, true);
        break;
      case ACHIEVEMENT_REWARD_TYPE::GEMS:
        if (gemRewardTxt) gemRewardTxt->text = text;
        ui::SetActive(gemRewardHolder, true);
        break;
      case ACHIEVEMENT_REWARD_TYPE::CRYSTALS:
        if (crystalRewardTxt) crystalRewardTxt->text = text;
        ui::SetActive(crystalRewardHolder, true);
        break;
      case ACHIEVEMENT_REWARD_TYPE::NONE: break;
    }
  }
  // Runs after the loop, because it places only the holders that were switched on there.
  LayoutHolders();
  if (TutorialController::tutorialStepReached == 15 && TutorialController::instance)
    TutorialController::instance->CallTutorialStep(15, 0);
}

// Centres the active holders as one group, so a tier with a single reward does not sit to one
// side.
void AchievementsMultiplierPopUpController::LayoutHolders() {
  if (!rewardsRow) return;
  std::vector<engine::GameObject*> shown;
  for (engine::GameObject* holder : {goldRewardHolder, gemRewardHolder, crystalRewardHolder})
    if (holder && holder->activeSelf()) shown.push_back(holder);
  // Gaps lie only between holders, so one is taken off. With the default 170 and 16, two holders
  // take 2 * 186 - 16 = 356; in a row 600 wide they start at 122 and 308. With none shown the
  // total is negative, but nothing is placed.
  const float total = static_cast<float>(shown.size()) * (holderWidth + holderGap) - holderGap;
  float x = (rewardsRow->sizeDelta.x - total) / 2;
  for (engine::GameObject* holder : shown) {
    UiKit::At(holder, x, 0, holderWidth, rewardsRow->sizeDelta.y);
    x += holderWidth + holderGap;
  }
}

bool AchievementsMultiplierPopUpController::HasPendingTier() const {
  if (achievementID.empty() || !AchievementsController::instance) return false;
  const AchievementItemModel* achievement = AchievementsController::instance->FindAchievement(achievementID);
  // The tier shown must still be the one waiting: after it was paid the achievement may already be
  // reached again at its next tier, which this pop-up did not offer.
  return achievement && achievement->IsClaimable() && achievement->achievementLevel == achievementLevel;
}

void AchievementsMultiplierPopUpController::CollectNormalReward() {
  if (!HasPendingTier()) return;
  FirebaseController::LogEvent("ACHIEVEMENT_REWARD_NORMAL_COLLECTED");
  Collect(1);
}

void AchievementsMultiplierPopUpController::CollectDoubleReward() {
  if (!HasPendingTier()) return;
  // Nothing is paid here, and the recorded tier stays set so that the approval can still find it.
  if (AdsControl::instance) AdsControl::instance->ShowRewardedAd(AdsControl::REWARD_TYPE::ACHIEVEMENT_DOUBLE_REWARD);
}

void AchievementsMultiplierPopUpController::CollectDoubleRewardApproved() {
  // The tier is tested again because the pop-up may have been closed, or the tier collected, while
  // the advertisement ran.
  if (!HasPendingTier()) {
    engine::Log::Warning("achievements: a doubled claim arrived with no tier waiting in the collect pop-up; nothing paid");
    return;
  }
  FirebaseController::LogEvent("ACHIEVEMENT_REWARD_AD_MULTIPLIED");
  Collect(2);
}

void AchievementsMultiplierPopUpController::CollectDoubleRewardTutorial() {
  if (!HasPendingTier()) return;
  FirebaseController::LogEvent("ACHIEVEMENT_REWARD_TUTORIAL_COLLECTED");
  Collect(2);
}

// The record is cleared before the grant, so a claim arriving while the reward is being paid finds
// no pending tier. The id is copied first because the grant still needs it, and the row redraws
// only afterwards, to show the state the payment left.
void AchievementsMultiplierPopUpController::Collect(int multiplier) {
  const std::string id = achievementID;
  achievementID.clear();
  achievementLevel = -1;
  if (AchievementsController::instance) AchievementsController::instance->GrantAchievementReward(id, multiplier);
  if (achCell) achCell->refreshMe();
  gameObject()->SetActive(false);
}

// Forgetting the tier makes an approval that arrives after closing pay nothing.
void AchievementsMultiplierPopUpController::OnClickClose() {
  achievementID.clear();
  achievementLevel = -1;
  gameObject()->SetActive(false);
}

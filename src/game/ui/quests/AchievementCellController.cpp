/*
 * Draws one achievement row from its record and hands a claim on to the collect pop-up. createMe
 * stores the id and the owning pop-up, then Show fills every widget; refreshMe finds the record
 * again by id and runs the same Show, so a first drawing and a redraw cannot differ.
 * ClaimAchievement pays nothing itself: it passes this row along, and the collect pop-up calls
 * refreshMe on it once the tier is paid.
 */
#include "game/ui/quests/AchievementCellController.h"

#include <algorithm>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/NumberFormat.h"
#include "game/quests/AchievementsController.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/quests/AchievementRewardCellController.h"
#include "game/ui/quests/AchievementsPopUpController.h"

namespace {
// Gives 0 when the record has no "tiers" entry or it is not an array; Show raises that to 1.
int TierCount(const AchievementItemModel& achievement) {
  auto tiers = achievement.achievementData.find("tiers");
  return tiers != achievement.achievementData.end() && tiers->is_array() ? static_cast<int>(tiers->size()) : 0;
}
}  // namespace

void AchievementCellController::createMe(const AchievementItemModel& achievement, AchievementsPopUpController* popUp) {
  // Set before Show, which reads the member, not the record, for the icon and the description's
  // key.
  achievementID = achievement.achievementID;
  achPopUpController = popUp;
  Show(achievement);
}

// If the controller or the record cannot be found, the row keeps what it last showed.
void AchievementCellController::refreshMe() {
  if (AchievementsController::instance)
    if (const AchievementItemModel* achievement = AchievementsController::instance->FindAchievement(achievementID))
      Show(*achievement);
}

void AchievementCellController::Show(const AchievementItemModel& achievement) {
  const AchievementsController* controller = AchievementsController::instance;
  if (achievementIcon && controller) {
    // Without a picture of its own the row keeps the template's.
    const std::string icon = controller->GetAchievementIcon(achievementID);
    if (UiKit::HasSprite(icon)) achievementIcon->sprite = icon;
  }
  const int goal = achievement.GetAchievementGoal();
  const int progress = achievement.achievementCurrentLevelProgress;
  if (achievementDescriptionTxt)
    achievementDescriptionTxt->text =
        UiKit::CountText("ACHIEVEMENT_" + achievementID, goal, NumberFormat::Amount(goal));
  if (tierTxt) {
    const int tiers = std::max(1, TierCount(achievement));
    // Levels count from 0, so 1 is added for display, and the cap keeps a level past the last tier
    // in range: with 3 tiers, level 0 shows 1/3 and level 3 still shows 3/3.
    tierTxt->text = UiKit::Format(engine::Localization::Get("ACHIEVE_TIER"),
                                  std::to_string(std::min(achievement.achievementLevel + 1, tiers)) + "/" +
                                      std::to_string(tiers));
  }
  if (progressTxt)
    progressTxt->text = progress < goal ? std::to_string(progress) + "/" + std::to_string(goal)
                                        : engine::Localization::Get("DONE");

  if (progressBar) {
    // The share of the goal, capped at a full bar: 30 of 40 gives 0.75, 50 of 40 gives 1. A goal
    // of 0 or less counts as full, which also avoids dividing by zero.
    const float to = goal > 0 ? std::min(1.0f, static_cast<float>(progress) / static_cast<float>(goal)) : 1.0f;
    engine::Slider* bar = progressBar;
    // Show runs again on every refresh, so a fill still running from the last one is stopped
    // first; otherwise two tweens would set the same slider.
    scene().tweens().KillTarget(bar->gameObject());
    bar->SetValue(0);
    scene()
        .tweens()
        .FromTo(0, to, kBarTweenSeconds, [bar](float v) { bar->SetValue(v); })
        ->SetUpdate(true)
        ->SetTarget(bar->gameObject())
        ->OnComplete([bar, to] { bar->SetValue(to); });
  }

  // Rewards differ from tier to tier, so the cells are rebuilt on each drawing; without this the
  // new ones would pile up on the old.
  ClearRewardCells();
  const bool finished = achievement.isAchievementFinished;
  if (rewardsHolder && !finished) {
    float x = 0;
    for (const auto& [type, amount] : achievement.rewardTypesList) {
      engine::GameObject* copy = scene().pool().Instantiate(rewardCellTemplate, {}, rewardsHolder);
      auto* cell = copy ? copy->GetComponent<AchievementRewardCellController>() : nullptr;
      if (!cell) {
        engine::Log::Error("achievements: the reward template \"{}\" is missing; the rewards are not shown",
                           rewardCellTemplate);
        break;
      }
      copy->name = "RewardCell:" + ToName(type);
      const float h = engine::RectTransform::Of(rewardsHolder)->sizeDelta.y;
      UiKit::At(copy, x, 0, rewardCellWidth, h);
      copy->SetActive(true);
      cell->createMe(type, controller ? controller->GetRewardIcon(type) : "", amount);
      rewardCells.push_back(cell);
      // With the default width of 150 and gap of 8, the cells start at 0, 158 and 316.
      x += rewardCellWidth + rewardCellGap;
    }
  }

  const bool reached = achievement.isCurrentTargetReached;
  if (claimButton) claimButton->interactable = reached && !finished;
  // Only reached matters for the sprite, because a finished achievement hides the whole button on
  // the next line.
  if (claimButtonImage) claimButtonImage->sprite = reached ? availableToClaimSprite : notReadySprite;
  if (claimButton) claimButton->gameObject()->SetActive(!finished);
  if (doneMark) doneMark->SetActive(finished);
  if (progressBarFill) progressBarFill->sprite = finished ? progressBarFillFinished : progressBarFillNormal;
  // Must come after the progress text above, which it replaces for a finished achievement.
  if (finished && progressTxt) progressTxt->text = engine::Localization::Get("COMPLETED");
  if (rewardsTxt) rewardsTxt->text = engine::Localization::Get(finished ? "COLLECTED" : "Rewards:");
}

// Empties the list as well, so no pointer to a destroyed cell is left for the next drawing.
void AchievementCellController::ClearRewardCells() {
  for (AchievementRewardCellController* cell : rewardCells) {
    if (!cell) continue;
    cell->gameObject()->SetActive(false);
    scene().Destroy(cell->gameObject());
  }
  rewardCells.clear();
}

void AchievementCellController::ClaimAchievement() {
  const AchievementsController* controller = AchievementsController::instance;
  const AchievementItemModel* achievement = controller ? controller->FindAchievement(achievementID) : nullptr;
  // The record is looked up and tested at the moment of the tap, since the row may have been drawn
  // before its state changed.
  if (!achievement || !achievement->IsClaimable() || !achPopUpController) return;
  achPopUpController->OpenMultiplierPopUp(achievementID, this);
}

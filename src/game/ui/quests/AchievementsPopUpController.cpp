/*
 * Builds the achievement rows and links them to the collect pop-up. Each time the tab is enabled,
 * BuildCells discards the old rows and creates new ones from the controller's list. While the tab
 * is visible, the achievements' signal redraws those rows in place through RefreshAll. A row's
 * claim comes back through OpenMultiplierPopUp, which hands the record and the row to the collect
 * pop-up.
 */
#include "game/ui/quests/AchievementsPopUpController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/quests/AchievementsController.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/quests/AchievementCellController.h"
#include "game/ui/quests/AchievementsMultiplierPopUpController.h"

void AchievementsPopUpController::ConnectAchievements(AchievementsController& achievements) {
  links.push_back(achievements.achievementsChanged.Connect([this] {
    // A hidden tab can skip the redraw, since OnEnable rebuilds every row from the current
    // records.
    if (gameObject()->activeInHierarchy()) RefreshAll();
  }));
}

void AchievementsPopUpController::OnEnable() {
  BuildCells();
  const AchievementsController* achievements = AchievementsController::instance;
  // Checked after BuildCells, so the rows already exist when the tutorial step starts.
  if (TutorialController::tutorialStepReached == 14 && achievements && achievements->HasClaimableAchievement() &&
      TutorialController::instance)
    TutorialController::instance->CallTutorialStep(14, 0);
}

void AchievementsPopUpController::BuildCells() {
  for (AchievementCellController* cell : cells) {
    if (!cell) continue;
    cell->gameObject()->SetActive(false);
    scene().Destroy(cell->gameObject());
  }
  cells.clear();
  const AchievementsController* achievements = AchievementsController::instance;
  // The old rows are gone by now, so without a controller or holder the list stays empty.
  if (!achievements || !achievementsHolder) return;
  const float width = engine::RectTransform::Of(achievementsHolder)->sizeDelta.x;
  float y = 0;
  for (const AchievementItemModel& achievement : achievements->achievementItemsList) {
    engine::GameObject* copy = scene().pool().Instantiate(achievementCellTemplate, {}, achievementsHolder);
    auto* cell = copy ? copy->GetComponent<AchievementCellController>() : nullptr;
    if (!cell) {
      engine::Log::Error("achievements: the row template \"{}\" is missing or has no row; the list stops",
                         achievementCellTemplate);
      break;
    }
    copy->name = "AchievementCell:" + achievement.achievementID;
    UiKit::At(copy, 0, y, width, rowHeight);
    copy->SetActive(true);
    cell->createMe(achievement, this);
    cells.push_back(cell);
    y += rowHeight + rowGap;
  }
  // y has moved one gap past the last row, so that gap is taken off: three rows at 176 and 12 end
  // at 564 and give a height of 552. With no rows the result would be -12, hence the floor of 0.
  if (achievementsContent) achievementsContent->sizeDelta.y = std::max(0.0f, y - rowGap);
}

// Only redraws existing rows; it neither adds nor removes any.
void AchievementsPopUpController::RefreshAll() {
  for (AchievementCellController* cell : cells)
    if (cell) cell->refreshMe();
}

void AchievementsPopUpController::OpenMultiplierPopUp(const std::string& achievementID, AchievementCellController* cell) {
  const AchievementsController* achievements = AchievementsController::instance;
  // Looked up afresh, so the pop-up opens for the tier as it stands now, not as the row last drew
  // it.
  const AchievementItemModel* achievement = achievements ? achievements->FindAchievement(achievementID) : nullptr;
  if (!achievement || !achievementsMultiplierPopUpInst) return;
  achievementsMultiplierPopUpInst->CreateMe(*achievement, cell);
}

// Gives null when no row with that id has been built.
AchievementCellController* AchievementsPopUpController::Cell(const std::string& achievementID) const {
  for (AchievementCellController* cell : cells)
    if (cell && cell->achievementID == achievementID) return cell;
  return nullptr;
}

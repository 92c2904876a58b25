/*
 * Switches the quests pop-up between its two tabs. Opening it and both tab buttons go through
 * ShowTab, which sets the button looks and the contents together from one flag, so they cannot
 * disagree. The tab is chosen anew at each opening; the one last viewed is not restored.
 */
#include "game/ui/quests/QuestsPopUpController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/framework/NullSafe.h"

namespace {
// Without a tutorial controller the step is skipped, and closing goes on as usual.
void CallStep(int step) {
  if (TutorialController::instance) TutorialController::instance->CallTutorialStep(step, 0);
}
}  // namespace

void QuestsPopUpController::OnEnable() {
  // Over whatever the home screen gained after the pop-up was built.
  transform()->SetAsLastSibling();
  // The tutorial's achievement steps open the pop-up on the achievements.
  ShowTab(TutorialController::tutorialStepReached == 13 ? Tab::Achievements : Tab::DailyQuests);
}

void QuestsPopUpController::OnClickDailyQuestsTab() { ShowTab(Tab::DailyQuests); }

void QuestsPopUpController::OnClickAchievementsTab() { ShowTab(Tab::Achievements); }

void QuestsPopUpController::ShowTab(Tab tab) {
  currentTab = tab;
  const bool daily = tab == Tab::DailyQuests;
  ui::SetActive(dailyQuestsActiveTabBtn, daily);
  ui::SetActive(dailyQuestsInActiveTabBtn, !daily);
  ui::SetActive(achievementsActiveTabBtn, !daily);
  ui::SetActive(achievementsInActiveTabBtn, daily);
  ui::SetActive(achievementHolder, !daily);
  ui::SetActive(dailyQuestsHolder, daily);
}

void QuestsPopUpController::OnClickClose() {
  // The step is called while the pop-up is still active; hiding comes last.
  if (TutorialController::tutorialStepReached == 16) CallStep(16);
  gameObject()->SetActive(false);
}

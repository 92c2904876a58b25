/*
 * Draws one daily quest row and claims its stars. createMe stores the quest's id and the owning
 * pop-up, and Show fills the widgets; refreshMe finds the record by id and shows it again. Unlike
 * an achievement row, this one claims directly from the controller, then has the chests and itself
 * redrawn.
 */
#include "game/ui/quests/DailyQuestCellController.h"

#include "engine/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/quests/DailyQuestsController.h"
#include "game/services/FirebaseController.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/quests/DailyQuestsPopUpController.h"
#include "game/ui/quests/QuestIcons.h"

namespace {
// The pointer leads into the controller's own list, so use it at once and do not keep it:
// rebuilding the list would leave it dangling.
const DailyQuestItemModel* FindQuest(const std::string& id) {
  if (!DailyQuestsController::instance) return nullptr;
  for (const DailyQuestItemModel& quest : DailyQuestsController::instance->dailyQuestsItemsList)
    if (quest.questID == id) return &quest;
  return nullptr;
}
}  // namespace

void DailyQuestCellController::createMe(const DailyQuestItemModel& dailyQuestItemModel, DailyQuestsPopUpController* popUp) {
  // Set before Show, which takes the icon and the description's key from this member.
  questID = dailyQuestItemModel.questID;
  dailyQuestsPopUpController = popUp;
  Show(dailyQuestItemModel);
}

void DailyQuestCellController::refreshMe() {
  // If the id is no longer in the list, the row stays as it was last drawn.
  if (const DailyQuestItemModel* quest = FindQuest(questID)) Show(*quest);
}

void DailyQuestCellController::Show(const DailyQuestItemModel& quest) {
  const int target = quest.GetDailyQuestGoal();
  const int progress = quest.dailyQuestProgress;
  if (dailyQuestIcon && UiKit::HasSprite(QuestIcons::ForId(questID))) dailyQuestIcon->sprite = QuestIcons::ForId(questID);
  if (dailyQuestDescriptionTxt)
    dailyQuestDescriptionTxt->text = UiKit::CountText("DAILY_QUEST_" + questID, target, std::to_string(target));
  if (progressTxt)
    progressTxt->text = progress < target ? std::to_string(progress) + "/" + std::to_string(target) : engine::Localization::Get("DONE");

  if (progressBar) {
    // Share of the target, at most 1: 3 of 4 fills the bar to 0.75, and 6 of 4 fills it
    // completely. A target of 0 or less counts as full and avoids the division.
    const float to = target > 0 ? std::min(1.0f, static_cast<float>(progress) / static_cast<float>(target)) : 1.0f;
    engine::Slider* bar = progressBar;
    // Stops a fill left over from an earlier drawing, which would otherwise fight the new one over
    // the slider.
    scene().tweens().KillTarget(bar->gameObject());
    bar->SetValue(0);
    scene().tweens()
        .FromTo(0, to, kBarTweenSeconds, [bar](float v) { bar->SetValue(v); })
        ->SetUpdate(true)
        ->SetTarget(bar->gameObject())
        ->OnComplete([bar, to] { bar->SetValue(to); });
  }

  const bool reached = quest.isTargetReached;
  if (claimButton) claimButton->interactable = reached && !quest.isQuestRewardCollected;
  // A collected quest also counts as reached here, but its button is hidden just below.
  if (claimButtonImage) claimButtonImage->sprite = reached ? availableToClaimSprite : notReadySprite;

  const bool collected = quest.isQuestRewardCollected;
  if (claimButton) claimButton->gameObject()->SetActive(!collected);
  if (doneMark) doneMark->SetActive(collected);
  if (progressBarFill) progressBarFill->sprite = collected ? progressBarFillFinished : progressBarFillNormal;
  // Replaces the text set above, so it has to follow it: a quest whose target is met reads DONE
  // until its stars are collected, then COMPLETED.
  if (collected && progressTxt) progressTxt->text = engine::Localization::Get("COMPLETED");
  if (starsRewardTxt) starsRewardTxt->text = collected ? engine::Localization::Get("DONE") : std::to_string(quest.dailyQuestReward);
  if (starsRewardIcon) starsRewardIcon->SetActive(!collected);
}

void DailyQuestCellController::ClaimDailyQuest() {
  DailyQuestsController* quests = DailyQuestsController::instance;
  const DailyQuestItemModel* quest = FindQuest(questID);
  // Only a quest whose target is met and whose stars are still waiting pays; a second tap on the
  // same frame finds it collected.
  if (!quests || !quest || !quest->IsClaimable()) return;
  FirebaseController::LogEvent("DAILY_QUEST_REWARD_COLLECTED");
  // The claim comes before both redraws, because they read the state it changes. refreshMe looks
  // the quest up again instead of reusing the pointer from before the claim.
  quests->ClaimDailyQuest(questID);
  if (dailyQuestsPopUpController) dailyQuestsPopUpController->UpdateChests();
  refreshMe();
}

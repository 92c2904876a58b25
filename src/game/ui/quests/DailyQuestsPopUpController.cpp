/*
 * Builds the daily tab from the quest controller's records and keeps it in step with them.
 * Enabling it rebuilds the rows, places the chests and redraws them; after that the change signal
 * leads to RefreshAll, which redraws the rows or rebuilds them when the list differs. Update polls
 * what moves by itself, the time left and the star count, and starts the bar's tween when the
 * count differs from lastStars.
 */
#include "game/ui/quests/DailyQuestsPopUpController.h"

#include <algorithm>
#include <optional>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/NumberFormat.h"
#include "game/quests/DailyQuestsController.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/quests/DailyQuestCellController.h"
#include "game/ui/quests/DailyQuestsChestButtonController.h"

// A change that arrives while the tab is hidden is dropped, because OnEnable builds everything
// from the records anyway. Each call adds another handler, so connect a controller once.
void DailyQuestsPopUpController::ConnectQuests(DailyQuestsController& quests) {
  links.push_back(quests.dailyQuestsChanged.Connect([this] {
    if (gameObject()->activeInHierarchy()) RefreshAll();
  }));
}

void DailyQuestsPopUpController::OnEnable() {
  BuildCells();
  LayoutChests();
  UpdateChests();
  // The bar starts where it was left and moves to today's stars (a new day empties it).
  lastStars = -1;
}

void DailyQuestsPopUpController::BuildCells() {
  // The old rows leave the lists a tap can reach at once; they are freed at the end of the frame.
  for (DailyQuestCellController* cell : cells) {
    if (!cell) continue;
    cell->gameObject()->SetActive(false);
    scene().Destroy(cell->gameObject());
  }
  // Cleared before the early return, so without a controller the list is empty and holds no
  // pointer to a destroyed row.
  cells.clear();
  const DailyQuestsController* quests = DailyQuestsController::instance;
  if (!quests || !dailyQuestsHolder) return;
  float y = 0;
  const float width = engine::RectTransform::Of(dailyQuestsHolder)->sizeDelta.x;
  for (const DailyQuestItemModel& quest : quests->dailyQuestsItemsList) {
    engine::GameObject* copy = scene().pool().Instantiate(dailyQuestCellTemplate, {}, dailyQuestsHolder);
    auto* cell = copy ? copy->GetComponent<DailyQuestCellController>() : nullptr;
    if (!cell) {
      engine::Log::Error("daily quests: the row template \"{}\" is missing or has no row; the list stops",
                         dailyQuestCellTemplate);
      // The rows made so far stay, and the content is still sized to them below.
      break;
    }
    copy->name = "DailyQuestCell:" + quest.questID;
    UiKit::At(copy, 0, y, width, rowHeight);
    copy->SetActive(true);
    cell->createMe(quest, this);
    cells.push_back(cell);
    y += rowHeight + rowGap;
  }
  // The last row's gap is taken off: three rows of 128 with gaps of 12 leave y at 420 and give a
  // height of 408. With no quests y - rowGap is -12, which becomes 0.
  if (dailyQuestsContent) dailyQuestsContent->sizeDelta.y = std::max(0.0f, y - rowGap);
}

void DailyQuestsPopUpController::RefreshAll() {
  const DailyQuestsController* quests = DailyQuestsController::instance;
  // A list that no longer matches the records (another file) is built again; else each row redraws.
  bool same = quests && quests->dailyQuestsItemsList.size() == cells.size();
  // Rows are compared by position, so the same quests in another order also cause a rebuild. The
  // size test above must come first, as it keeps the index inside both lists; a null row counts as
  // a mismatch, which lets the loop below call refreshMe without a check.
  for (size_t i = 0; same && i < cells.size(); ++i) same = cells[i] && cells[i]->questID == quests->dailyQuestsItemsList[i].questID;
  if (same) {
    for (DailyQuestCellController* cell : cells) cell->refreshMe();
  } else {
    BuildCells();
  }
  UpdateChests();
}

void DailyQuestsPopUpController::UpdateChests() {
  for (DailyQuestsChestButtonController* chest : dailyQuestsChestButtonControllers)
    if (chest) chest->UpdateChestState();
}

void DailyQuestsPopUpController::LayoutChests() {
  const DailyQuestsController* quests = DailyQuestsController::instance;
  // A float, because dividing the integers would give 0 for each share below the full bar. With
  // five chests the fallback puts chest 0 at 0.2 and chest 4 at 1.
  const auto count = static_cast<float>(DailyQuestsController::chestsCount);
  for (DailyQuestsChestButtonController* chest : dailyQuestsChestButtonControllers) {
    if (!chest) continue;
    std::optional<DailyQuestChestReward> reward = quests ? quests->GetChestReward(chest->chestNum) : std::nullopt;
    // A chest the file does not define sits at its even share of the bar and never opens.
    const float share = reward ? std::clamp(static_cast<float>(reward->targetStars) / DailyQuestsController::starsForFullBar, 0.0f, 1.0f)
                               : static_cast<float>(chest->chestNum + 1) / count;
    const float centre = chestBarX + chestBarWidth * share;
    const float left = centre - chestSize / 2;
    UiKit::At(chest->gameObject(), left, chestTop, chestSize, chestSize);
    if (chest->chestInfoBubbleObject) {
      // Centres the bubble on the chest but keeps it inside the section: with a width of 250 and a
      // centre at 40, the left edge would be -85 and becomes 0. The inner max keeps the upper
      // bound from dropping below the lower one, which std::clamp does not allow, when the section
      // is narrower than the bubble.
      const float bubbleLeft = std::clamp(centre - bubbleWidth / 2, 0.0f, std::max(0.0f, sectionWidth - bubbleWidth));
      // The position is relative to the chest's own corner, so the chest's left and top are
      // subtracted.
      UiKit::At(chest->chestInfoBubbleObject, bubbleLeft - left, bubbleTop - chestTop, bubbleWidth, bubbleHeight);
    }
  }
}

// Passing null closes the bubble of every chest in the list.
void DailyQuestsPopUpController::HideBubblesExcept(const DailyQuestsChestButtonController* keep) {
  for (DailyQuestsChestButtonController* chest : dailyQuestsChestButtonControllers)
    if (chest && chest != keep) chest->hideChestInfoBubble();
}

void DailyQuestsPopUpController::Update() {
  const DailyQuestsController* quests = DailyQuestsController::instance;
  if (!quests) return;
  if (dailyQuestsTimeLeftTxt)
    dailyQuestsTimeLeftTxt->text =
        UiKit::Format(engine::Localization::Get("DAILY_QUESTS_TIME_LEFT"), quests->GetTimeLeftText());
  const auto stars = static_cast<float>(quests->CurrentDailyQuestStars);
  if (dailyQuestsStarsCollectedTxt) dailyQuestsStarsCollectedTxt->text = NumberFormat::Amount(stars);
  // OnEnable sets lastStars to -1, which differs from a count of 0 or more, so the first Update
  // after opening always moves the bar.
  if (stars != lastStars && dailyQuestsStarsSlider) {
    lastStars = stars;
    engine::Slider* bar = dailyQuestsStarsSlider;
    const float to = quests->GetStarsBarValue();
    // The old tween has to go first, or two of them would write to the same slider. The new one
    // starts from the value now shown, so stars gained in mid-move do not make the bar jump.
    if (starsTween) starsTween->Kill();
    starsTween = scene().tweens().FromTo(bar->value(), to, kBarTweenSeconds, [bar](float v) { bar->SetValue(v); });
    starsTween->SetUpdate(true)->SetTarget(bar->gameObject())->OnComplete([bar, to] { bar->SetValue(to); });
  }
}

DailyQuestCellController* DailyQuestsPopUpController::Cell(const std::string& questID) const {
  for (DailyQuestCellController* cell : cells)
    if (cell && cell->questID == questID) return cell;
  return nullptr;
}

/*
 * Lists the cards of the drop levels and sells the next level for gems. CreateMe rebuilds the
 * grid, the progress and the buttons from the collection; Update refreshes just the price and the
 * badge. unlockCardsLevelClicked pays, unlocks and calls CreateMe again so the cells take their
 * new status.
 */
#include "game/ui/cards/CardsListPopUpController.h"

#include <fmt/format.h>

#include "engine/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/cards/CardsData.h"
#include "game/core/GameManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/cards/CardCell_InListController.h"

void CardsListPopUpController::CreateMe() {
  using Status = CardCell_InListController::cardStatus;
  if (cardsGrid) {
    // A copy of the child list, so destroying cells cannot disturb the loop.
    const std::vector<engine::Transform*> children = cardsGrid->transform()->children();
    for (engine::Transform* child : children) {
      // Hidden first, so an old cell is out of sight even if its object outlives this call.
      child->gameObject()->SetActive(false);
      scene().Destroy(child->gameObject());
    }
  }
  const CardsData* data = CardsData::instance;
  if (!data) return;
  const int level = data->cardsToDropUnlockLevel;
  const auto& levels = data->GetCardDropLevels();
  for (size_t a = 0; a < levels.size() && cardsGrid; ++a) {
    const int entry = static_cast<int>(a);
    for (const std::string& name : levels[a].attSet) {
      const CardItemModel* card = data->GetCardItemData(name);
      Status status = Status::LOCKED;
      // With level 2, entries 0 to 2 are owned or not owned, entry 3 is next and entry 4 onwards
      // is locked. A name with no card data counts as not owned.
      if (entry <= level) status = card && card->cardCurrentLevel >= 1 ? Status::OWNED : Status::NOT_OWNED;
      else if (entry == level + 1) status = Status::NEXT;
      engine::GameObject* cell = scene().pool().Instantiate(cardListCellTemplate, {}, cardsGrid);
      auto* controller = cell ? cell->GetComponent<CardCell_InListController>() : nullptr;
      if (!controller) continue;
      controller->CreateMe(name, status);
      // Switched on after it is filled, so the template's own contents are not seen.
      cell->SetActive(true);
    }
  }

  const bool hasNext = data->HasNextDropLevel();
  const int needed = data->GetNextDropLevelUnlockPoint();
  // Starts full, which covers a missing next level and a requirement of 0 without dividing by it.
  // Otherwise 15 of 20 points gives 0.75, and 25 of 20 is held at 1.
  float progress = 1;
  if (hasNext && needed > 0) progress = data->cardsToDropUnlockPoints >= needed
                                            ? 1.0f
                                            : static_cast<float>(data->cardsToDropUnlockPoints) / static_cast<float>(needed);
  if (unlockCardsSlider) unlockCardsSlider->SetValue(progress);
  if (unlockPointsTxt)
    unlockPointsTxt->text = hasNext ? fmt::format("{}/{}", data->cardsToDropUnlockPoints, needed) : std::string();
  // Enough points set progress to exactly 1, so the equality test holds.
  ui::SetActive(unlockCards_ActiveButton, progress == 1);
  ui::SetActive(unlockCards_InactiveButton, progress != 1);
  // Has to follow the two lines above: with no next level progress is 1, which has just switched
  // the unlock button on.
  if (!hasNext) {
    ui::SetActive(unlockDescriptionObj, false);
    ui::SetActive(allUnlockedDescriptionObj, true);
    ui::SetActive(unlockCards_ActiveButton, false);
    ui::SetActive(unlockCards_InactiveButton, false);
  } else {
    ui::SetActive(unlockDescriptionObj, true);
    ui::SetActive(allUnlockedDescriptionObj, false);
  }
  if (auto* grid = cardsGrid ? cardsGrid->GetComponent<engine::GridLayoutGroup>() : nullptr) grid->Arrange();
}

void CardsListPopUpController::Update() {
  const CardsData* data = CardsData::instance;
  const bool ready = data && data->CanUnlockCardsLevel();
  if (unlockGemsTxt) {
    if (ready) unlockGemsTxt->text = std::to_string(data->GetNextDropLevelUnlockGems());
    ui::SetActive(unlockGemsTxt->gameObject(), ready);
  }
  ui::SetActive(unlockCardsNotificationObj, ready);
}

void CardsListPopUpController::unlockCardsLevelClicked() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  CardsData* data = CardsData::instance;
  GameManager* gm = GameManager::instance;
  // The button reflects the last CreateMe, so the collection is asked again before gems are taken.
  if (!data || !gm || !data->CanUnlockCardsLevel()) return;
  // Read before the unlock, which may change what the next level costs.
  const int gems = data->GetNextDropLevelUnlockGems();
  if (gm->currentGem < gems) {
    Toast::Show(engine::Localization::Get("ALERT_LACK_GEMS"));
    return;
  }
  engine::Prefs::Transaction transaction;
  gm->SubGem(gems);
  data->UnlockCardsLevel();
  transaction.Commit();
  CreateMe();
}

void CardsListPopUpController::closeClicked() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  // Returns to the chest pop-up, which hid itself when it opened this list.
  ui::SetActive(cardsBuyChestPopUpControllerInst, true);
  gameObject()->SetActive(false);
}

#pragma once
// The real scene with the card screens over a clean store and the game's own assets, past the
// tutorial and with the cards unlocked. Tests choose the gems, the slots, the cards owned and the
// equipped set in the store before the start, then open the screen and drive it by name and frames.

#include <map>
#include <string>
#include <vector>

#include "../HomeFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/cards/CardsData.h"
#include "game/ui/cards/CardCellController.h"
#include "game/ui/cards/CardViewInfoPopUpController.h"
#include "game/ui/cards/CardsOpenChestPopUpController.h"
#include "game/ui/cards/CardsViewController.h"

class CardsScreenFixture : public HomeFixture {
 protected:
  struct Collection {
    int gems = 0;
    int slots = -1;                              // "cardsSlotsUnlocked"; -1 leaves the file's start
    std::map<std::string, std::string> cards;    // name -> stored "level#.#copies"
    std::vector<std::string> set1;               // "cardsInSet_1"
    int dropPoints = 0;
  };

  void StartCards(const Collection& c) {
    engine::Prefs::SetInt("Gem", c.gems);
    if (c.slots >= 0) engine::Prefs::SetInt(CardsData::slotsKey, c.slots);
    for (const auto& [name, stored] : c.cards) engine::Prefs::SetString(CardItemModel::StoreKey(name), stored);
    StoredValues::SetStringArray(CardsData::SetStoreKey(1), c.set1);
    engine::Prefs::SetInt(CardsData::dropPointsKey, c.dropPoints);
    Start({{5}, 31, true, true, 0});
    // Past the advertisement service's start-up, so a rewarded advertisement can show.
    Frames(engine::AdService::kInitializeFrames + engine::AdService::kLoadFrames + 10);
  }

  // The Cards tab, as a player opens it, until the fade has finished.
  void OpenCards() {
    tabs()->ChooseCards();
    Seconds(0.3f);
  }

  // The names of the cells of a holder, in order (the cells being replaced excluded).
  std::vector<std::string> Cells(engine::GameObject* holder) const {
    std::vector<std::string> names;
    for (engine::Transform* child : holder->transform()->children()) {
      engine::GameObject* o = child->gameObject();
      if (o->activeSelf() && !o->isDestroyed()) names.push_back(o->GetComponent<CardCellController>()->cardItemName);
    }
    return names;
  }
  CardCellController* Cell(const std::string& path) const {
    engine::GameObject* o = Find(path);
    return o ? o->GetComponent<CardCellController>() : nullptr;
  }

  CardsViewController* view() const { return ui->cardsView; }
  CardViewInfoPopUpController* info() const { return view()->cardInfoPopUpControllerInst; }
  CardsOpenChestPopUpController* opening() const { return view()->cardsOpenChestPopUpControllerInst; }
  CardsData* cards() const { return CardsData::instance; }
  CardItemModel& Card(const std::string& name) const { return *cards()->GetCardItemData(name); }
  static std::string Shown(const engine::Text* text) { return text ? text->text : "<none>"; }
  int TotalCopiesAndLevels() const {
    int total = 0;
    for (const CardItemModel& c : cards()->cardItemsList) total += c.cardCurrentLevel + c.cardsCollectedCurrentNum;
    return total;
  }
};

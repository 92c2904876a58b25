#pragma once
// The card screen, a home tab that also opens over a battle: the selected set with its equipped
// cards, its empty slots and the offer of the next slot for gems; the set selectors; the inventory
// of owned cards; the way to the chest pop-up. It rebuilds its cells at every opening and whenever
// the card collection says its cards, sets or slots changed. Over a battle it holds the battle
// while open and shows a close button.

#include <array>
#include <string>

#include "engine/Signal.h"
#include "game/ui/framework/BaseView.h"

namespace engine {
class GameObject;
class RectMask;
class Text;
}  // namespace engine
class CardViewInfoPopUpController;
class CardsBuyChestPopUpController;
class CardsListPopUpController;
class CardsOpenChestPopUpController;

class CardsViewController : public BaseView {
 public:
  // Scene-set. The selectors of sets 1, 2 and 3: an ON look (selected) and an OFF look each.
  std::array<engine::GameObject*, 3> setOnLooks{};
  std::array<engine::GameObject*, 3> setOffLooks{};
  engine::GameObject* thirdSelector = nullptr;  // the selector of set 3 as a whole; hidden
  engine::Text* cardsMenuLabelTxt = nullptr;
  engine::GameObject* cardsInSetHolder = nullptr;
  engine::GameObject* cardsInInventoryHolder = nullptr;
  std::string cardCellTemplate = "Prefabs/CardCell";
  engine::GameObject* unlockCardsNotificationObj = nullptr;
  engine::GameObject* closeBtn = nullptr;
  engine::GameObject* settingsButton = nullptr;  // the home screen's, when it has one
  engine::RectMask* scrollContentRectMask = nullptr;
  // The inventory's bottom inset at home, where the tab bar covers the screen's foot.
  float homeBottomInset = 250;
  // The battle screen's home currency bar, shown while the screen is open over a battle.
  engine::GameObject* mainMenuResourcesHolder = nullptr;
  // Shown while no card is owned yet.
  engine::GameObject* noCardsHintObj = nullptr;
  CardViewInfoPopUpController* cardInfoPopUpControllerInst = nullptr;
  CardsOpenChestPopUpController* cardsOpenChestPopUpControllerInst = nullptr;
  engine::GameObject* cardsChestPopUp = nullptr;
  CardsListPopUpController* cardsListPopUpControllerInst = nullptr;

  bool isInitDone = false;

  void Start() override;
  // The drop-level badge.
  void Update() override;
  void InitView() override;
  void SetLangText() override;
  void ShowView() override;
  void HideView() override;
  void closeClicked();

  // Selects a set (1, 2, ...) and shows its cards.
  void changeCardSetClicked(int setNum);
  // Rebuilds the set row and the inventory.
  void InitialiseCurrentSetCards();
  void OpenCardInfoPopUp(const std::string& cardName);
  void OpenChestPopUp();
  // Buys the next card slot for its gem price; too few gems only say so.
  void BuyCardSlotWithDiamonds();
  void BuyCardSlotTutorial();

  // Over a battle: the screen holds it while open.
  bool IsHoldingBattle() const { return pausedBattle; }

 private:
  void Listen();
  void ClearCells(engine::GameObject* holder);
  void AddCell(engine::GameObject* holder, const std::string& name);
  void ClosePopUps();

  engine::ScopedConnections connections;
  bool listening = false;
  bool pausedBattle = false;
  int builds = 0;
};

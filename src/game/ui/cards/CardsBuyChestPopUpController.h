#pragma once
// The chest pop-up of the card screen: a chest of one card or of five for gems, the way to the
// list of every card, and the badge of a drop level that can be unlocked.

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class CardsListPopUpController;
class CardsOpenChestPopUpController;
class CardsViewController;

class CardsBuyChestPopUpController : public engine::Component {
 public:
  // Scene-set.
  engine::Text* chest_1_PriceTxt = nullptr;
  engine::Text* chest_5_PriceTxt = nullptr;
  engine::GameObject* unlockCardsNotificationObj = nullptr;
  CardsOpenChestPopUpController* cardsOpenChestPopUpControllerInst = nullptr;
  CardsListPopUpController* cardsListPopUpControllerInst = nullptr;
  CardsViewController* cardsView = nullptr;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  // Pay the chest's gems and open it; too few gems (or a reveal still on screen) change nothing.
  void open_1_Chest();
  void open_5_Chest();
  void Open_5_Chests_Tutorial();
  void showListCardsClicked();
  void closeClicked();

 private:
  void OpenPaid(int price, int cards);
};

#pragma once
// The list of every card by drop level: owned and not yet owned cards of the unlocked levels, the
// next level's cards as a preview, later levels locked; the points collected towards the next
// level and its unlock for gems once they are reached.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine
class CardsBuyChestPopUpController;

class CardsListPopUpController : public engine::Component {
 public:
  // Scene-set.
  engine::Slider* unlockCardsSlider = nullptr;
  engine::GameObject* cardsGrid = nullptr;
  std::string cardListCellTemplate = "Prefabs/CardCell_InList";
  engine::GameObject* unlockCards_ActiveButton = nullptr;
  engine::GameObject* unlockCards_InactiveButton = nullptr;
  engine::Text* unlockGemsTxt = nullptr;
  engine::GameObject* unlockDescriptionObj = nullptr;
  engine::GameObject* allUnlockedDescriptionObj = nullptr;
  engine::GameObject* unlockCardsNotificationObj = nullptr;
  engine::Text* unlockPointsTxt = nullptr;  // "points / needed" beside the bar
  engine::GameObject* cardsBuyChestPopUpControllerInst = nullptr;

  void Update() override;

  void CreateMe();
  // Pays the next drop level's gems and unlocks it; too few gems change nothing.
  void unlockCardsLevelClicked();
  void closeClicked();
};

#pragma once
// One cell of the card screen's set row or inventory: an owned card (picture, copies, levels and
// whether the selected set holds it), an empty slot of the set ("NONE"), or the offer of the next
// slot for gems ("BUY_WITH_DIAMONDS"). The cell's object is named "CardCell:" + what it shows.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class CardsViewController;

class CardCellController : public engine::Component {
 public:
  static constexpr const char* kNone = "NONE";
  static constexpr const char* kBuyWithDiamonds = "BUY_WITH_DIAMONDS";

  // Scene-set: the three looks and their parts.
  engine::GameObject* emptyCardHolder = nullptr;
  engine::GameObject* newSlotButton = nullptr;
  engine::GameObject* cardActiveHolder = nullptr;
  engine::Text* newSlotPriceTxt = nullptr;
  engine::Text* cardsNumTxt = nullptr;
  engine::Text* cardStarsTxt = nullptr;
  engine::Image* cardImage = nullptr;
  engine::GameObject* cardEquippedIcon = nullptr;
  engine::GameObject* cardUnequippedIcon = nullptr;
  // Set by the screen that made the cell.
  CardsViewController* cardsView = nullptr;

  std::string cardItemName;

  void CreateMe(const std::string& name);

  // The cell's tap: a card opens its information, the slot offer buys the slot, an empty slot
  // does nothing.
  void Clicked();
  void showCardInfoPopUpClicked();
  void buyCardSlotWithDiamonds();
  void buyCardSlotTutorial();
};

#pragma once
// The chest opening: draws the chest's cards from the collection and reveals them, one face for a
// one-card chest or five in draw order, each turning from its rarity's back to the card with its
// copies and levels as they are after the draw. The close button works once the reveal is over.

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class CardsOpenChestPopUpController : public engine::Component {
 public:
  // One card face: the card picture, the back it turns from, its copy and level counters.
  struct CardFace {
    engine::GameObject* root = nullptr;
    engine::Image* Image = nullptr;
    engine::Image* Back = nullptr;
    engine::Text* collectedNumTxt = nullptr;
    engine::Text* levelNumTxt = nullptr;
    engine::Text* nameTxt = nullptr;  // the card's name under the face, in its rarity's colour
    engine::GameObject* info = nullptr;  // holds the name and the counters, shown once turned
  };
  static constexpr float kFirstFlip = 0.45f;  // s into the reveal
  static constexpr float kFlipGap = 0.4f;     // s between two faces
  static constexpr float kFlipTime = 0.24f;

  // Scene-set: bools "Open_OneCard" and "Open_FiveCards" play the reveals.
  engine::Animator* animator = nullptr;
  engine::Button* closeBtn = nullptr;
  CardFace card_1_1;
  std::array<CardFace, 5> card_5{};  // card_5_1 to card_5_5
  engine::GameObject* oneCardHolder = nullptr;
  engine::GameObject* fiveCardsHolder = nullptr;

  // The drawn names, in draw order (the last chest).
  std::vector<std::string> drawnCards;

  void OpenChest(int chestNum, bool isTutorial);
  // The reveal turns face index (0-based, of the chest's faces) to its card.
  void RevealFace(int index);
  void activateCloseButton();
  void closePopUp();

 private:
  void FillFace(CardFace& face, const std::string& name);
  CardFace* Face(int index);
  engine::Routine Flip(CardFace* face);
};

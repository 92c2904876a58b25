#pragma once
// The information pop-up of one card: rarity, name, what it does now and at the next level, its
// copies and levels, equip or unequip in the selected set, and the level-up for gems or for a
// watched advertisement once enough copies are held. A level-up plays the "Upgrade" animation.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

class CardViewInfoPopUpController : public engine::Component {
 public:
  // Scene-set.
  engine::Text* cardTypeTxt = nullptr;
  engine::Text* cardType_levelUp_Txt = nullptr;
  engine::Text* cardNameTxt = nullptr;
  engine::Text* cardName_levelUp_Txt = nullptr;
  engine::Text* cardDescriptionTxt = nullptr;
  engine::Text* cardDescription_levelUp_Txt = nullptr;
  engine::Text* currentUpgradeValTxt = nullptr;
  engine::Text* nextUpgradeValTxt = nullptr;
  engine::Text* equipBtnTxt = nullptr;
  engine::Text* upgradeGemsCostTxt = nullptr;
  engine::Text* cardsCollectedNumTxt = nullptr;
  engine::Text* cardLevelNumTxt = nullptr;
  engine::GameObject* infoCollectTextObj = nullptr;  // the hint to collect more copies
  engine::GameObject* upgradeCardHolder = nullptr;   // the two level-up buttons
  engine::GameObject* cardEquippedObj = nullptr;
  engine::GameObject* cardUnequippedObj = nullptr;
  engine::Image* cardImage = nullptr;
  engine::Image* cardImage_levelUp = nullptr;  // the card on the level-up animation's panel
  engine::Text* infoCollectTxt = nullptr;      // the hint's text: how many copies a level takes
  engine::Animator* animator = nullptr;        // bool "Upgrade": the level-up animation

  std::string cardName;

  // Fills the pop-up for the card's current state.
  void CreateMe(const std::string& _cardName);
  void equipClicked();
  void upgradeCardClicked();
  void upgaredeCardWithAdClicked();
  // The advertisement's reward: the level-up, when the copies are still there.
  void upgradeCardWithAdApproved();
  void closeUpgradeCardAnimation();
  void closeClicked();

 private:
  // The level-up both prices lead to, once paid.
  void LevelUp();
};

#pragma once
// What every card face of the card screens shares: the pictures by rarity and name, and the two
// counters under a card (copies towards the next level, levels reached).

#include <string>

#include "game/cards/CardItemModel.h"

class CardsData;

class CardLook {
 public:
  static constexpr const char* kLockedPicture = "Sprites/Cards/LOCKED/LOCKED_CARD";

  // "Sprites/Cards/{rarity}/{rarity}_{name}_CARD" and its "_NEXT" variant for the next drop level.
  static std::string Picture(const CardItemModel& card);
  static std::string NextPicture(const CardItemModel& card);
  // "Sprites/Cards/{rarity}/{rarity}_CARD_BACK".
  static std::string Back(CardItemModel::TYPE type);

  // "{copies}/{quantityForMerge}", the copies in green once they are enough for a level.
  static std::string CopyCounter(const CardItemModel& card, const CardsData& data);
  // "{level - 1}/{maxLevel - 1}": a card at its first level has reached none of its level-ups.
  static std::string LevelCounter(const CardItemModel& card, const CardsData& data);
};

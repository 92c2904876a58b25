/*
 * Builds picture paths and counter texts from a card's type, name and numbers; it keeps no state
 * of its own.
 */
#include "game/ui/cards/CardLook.h"

#include <fmt/format.h>

#include "game/cards/CardsData.h"

std::string CardLook::Picture(const CardItemModel& card) {
  const std::string type = CardItemModel::TypeName(card.cardType);
  return fmt::format("Sprites/Cards/{0}/{1}_{2}_CARD", type, type, card.cardItemName);
}

std::string CardLook::NextPicture(const CardItemModel& card) { return Picture(card) + "_NEXT"; }

std::string CardLook::Back(CardItemModel::TYPE type) {
  const std::string name = CardItemModel::TypeName(type);
  return fmt::format("Sprites/Cards/{0}/{1}_CARD_BACK", name, name);
}

std::string CardLook::CopyCounter(const CardItemModel& card, const CardsData& data) {
  const int needed = data.GetQuantityForMerge();
  // The copies are not capped: with 5 needed, 3 held reads 3/5 and 7 held reads 7/5 with the 7 in
  // green.
  if (card.cardsCollectedCurrentNum >= needed)
    return fmt::format("<color=green>{0}</color>/{1}", card.cardsCollectedCurrentNum, needed);
  return fmt::format("{0}/{1}", card.cardsCollectedCurrentNum, needed);
}

std::string CardLook::LevelCounter(const CardItemModel& card, const CardsData& data) {
  // A card at level 3 of 10 reads 2/9.
  return fmt::format("{0}/{1}", card.cardCurrentLevel - 1, data.GetMaxLevel() - 1);
}

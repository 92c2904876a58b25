/*
 * Fills one cell of the card list from a name and a status chosen by the caller; the status
 * decides the caption, the picture and the shade.
 */
#include "game/ui/cards/CardCell_InListController.h"

#include "engine/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cards/CardsData.h"
#include "game/ui/cards/CardLook.h"

void CardCell_InListController::CreateMe(const std::string& name, cardStatus _status) {
  cardItemName = name;
  status = _status;
  gameObject()->name = "CardListCell:" + name;
  const CardItemModel* card = CardsData::instance ? CardsData::instance->GetCardItemData(name) : nullptr;
  std::string statusText;
  // The locked picture is the starting value, so it also stands in for any status whose card is
  // not found.
  std::string picture = CardLook::kLockedPicture;
  switch (status) {
    case cardStatus::OWNED:
      statusText = engine::Localization::Get("OWNED");
      if (card) picture = CardLook::Picture(*card);
      break;
    case cardStatus::NOT_OWNED:
      if (card) picture = CardLook::Picture(*card);
      break;
    case cardStatus::NEXT:
      statusText = engine::Localization::Get("NEXT");
      if (card) picture = CardLook::NextPicture(*card);
      break;
    case cardStatus::LOCKED: break;
  }
  if (cardStatusTxt) cardStatusTxt->text = statusText;
  if (cardImage) {
    cardImage->sprite = picture;
    // A card the player has not found yet shows dimmed.
    const float shade = status == cardStatus::NOT_OWNED ? 0.45f : 1.0f;
    // All three channels get the same shade at full alpha, so the picture darkens to 45% without
    // turning transparent.
    cardImage->color = {shade, shade, shade, 1};
  }
}

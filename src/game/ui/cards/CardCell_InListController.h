#pragma once
// One cell of the list of every card: the card's picture and whether the player owns it, or the
// next drop level's preview, or the locked card of a later drop level.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class CardCell_InListController : public engine::Component {
 public:
  enum class cardStatus { OWNED = 0, LOCKED = 1, NEXT = 2, NOT_OWNED = 3 };

  // Scene-set.
  engine::Image* cardImage = nullptr;
  engine::Text* cardStatusTxt = nullptr;

  std::string cardItemName;
  cardStatus status = cardStatus::LOCKED;

  void CreateMe(const std::string& name, cardStatus _status);
};

#pragma once
// The picture of one world on its carousel tile: the world's own picture, or the locked version
// of it (dimmed, with a padlock and what opens the world).

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class WorldTileImageController : public engine::Component {
 public:
  engine::GameObject* tileImageObject = nullptr;
  engine::GameObject* lockedObject = nullptr;
  engine::Text* lockedHintTxt = nullptr;  // on the locked version: what opens the world

  // Shows the locked version when locked, the picture otherwise.
  void isLocked(bool locked);
};

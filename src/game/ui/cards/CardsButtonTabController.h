#pragma once
// The Cards tab's two looks: locked (a padlock) until battles unlock the cards, then unlocked for
// good; once unlocked it stops looking. Unlocked, the tab's badge says a drop level can be unlocked.

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class CardsButtonTabController : public engine::Component {
 public:
  engine::GameObject* unlockedHolder = nullptr;
  engine::GameObject* lockedHolder = nullptr;
  engine::GameObject* dropLevelBadge = nullptr;
  bool isUnlocked = false;

  void Update() override;
};

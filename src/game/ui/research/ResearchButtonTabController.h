#pragma once
// The research tab's two looks on the tab bar: locked (a padlock) until battles unlock research,
// then unlocked for good. Checked every frame until it unlocks.

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class ResearchButtonTabController : public engine::Component {
 public:
  engine::GameObject* unlockedHolder = nullptr;
  engine::GameObject* lockedHolder = nullptr;
  bool isUnlocked = false;

  void Update() override;
};

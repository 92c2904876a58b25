#pragma once
// The home screen's extra-gold button: an "EXTRA GOLD" label and a badge while no period runs, the
// time left while one does.

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class ExtraGoldButtonMainMenuController : public engine::Component {
 public:
  // Scene-set.
  engine::Text* extraGoldTxt = nullptr;
  engine::Text* extraGoldTimerTxt = nullptr;  // its parent holds the timer's look
  engine::GameObject* notificationObj = nullptr;  // may be absent

  void Update() override;
};

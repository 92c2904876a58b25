#pragma once
// The battle screen's extra-gold button: "+10%" and the time left while the period runs, "EXTRA
// GOLD" and a badge while it does not.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class ExtraGoldButtonInGameController : public engine::Component {
 public:
  // Scene-set.
  engine::Text* multiplierTxt = nullptr;
  engine::Text* extraGoldTimerTxt = nullptr;  // its parent holds the timer's look
  engine::GameObject* notificationObj = nullptr;
  std::string multiplierStr = "+10%";

  void Update() override;
};

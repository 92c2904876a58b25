#pragma once
// A countdown shown on a boost button: started (or lengthened by five minutes when already
// running) by the button's control, counting down in game time and hiding itself at zero. Nothing
// of it is stored: the boost it shows lasts only while the game runs.

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class BoostButton : public engine::Component {
 public:
  static constexpr float kExtraSeconds = 300;

  // Scene-set.
  engine::Text* text = nullptr;
  float cowntDownTimer = 600;  // seconds of a fresh boost

  // Set by code.
  float timer = 0;
  bool isActive = false;

  void Awake() override;
  void Update() override;

  void ActiveTimer();
  void AddMoreMinutes();

 private:
  void ShowText(bool show);
};

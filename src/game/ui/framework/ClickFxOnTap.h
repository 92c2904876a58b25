#pragma once
// A tap anywhere gives a small burst where the finger landed (the game controller's click effect).

#include "engine/scene/Component.h"

class ClickFxOnTap : public engine::Component {
 public:
  void Update() override;
};

#pragma once
// The corner marker reward coins fly to: it places itself, when first active, just inside the
// screen's top-left corner in the world, where the coin counter sits.

#include "engine/scene/Component.h"

class CoinFXTarget : public engine::Component {
 public:
  enum class SIDE { LEFT = 0, RIGHT = 1 };
  SIDE side = SIDE::LEFT;  // scene-set; the marker always takes the top-left corner

  void Start() override;
};

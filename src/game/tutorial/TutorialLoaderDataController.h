#pragma once
// Reads the tutorial step reached from the store when first active, before the other components
// start, so every screen knows it from the first frame.

#include "engine/scene/Component.h"

class TutorialLoaderDataController : public engine::Component {
 public:
  void Awake() override;
};

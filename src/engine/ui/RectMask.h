#pragma once
// Clips the drawing and the taps of everything below it to its rect, shrunk by the insets.

#include "engine/scene/Component.h"

namespace engine {

class RectMask : public Component {
 public:
  float left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace engine

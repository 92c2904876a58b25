#pragma once
// Sits on a control whose content the player has not opened yet: a tap explains that it is locked
// with a short notice instead of doing nothing.

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class LockedContentController : public engine::Component {
 public:
  // Shows the localised "LOCKED_CONTENT" notice.
  void OnClick();
  // Adds the controller to a control and binds the control's tap to OnClick.
  static LockedContentController* Attach(engine::GameObject* control);
};

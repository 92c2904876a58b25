#pragma once
// Deactivates one object; called from animation events.

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class DeactivateObjectController : public engine::Component {
 public:
  engine::GameObject* objectToDeactivate = nullptr;

  void objectDeactivation();
};

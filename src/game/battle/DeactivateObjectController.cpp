/*
 * Switches the assigned object off; does nothing without one.
 */
#include "game/battle/DeactivateObjectController.h"

#include "engine/scene/GameObject.h"

void DeactivateObjectController::objectDeactivation() {
  if (objectToDeactivate) objectToDeactivate->SetActive(false);
}

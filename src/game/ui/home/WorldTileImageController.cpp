/*
 * Switches a world tile between its two pictures, passing over whichever is unset.
 */
#include "game/ui/home/WorldTileImageController.h"

#include "engine/scene/GameObject.h"

void WorldTileImageController::isLocked(bool locked) {
  if (lockedObject) lockedObject->SetActive(locked);
  if (tileImageObject) tileImageObject->SetActive(!locked);
}

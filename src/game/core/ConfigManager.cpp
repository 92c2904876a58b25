/*
 * Fills the component's records on Awake; a loader's StartupError passes through uncaught.
 */
#include "game/core/ConfigManager.h"

#include "game/core/ConfigLoader.h"

void ConfigManager::Awake() {
  if (loadFromResources) ConfigLoader::LoadAll(*this);
}

/*
 * Hands load and save calls to the static settings and keeps no state itself.
 */
#include "game/core/LoadAndSaveGameData.h"

#include "game/core/GlobalVars.h"

void LoadAndSaveGameData::Start() {
  loadGameData();
}

void LoadAndSaveGameData::loadGameData() {
  Quorvik::GlobalVars::LoadGameData();
}

void LoadAndSaveGameData::saveGameData() {
  Quorvik::GlobalVars::SaveGameData();
}

/*
 * Polls the developer keys each frame and turns every press into calls on GameManager and
 * EnemyGenerator. World steps stay inside the existing worlds and are saved before the new battle
 * starts. The tests are independent, so several keys pressed in one frame act in turn.
 */
#include "game/battle/DeveloperKeys.h"

#include "engine/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/battle/EnemyGenerator.h"
#include "game/core/GameManager.h"

void DeveloperKeys::Update() {
  using engine::Input;
  if (!Input::DeveloperKeys() || !game) return;
  GameManager& gm = *game;
  if (Input::GetKeyDown("Space")) gm.InitGame();
  if (Input::GetKeyDown("R")) gm.Retrive();
  if (Input::GetKeyDown("W") && gm.currentWorld + 1 < gm.WorldCount()) {
    ++gm.currentWorld;
    engine::Prefs::SetInt("World", gm.currentWorld);
    gm.InitGame();
  }
  if (Input::GetKeyDown("L") && gm.currentWorld > 0) {
    --gm.currentWorld;
    engine::Prefs::SetInt("World", gm.currentWorld);
    gm.InitGame();
  }
  if (Input::GetKeyDown("E")) {
    gm.InitGame();
    if (generator) generator->startLastWave();
  }
  if (Input::GetKeyDown("T")) {
    // Read before InitGame, so T counts from the wave reached: 4 leads to 5.
    int remembered = generator ? generator->currentWave : 0;
    gm.InitGame();
    if (generator) generator->startWave(remembered + 1);
  }
  if (Input::GetKeyDown("Y")) {
    int remembered = generator ? generator->currentWave : 0;
    gm.InitGame();
    if (generator) generator->startWave(remembered - 1);
  }
}

/*
 * Works out a cell's look from the best wave and the collected prizes, then judges a tap by that
 * same look. createMe has to run before clickMe can do anything useful, and again after a
 * collection, as the cell does not refresh itself. An accepted tap hands the cell's world, wave
 * and tile to the collect pop-up.
 */
#include "game/ui/rewards/WavePrizeCellController.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/rewards/WavePrizes.h"
#include "game/ui/rewards/WavesRewardsPopUpController.h"

void WavePrizeCellController::createMe(int w, int v, WorldTileController* tile) {
  worldNum = w;
  waveNum = v;
  worldTileController = tile;
  const GameManager* gm = GameManager::instance;
  if (waveNumberTxt) waveNumberTxt->text = std::to_string(v);
  // A world past the end of the list counts as not reached. With a best wave of 7, cells 1 to 7
  // light up and 8 stays dark.
  const bool reached = gm && w < static_cast<int>(gm->bestWaveList.size()) && gm->bestWaveList[static_cast<size_t>(w)] >= v;
  const bool prize = gm && WavePrizes::Gold(*gm, w, v).has_value();
  const bool collected = prize && WavePrizes::IsCollected(*gm, w, v);
  if (completedLevelBackground) completedLevelBackground->SetEnabled(reached);
  // The marker ignores reached, so prizes further along the path show too; clickMe therefore tests
  // both.
  ui::SetActive(prizeAvailableObject, prize && !collected);
  ui::SetActive(collectedObject, collected);
  if (pathLinkLit) pathLinkLit->SetEnabled(reached);
}

void WavePrizeCellController::clickMe() {
  const bool available = prizeAvailableObject && prizeAvailableObject->activeSelf();
  const bool reached = completedLevelBackground && completedLevelBackground->enabled();
  GameManager* gm = GameManager::instance;
  WavesRewardsPopUpController* popUp = gm && gm->uiManager ? gm->uiManager->wavesRewardsPopUp : nullptr;
  if (!available || !reached || !popUp) return;
  AudioManager::Play(&AudioManager::btnClickSfx);
  popUp->gameObject()->SetActive(true);
  popUp->createMe(worldNum, waveNum, worldTileController);
}

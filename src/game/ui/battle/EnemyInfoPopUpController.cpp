/*
 * Fills and shows the enemy pop-up, pausing the battle for as long as it is open. ShowPopUp notes
 * in pausedBattle whether it did the pausing, and ClosePopUp reads that note to decide on
 * resuming.
 */
#include "game/ui/battle/EnemyInfoPopUpController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EnemiesInfoController.h"
#include "game/core/GameManager.h"
#include "game/services/AudioManager.h"

void EnemyInfoPopUpController::ShowPopUp(int enemyID) {
  gameObject()->SetActive(true);
  GameManager* gm = GameManager::instance;
  // Pausing only a running battle: a pause over a pause would leave the battle paused on closing.
  if (gm && !pausedBattle && gm->currentState == GAME_STATE::PLAYING) {
    gm->PauseGame();
    pausedBattle = true;
  }
  const EnemiesInfoController* info = EnemiesInfoController::instance;
  // Without the enemy data the pop-up is still open and the pause still holds; only the texts and
  // picture stay as they were.
  if (!info) return;
  if (enemyNameTxt) enemyNameTxt->text = info->GetEnemyName(enemyID);
  if (enemyDescriptionTxt) enemyDescriptionTxt->text = info->GetEnemyDescription(enemyID);
  if (enemyImage) {
    std::string sprite = info->GetEnemySprite(enemyID);
    if (!sprite.empty()) enemyImage->sprite = sprite;
  }
}

void EnemyInfoPopUpController::ClosePopUp() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  GameManager* gm = GameManager::instance;
  // A pause made elsewhere, or a state that has changed since, is left alone.
  if (gm && pausedBattle && gm->currentState == GAME_STATE::PAUSING) gm->ResumeGame();
  pausedBattle = false;
  gameObject()->SetActive(false);
}

bool EnemyInfoPopUpController::IsOpen() const { return gameObject()->activeInHierarchy(); }

/*
 * Switches a marker by comparing a local copy of the wait's start with the current time. Start
 * makes sure that a start is stored before copying it. Update refreshes the copy when it is over a
 * second old or the version has moved.
 */
#include "game/ui/store/StoreButtonNotificationController.h"

#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/DateTimeText.h"
#include "game/core/GameManager.h"
#include "game/ui/store/FreeGemsTimer.h"

void StoreButtonNotificationController::Start() {
  if (!FreeGemsTimer::ReadStart()) FreeGemsTimer::StoreStart(engine::Clock::UtcNow());
  ReadStart();
}

void StoreButtonNotificationController::ReadStart() {
  lastTimeGemRewardStarted = FreeGemsTimer::ReadStart().value_or(engine::Clock::UtcNow());
  refreshTimerTimePassed = engine::Time::realtimeSinceStartup;
  // Taken after the read, which may itself store a corrected start and raise the version.
  seenVersion = FreeGemsTimer::Version();
}

void StoreButtonNotificationController::Update() {
  const GameManager* gm = GameManager::instance;
  if (!gm || gm->currentState != GAME_STATE::HOME_MENU) return;
  if (engine::Time::realtimeSinceStartup - refreshTimerTimePassed > 1 || seenVersion != FreeGemsTimer::Version())
    ReadStart();
  const bool ready = FreeGemsTimer::SecondsLeft(lastTimeGemRewardStarted, engine::Clock::UtcNow()) <= 0;
  if (notification && notification->activeSelf() != ready) notification->SetActive(ready);
}

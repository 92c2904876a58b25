/*
 * Empties the hooks, so that the wrappers in the header do nothing or give neutral values again;
 * the hooks are static and outlive a scene, so a newly added one has to be cleared here too.
 */
#include "game/core/GameHooks.h"

void GameHooks::Reset() {
  // Each chain joins hooks of one signature, since the empty function is copied from right to
  // left.
  afterStartupInit = hideControlsForNewPlayer = showNormalControls = nullptr;
  initBattle = endBattle = afterBackToHome = reviveTurret = nullptr;
  currentWave = nullptr;
  startWave = nullptr;
  startLastWave = nullptr;
  turretPosition = nullptr;
  refreshCurrencyText = refreshSpeedText = nullptr;
  resetReviveCountdown = nullptr;
  lastWheelZone = nullptr;
  spawnFloatingText = nullptr;
  saveViewTimers = refreshUpgradeViews = nullptr;
  showFactoryHint = nullptr;
  showNewEnemyButton = nullptr;
  hideNewEnemyButton = showBossWarning = showBattleCardsButton = showBattleResearchButton = nullptr;
  showWaveBanner = nullptr;
  updateWaveProgress = nullptr;
  updateTurretHPSlider = updateTurretShieldHPSlider = nullptr;
  showBossRewardPopUp = openReviveScreen = openResultScreen = nullptr;
  spawnAttackFloatingText = spawnEffectText = nullptr;
  showRewardedAd = nullptr;
  hideBossRewardPopUp = nullptr;
}

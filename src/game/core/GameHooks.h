#pragma once
// The calls the game controller makes into the battle and the screens. Each subsystem connects its
// entry when it is built into the scene; until then a call does nothing (reads give neutral values),
// so the controller runs with whatever parts of the game exist.

#include <functional>
#include <string>

#include "engine/math/Vector.h"
#include "game/core/GiftItem.h"

class GameHooks {
 public:
  // Start-up: turret, views, home screen and currency texts once the upgrade lines exist.
  static inline std::function<void()> afterStartupInit;
  static inline std::function<void()> hideControlsForNewPlayer;
  static inline std::function<void()> showNormalControls;
  // Battle: turret, weapons, wave generator and battle screen for a new battle; end of a battle.
  static inline std::function<void()> initBattle;
  static inline std::function<void()> endBattle;
  static inline std::function<void()> afterBackToHome;
  static inline std::function<void()> reviveTurret;
  static inline std::function<int()> currentWave;
  static inline std::function<void(int)> startWave;
  static inline std::function<void()> startLastWave;
  static inline std::function<engine::Vector3()> turretPosition;
  // Screens.
  static inline std::function<void()> refreshCurrencyText;
  static inline std::function<void()> refreshSpeedText;
  static inline std::function<void(float)> resetReviveCountdown;
  static inline std::function<std::string()> lastWheelZone;
  static inline std::function<void(const std::string&, GiftItem::TYPE, engine::Vector3)> spawnFloatingText;
  static inline std::function<void()> saveViewTimers;
  static inline std::function<void()> refreshUpgradeViews;
  // The Factory tab was chosen: the tutorial's Factory hint (shown while it has not been seen).
  static inline std::function<void()> showFactoryHint;
  // Battle screen and battle-end screens, as the battle drives them.
  static inline std::function<void(int)> showNewEnemyButton;  // enemy id of the introduction
  static inline std::function<void()> hideNewEnemyButton;
  static inline std::function<void(const std::string&)> showWaveBanner;
  static inline std::function<void(int, float)> updateWaveProgress;  // wave number from 1, progress 0..1
  static inline std::function<void()> showBossWarning;
  static inline std::function<void()> showBattleCardsButton;
  static inline std::function<void()> showBattleResearchButton;
  static inline std::function<void(float, float)> updateTurretHPSlider;  // current, maximum
  static inline std::function<void(float, float)> updateTurretShieldHPSlider;
  static inline std::function<void()> showBossRewardPopUp;
  static inline std::function<void()> openReviveScreen;  // initialise and show
  static inline std::function<void()> openResultScreen;
  // Floating texts of the battle: damage numbers and effect labels; the type is the floating text's
  // type name ("ATTACK", "DEAD_HIT", "CRIT").
  static inline std::function<void(const std::string&, const std::string&, engine::Vector3)> spawnAttackFloatingText;
  static inline std::function<void(const std::string&, const std::string&, engine::Vector3)> spawnEffectText;
  // Rewarded advertisements: asks the advertisement service for an advertisement of that reward type
  // ("X4_COIN", "BOSS_REWARD", ...); the service calls the requester's reward callback once it is
  // watched to the end. Unconnected while the game has no advertisement service: screens then do
  // not offer advertisement rewards.
  static inline std::function<void(const std::string&)> showRewardedAd;
  // The boss-reward pop-up, hidden once its reward is paid.
  static inline std::function<void()> hideBossRewardPopUp;

  static void AfterStartupInit() { Call(afterStartupInit); }
  static void HideControlsForNewPlayer() { Call(hideControlsForNewPlayer); }
  static void ShowNormalControls() { Call(showNormalControls); }
  static void InitBattle() { Call(initBattle); }
  static void EndBattle() { Call(endBattle); }
  static void AfterBackToHome() { Call(afterBackToHome); }
  static void ReviveTurret() { Call(reviveTurret); }
  static int CurrentWave() { return currentWave ? currentWave() : 0; }
  static void StartWave(int wave) {
    if (startWave) startWave(wave);
  }
  static void StartLastWave() { Call(startLastWave); }
  static engine::Vector3 TurretPosition() { return turretPosition ? turretPosition() : engine::Vector3{}; }
  static void RefreshCurrencyText() { Call(refreshCurrencyText); }
  static void RefreshSpeedText() { Call(refreshSpeedText); }
  static void ResetReviveCountdown(float seconds) {
    if (resetReviveCountdown) resetReviveCountdown(seconds);
  }
  static std::string LastWheelZone() { return lastWheelZone ? lastWheelZone() : std::string(); }
  static void SpawnFloatingText(const std::string& text, GiftItem::TYPE type, engine::Vector3 at) {
    if (spawnFloatingText) spawnFloatingText(text, type, at);
  }
  static void SaveViewTimers() { Call(saveViewTimers); }
  static void RefreshUpgradeViews() { Call(refreshUpgradeViews); }
  static void ShowFactoryHint() { Call(showFactoryHint); }
  static void ShowNewEnemyButton(int enemyID) {
    if (showNewEnemyButton) showNewEnemyButton(enemyID);
  }
  static void HideNewEnemyButton() { Call(hideNewEnemyButton); }
  static void ShowWaveBanner(const std::string& text) {
    if (showWaveBanner) showWaveBanner(text);
  }
  static void UpdateWaveProgress(int waveNumber, float progress) {
    if (updateWaveProgress) updateWaveProgress(waveNumber, progress);
  }
  static void ShowBossWarning() { Call(showBossWarning); }
  static void ShowBattleCardsButton() { Call(showBattleCardsButton); }
  static void ShowBattleResearchButton() { Call(showBattleResearchButton); }
  static void UpdateTurretHPSlider(float current, float max) {
    if (updateTurretHPSlider) updateTurretHPSlider(current, max);
  }
  static void UpdateTurretShieldHPSlider(float current, float max) {
    if (updateTurretShieldHPSlider) updateTurretShieldHPSlider(current, max);
  }
  static void ShowBossRewardPopUp() { Call(showBossRewardPopUp); }
  static void OpenReviveScreen() { Call(openReviveScreen); }
  static void OpenResultScreen() { Call(openResultScreen); }
  static bool RewardedAdsAvailable() { return static_cast<bool>(showRewardedAd); }
  // False when no advertisement service is connected (nothing was asked).
  static bool ShowRewardedAd(const std::string& rewardType) {
    if (!showRewardedAd) return false;
    showRewardedAd(rewardType);
    return true;
  }
  static void HideBossRewardPopUp() { Call(hideBossRewardPopUp); }

  // Disconnects everything (a new scene, or a test).
  static void Reset();

 private:
  static void Call(const std::function<void()>& f) {
    if (f) f();
  }
};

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

  // Disconnects everything (a new scene, or a test).
  static void Reset();

 private:
  static void Call(const std::function<void()>& f) {
    if (f) f();
  }
};

#pragma once
// The central controller: game state, the four currencies, the tallies of the running battle, best
// waves per world, revives and unlock flags. Runs the start-up sequence, starts a battle, revives,
// returns home, changes the battle speed, and is the only place where currencies change.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "game/core/GameState.h"
#include "game/core/GiftItem.h"

class ConfigManager;
class DataManager;
class TurretController;
class EnemyGenerator;
class UIManager;
class FireBallManager;
namespace engine {
class ParticleSystem;
class Text;
}
class LandBombsManager;
class MissilesManager;

namespace engine {
class GameObject;
}

class GameManager : public engine::Component {
 public:
  static inline GameManager* instance = nullptr;

  // Set by the scene builder.
  ConfigManager* configManager = nullptr;
  DataManager* dataManager = nullptr;
  TurretController* turretController = nullptr;
  EnemyGenerator* enemyGenerator = nullptr;
  UIManager* uiManager = nullptr;
  FireBallManager* fireBallManager = nullptr;
  LandBombsManager* landBombsManager = nullptr;
  MissilesManager* missilesManager = nullptr;
  std::vector<engine::GameObject*> mapList;  // one battlefield per world
  float enemyAttackRange = 0.5f;
  std::string giftItemTemplate = "Prefabs/GiftItem";
  // Labels that show the amount being added to gold, gems or crystals.
  engine::Text* goldEffectTxt = nullptr;
  engine::Text* gemsEffectTxt = nullptr;
  engine::Text* crystalsEffectTxt = nullptr;
  engine::ParticleSystem* clickFx = nullptr;  // a burst where the player taps
  engine::ParticleSystem* gemsFx = nullptr;   // a sparkle of gems at the turret when gems come in

  // Filled at run time.
  std::vector<engine::GameObject*> enemyList;
  float currentCoin = 0;
  float currentGold = 0;
  float goldInGame = 0;
  float crystalsInGame = 0;
  int gemsInGame = 0;
  int currentGem = 0;
  int currentCrystal = 0;
  int currentKilledEnemy = 0;
  int currentKilledBoss = 0;
  int currentKilledEnemyInWave = 0;
  int currentWorld = 0;
  std::vector<int> bestWaveList;
  int remainRetrive = 5;
  bool alreadyRevived = false;
  int turretUnlockAtkLevel = 0;
  int turretUnlockHpLevel = 0;
  int turretUnlockResourceLevel = 0;
  int turretUnlockAlliesLevel = 0;
  nlohmann::ordered_json waveGiftsData;  // wave keys stay in file order
  bool bossPopUpRewardIsShown = false;
  float lastWave_Gold_Won = 0;
  float lastWave_Coins_Won = 0;
  float currentGame_Coins_Won = 0;
  int gamesPlayed = 0;
  float goldBonus_fromAD = 0.1f;
  engine::UtcTime goldMultiplier_fromAD_timeActivated{};
  bool isBossAlive = false;
  bool isCardsUnlocked = false;
  bool isResearchUnlocked = false;
  bool isEverythingLoaded = false;
  std::map<std::string, std::vector<int>> worlds_Dict_CollectedPrizesNum;
  GAME_STATE currentState = GAME_STATE::HOME_MENU;
  GAME_STATE lastState = GAME_STATE::HOME_MENU;
  double lastTimeCalledGenerateBonus = -1e9;
  int callsCount = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  void InitGame();
  void LoadWorld();
  void RemoveAllEnemies();
  void BackToHome();
  void Retrive();
  void PauseGame();
  void ResumeGame();
  void ChangeGameSpeed();
  void DefaultSpeed();

  void MoreGold(float amount);
  void MoreCoins(int amount);
  void MoreGems(int amount);
  // Moves clickFx to the pointer's world position (z = 0) and plays it.
  void PlayClickFx();
  void MoreCrystals(int amount);
  void SubGold(int amount);
  void SubGem(int amount);
  void SubCrystals(int amount);
  void MoreX4Coin();
  void MoreBossReward();
  void GetRWGameOver();
  void GetRWGameOverX2();

  void GenGift(int coins, int gold, engine::Vector3 position);
  void GenerateBonus(int amount, const std::string& label, GiftItem::TYPE type);
  float CalculateGoldOffer(int count);

  void saveWaveCollectedPrizes();
  void SaveCurrency();
  void SaveAllData();
  void LoadData();
  void GetFirstData();

  // Number of worlds (maps); at least one.
  int WorldCount() const;
  // World 0 is always open; world k opens when the best wave of world k-1 reaches 50.
  bool IsWorldOpen(int world) const;
  // The wheel zone's multiplier: x1_2, x1_4, x1_6, x2_5, x4; 1 for anything else.
  static float WheelMultiplier(const std::string& zone);
  // The shown language for a device language: the supported ones by name, every Chinese variant as
  // traditional Chinese, English otherwise.
  static std::string LanguageForDevice(const std::string& deviceLanguage);

  // After a research, card or set change: recompute the upgrade lines and refresh what shows them.
  void RefreshUpgradeValues();

 private:
  engine::Routine GenGiftRoutine(int coins, int gold, engine::Vector3 position);
  engine::Routine GenerateBonusRoutine(int amount, std::string label, GiftItem::TYPE type);
  void SpawnGift(GiftItem::TYPE type, engine::Vector3 position);
  void RestartWeapons();
  void StopWeapons();
};

#pragma once
// The central controller: game state, the four currencies, the tallies of the running battle, best
// waves per world, revives and unlock flags. Runs the start-up sequence, starts a battle, revives,
// returns home, changes the battle speed, and is the only place where currencies change. It sits at
// the bottom of the game: it tells the battle, the screens and the tutorial what happened through
// its signals and calls none of them.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Signal.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "game/core/GameState.h"
#include "game/core/GiftItem.h"
#include "game/core/Wallet.h"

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
class Transform;
}

// Which first-run path the start-up takes, from the tutorial step reached and the best wave of the
// first world.
enum class StartupBranch {
  NEW_PLAYER,        // step 0, no wave played: the tutorial from its first step, controls hidden
  SKIP_TO_UPGRADES,  // step 0, best wave 1..14: the tutorial goes on from step 19
  SKIP_TO_CARDS,     // step 0, best wave past 14: a card chest, cards and research open, step 30
  RETURNING,         // the tutorial is under way or done
};

class GameManager : public engine::Component {
 public:
  static inline GameManager* instance = nullptr;

  // Start-up, in this order: the stored data is read (the upgrade lines build themselves), the
  // first look of the turret and screens, the first-run branch (the tutorial's part of it), then
  // the controls: newPlayer hides what a new player does not see yet.
  engine::Signal<> savedDataLoaded;
  engine::Signal<> startupLoaded;
  engine::Signal<StartupBranch> startupBranchChosen;
  engine::Signal<bool> startupFinished;
  // The battle's life: its only listener is the battle object, which starts, revives and stops
  // the battle's parts in its own order and tells the screens.
  engine::Signal<> battleStarting;
  engine::Signal<> reviving;
  engine::Signal<> battleEnding;
  // On the way home, after the battle stopped: the in-battle levels go, then the home screens show.
  engine::Signal<> battleTalliesReset;
  engine::Signal<> backHome;
  // Counters and labels. currencyChanged follows every change of the wallet and of the battle's
  // tallies, so a counter listens to one signal for both.
  engine::Signal<> currencyChanged;
  engine::Signal<> speedChanged;
  engine::Signal<float> reviveCountdownReset;  // seconds
  engine::Signal<float> goldIncoming;          // a gold claim started counting up (its sound)
  // A gift or bonus shown at a world position: its label and kind.
  engine::Signal<const std::string&, GiftItem::TYPE, engine::Vector3> giftShown;
  // Research, cards or a set changed: the upgrade lines recompute (and then say so themselves).
  engine::Signal<> upgradeValuesStale;
  // Everything is being saved (pause, focus lost, quit, the S key).
  engine::Signal<> saving;

  // Set by the scene builder. The battle's parts are here for the code above the game controller
  // (screens, weapons) to reach; the controller itself does not call them.
  ConfigManager* configManager = nullptr;
  DataManager* dataManager = nullptr;
  TurretController* turretController = nullptr;
  EnemyGenerator* enemyGenerator = nullptr;
  UIManager* uiManager = nullptr;
  FireBallManager* fireBallManager = nullptr;
  LandBombsManager* landBombsManager = nullptr;
  MissilesManager* missilesManager = nullptr;
  std::vector<engine::GameObject*> mapList;  // one battlefield per world
  engine::Transform* turretTransform = nullptr;  // where gifts and bonuses appear
  float enemyAttackRange = 0.5f;
  std::string giftItemTemplate = "Prefabs/GiftItem";
  // Labels that show the amount being added to gold, gems or crystals.
  engine::Text* goldEffectTxt = nullptr;
  engine::Text* gemsEffectTxt = nullptr;
  engine::Text* crystalsEffectTxt = nullptr;
  engine::ParticleSystem* clickFx = nullptr;  // a burst where the player taps
  engine::ParticleSystem* gemsFx = nullptr;   // a sparkle of gems at the turret when gems come in

  // The currencies; the four names below read (and, in test set-ups, set) the wallet's amounts.
  // Changes go through More* and Sub*, which store them at once.
  Wallet wallet;
  float& currentCoin = wallet.coins;
  float& currentGold = wallet.gold;
  int& currentGem = wallet.gems;
  int& currentCrystal = wallet.crystals;

  // Filled at run time.
  std::vector<engine::GameObject*> enemyList;
  float goldInGame = 0;
  float crystalsInGame = 0;
  int gemsInGame = 0;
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

  GameManager();
  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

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

  // Credits are stored at once; the "+N" label and the counter then show them counting up for 1 s.
  void MoreGold(float amount);
  void MoreCoins(int amount);
  void MoreGems(int amount);
  void MoreCrystals(int amount);
  // Debits are stored at once. Callers compare the balance with the price first; one that asks for
  // more than is held takes nothing (logged), so a balance never goes below zero.
  void SubGold(int amount);
  void SubGem(int amount);
  void SubCrystals(int amount);
  // Moves clickFx to the pointer's world position (z = 0) and plays it.
  void PlayClickFx();
  void MoreX4Coin();
  void MoreBossReward();
  void GetRWGameOver();
  // The result screen's multiplied claim: the gold of the battle times the wheel's multiplier.
  void GetRWGameOverX2(float multiplier);
  // A currency changed outside the operations above (a price paid straight from a counter).
  void NotifyCurrencyChanged() { currencyChanged.Emit(); }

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
  static StartupBranch ChooseStartupBranch(int tutorialStepReached, int bestWaveOfFirstWorld);
  // The shown language for a device language: the supported ones by name, every Chinese variant as
  // traditional Chinese, English otherwise.
  static std::string LanguageForDevice(const std::string& deviceLanguage);

  // After a research, card or set change: recompute the upgrade lines and refresh what shows them.
  void RefreshUpgradeValues();

 private:
  void Credit(Currency currency, double amount, engine::Text* label);
  void Debit(Currency currency, int amount);

  engine::Connection walletLink;
  engine::Routine GenGiftRoutine(int coins, int gold, engine::Vector3 position);
  // A bonus label as its routine keeps it while it waits its turn: in the frame itself (recycled
  // blocks), so the kill bonuses' long labels cost no heap block each; a longer one than the room
  // goes to the heap whole.
  struct BonusLabel {
    explicit BonusLabel(std::string_view text);
    std::string_view View() const { return spilled.empty() ? std::string_view(room, size) : spilled; }
    char room[48];
    size_t size = 0;
    std::string spilled;
  };
  engine::Routine GenerateBonusRoutine(int amount, BonusLabel label, GiftItem::TYPE type);
  std::string shownBonusLabel;  // the label being shown, kept for its room
  bool showingBonusLabel = false;
  void SpawnGift(GiftItem::TYPE type, engine::Vector3 position);
  engine::Vector3 TurretPosition() const;
};

#pragma once
// The battle's authored balance records: enemy kinds and their growth per wave, the turret's upgrade
// lines, the Factory tiers, the worlds' wave plans with their spawn points, and the enemies each
// world introduces. Plain data read from assets/Configs/ by ConfigLoader; the game never writes them,
// except that a turn's enemy list is shuffled in place each time the turn starts.

#include <array>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

// One enemy kind; its position in EnemyConfig::enemyList is its enemyID.
struct Enemy {
  enum class AttackType { MELEE = 0, RANGE = 1 };

  std::string enemyName;  // authoring label
  AttackType atkType = AttackType::MELEE;
  float atk = 0;       // attack at wave 0
  float hp = 0;        // health at wave 0
  float moveSpeed = 0;
  float atkSpeed = 0;  // the first attack waits until the game clock passes 1 / atkSpeed
  float atkRange = 0;  // ranged kinds: range in value units (x 1.35 / 25 gives world units)
  int baseKillCoin = 0;
  int killGold = 0;
  float killGoldRate = 0;

  // What the kind's template is built from (the battle reads the template, not these).
  std::string templateName;  // "Prefabs/Enemies/Enemy_<enemyID>"
  bool isBoss = false;
  float attackInterval = 1;  // seconds between later attacks (the template's attack speed)
  std::string sprite;        // resource path of the body sprite
  float bodyScale = 1;

  static std::string TemplateNameFor(int enemyID) { return "Prefabs/Enemies/Enemy_" + std::to_string(enemyID); }
};

struct EnemyConfig {
  std::vector<Enemy> enemyList;

  // The enemyID whose template is named templateName; -1 for none.
  int KindOfTemplate(const std::string& templateName) const {
    for (size_t i = 0; i < enemyList.size(); ++i)
      if (enemyList[i].templateName == templateName) return static_cast<int>(i);
    return -1;
  }
};

// Growth of every enemy per wave w: atk and hp are compounded w times, kill coins rise by
// waveUpCoin every waveCountForUpCoin waves (always at least 1 once loaded).
struct EnemyCommonConfig {
  float waveUpAtk = 0;
  float waveUpHP = 0;
  int waveCountForUpCoin = 1;
  int waveUpCoin = 0;
};

// One upgrade line: the value formula's inputs, its cap (0 = none) and its two price formulas'
// inputs. nameID is also the line's store key, localisation key and icon name.
struct UpgradeItemData {
  std::string nameID;
  double startValue = 0;
  double levelUpBase = 0;
  double levelUpMulti = 0;
  double maxValue = 0;
  int lvlupStartCoin = 0;
  int lvlupBaseCoinPrice = 0;
  int lvlupMultiCoinPrice = 0;
  int lvlupStartGold = 0;
  int lvlupBaseGoldPrice = 0;
  int lvlupMultiGoldPrice = 0;
};

// The four line arrays; a record's position is the line's itemID, by which the battle reads it.
struct TurretConfig {
  std::vector<UpgradeItemData> ATK;
  std::vector<UpgradeItemData> HP;
  std::vector<UpgradeItemData> COIN;
  std::vector<UpgradeItemData> SATELLITE;
};

// One Factory tier: the lines it makes available and its gold price.
struct ItemLock {
  std::vector<std::string> attSet;  // nameIDs, never empty once loaded
  int unlockPrice = 0;
};

// Tiers per Factory tab, in order; tier 0 is free.
struct TurretLockConfig {
  std::vector<ItemLock> ATK;
  std::vector<ItemLock> DEFENSE;
  std::vector<ItemLock> RESOURCE;
  std::vector<ItemLock> ALLIES;
};

struct Turn {
  std::string Name;  // authoring label
  // Per enemy kind (enemyID), the decimal count of that kind in the turn, up to the last kind used.
  std::vector<std::string> listUnitRow;
  // One template name per enemy to spawn, repeats allowed. The wave generator shuffles it in place.
  std::vector<std::string> listUnit;
  // The enemyID of each entry of listUnit as loaded. A shuffle of listUnit must swap these in step
  // (EnemyConfig::KindOfTemplate maps a name back to its kind in any case).
  std::vector<int> listUnitKind;
  float minInterval = 0;  // seconds; range of the random wait before each spawn
  float maxInterval = 0;
  float turnStartDelay = 0;  // seconds before the turn's first spawn
};

struct Wave {
  std::string Name;  // authoring label
  std::vector<Turn> listEnemyTurn;  // never empty once loaded
};

// One world's wave plan.
struct EnemyInWorld {
  std::vector<Wave> listEnemyWave;  // their count is the number of waves to clear
  int worldStartDelay = 0;          // extra seconds before the first turn of the first wave
  int startCoin = 0;
  int worldID = 0;  // number shown on the result screen
};

// Every world's wave plan and the spawn points they share (world units, turret at the origin).
struct WorldsConfig {
  std::vector<EnemyInWorld> levelData;
  std::vector<engine::Vector3> enemyGenPosList;
  std::vector<engine::Vector3> bossEnemyGenPosList;
};

// An enemy introduced to the player.
struct EnemyInfoData {
  std::string enemyName;         // shown as it is
  std::string enemyDescription;  // shown as it is
  int waveToShow = -1;           // the wave index at which the enemy is first met in its world
  std::string enemyLargeIcon;    // resource paths
  std::string enemyButtonIcon;
};

constexpr int kWorldCount = 6;
// The introductions of worlds 1 to 6 (index 0 to 5).
using EnemiesInfoByWorld = std::array<std::vector<EnemyInfoData>, kWorldCount>;

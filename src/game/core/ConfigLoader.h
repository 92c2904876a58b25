#pragma once
// Reads the configuration records from the JSON files of assets/Configs/. Loading never fails: a
// missing or malformed file leaves its records empty, and a record the battle could not use is
// skipped; each case writes one debug-log line that starts with the file's resource path and names
// the record.
//
// What is skipped:
//   - an enemy kind or an upgrade line with a missing or mistyped field, together with the records
//     after it in its array (their positions are their ids, which must not shift);
//   - a Factory tier name that no line of the tab carries; a tier left without names, and the tiers
//     after it (the saved tier counters count positions);
//   - a turn naming an enemy id outside the enemy list, or a boss kind while there is no boss spawn
//     point; a wave left without turns;
//   - an enemy introduction with a missing or mistyped field.
// A waveCountForUpCoin below 1 (it divides the wave number) is replaced by 1.

#include <string>

#include "game/core/ConfigRecords.h"

class ConfigManager;

class ConfigLoader {
 public:
  static constexpr const char* kEnemiesPath = "Configs/Enemies";
  static constexpr const char* kEnemyCommonPath = "Configs/EnemyCommon";
  static constexpr const char* kTurretPath = "Configs/Turret";
  static constexpr const char* kTurretLockPath = "Configs/TurretLock";
  static constexpr const char* kWorldsPath = "Configs/Worlds";
  static constexpr const char* kEnemyInfoPath = "Configs/EnemyInfo";

  static EnemyConfig LoadEnemyConfig(const std::string& path = kEnemiesPath);
  static EnemyCommonConfig LoadEnemyCommonConfig(const std::string& path = kEnemyCommonPath);
  static TurretConfig LoadTurretConfig(const std::string& path = kTurretPath);
  // Tier names are checked against the lines of the matching array of `lines`.
  static TurretLockConfig LoadTurretLockConfig(const TurretConfig& lines, const std::string& path = kTurretLockPath);
  // Enemy ids are checked against `enemies`.
  static WorldsConfig LoadWorlds(const EnemyConfig& enemies, const std::string& path = kWorldsPath);
  static EnemiesInfoByWorld LoadEnemiesInfo(const std::string& path = kEnemyInfoPath);

  // Every record ConfigManager holds, from the default paths.
  static void LoadAll(ConfigManager& manager);
};

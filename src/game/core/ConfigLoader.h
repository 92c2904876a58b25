#pragma once
// Reads the configuration records from the JSON files of assets/Configs/. The battle cannot be
// played without enemy kinds, their growth per wave, the turret's upgrade lines, the Factory tiers
// and the worlds with their spawn points: a file of these that is missing, is not valid JSON, or
// holds a record the battle could not use stops the game with a StartupError
// "<file>: <what is wrong, naming the record and the field>". Fields that not every file needs
// (an enemy's template name, boss flag, sprite...) take their default when absent; when present
// they are checked like the others.
//
// Each of these must hold what the battle reads: at least one enemy kind; every upgrade line the
// battle reads by position (kLinesRead); at least one Factory tier per tab, each naming only lines
// of its tab; at least one spawn point, and per world at least one wave of at least one turn whose
// enemy ids are kinds of the enemy file (a boss kind needing a boss spawn point); a
// waveCountForUpCoin of at least 1 (it divides the wave number).
//
// The enemy introductions are a help the game can do without: a missing or malformed EnemyInfo
// file leaves them empty and an entry with a missing or mistyped field is skipped, each with one
// debug-log line naming the file.

#include <nlohmann/json_fwd.hpp>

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

  // How many lines of each array the battle reads by position (attack, health, coin, satellite).
  static constexpr size_t kLinesRead[4] = {21, 9, 6, 9};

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

  // The JSON object in resource path + ".json", for content the game cannot do without; throws
  // StartupError "<file>: <problem>" when the file is missing, not valid JSON or not an object.
  static nlohmann::ordered_json LoadRequiredObject(const std::string& path);
};

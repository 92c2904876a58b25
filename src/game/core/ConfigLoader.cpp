#include "game/core/ConfigLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/core/ConfigManager.h"

namespace {

using Json = nlohmann::ordered_json;

// The file's top-level object, or none (logged) when it is missing or not a JSON object.
std::optional<Json> LoadDocument(const std::string& path) {
  std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Warning("{}: missing; its records stay empty", path);
    return std::nullopt;
  }
  Json document = Json::parse(*text, nullptr, false);
  if (document.is_discarded()) {
    engine::Log::Warning("{}: not valid JSON; its records stay empty", path);
    return std::nullopt;
  }
  if (!document.is_object()) {
    engine::Log::Warning("{}: not a JSON object; its records stay empty", path);
    return std::nullopt;
  }
  return document;
}

// Reads the fields of one record; the first problem is kept for the log line, and the getters
// return 0 or empty from then on, so a record is read in one go and checked once.
class RecordReader {
 public:
  explicit RecordReader(const Json& record) : object(record) {
    if (!object.is_object()) Fail("not a JSON object");
  }

  bool ok() const { return problem.empty(); }
  const std::string& error() const { return problem; }
  void Fail(std::string message) {
    if (problem.empty()) problem = std::move(message);
  }

  double Double(const char* key) {
    const Json* value = Find(key);
    if (value == nullptr) return 0;
    if (!value->is_number()) {
      Fail(fmt::format("\"{}\" must be a number", key));
      return 0;
    }
    return value->get<double>();
  }
  float Float(const char* key) { return static_cast<float>(Double(key)); }

  int Int(const char* key) {
    const Json* value = Find(key);
    if (value == nullptr) return 0;
    std::optional<int> result = AsInt(*value);
    if (!result) Fail(fmt::format("\"{}\" must be a whole number", key));
    return result.value_or(0);
  }

  std::string Text(const char* key) {
    const Json* value = Find(key);
    if (value == nullptr) return {};
    if (!value->is_string()) {
      Fail(fmt::format("\"{}\" must be a text", key));
      return {};
    }
    return value->get<std::string>();
  }

  const Json* Array(const char* key) {
    const Json* value = Find(key);
    if (value == nullptr) return nullptr;
    if (!value->is_array()) {
      Fail(fmt::format("\"{}\" must be an array", key));
      return nullptr;
    }
    return value;
  }

  // Fields the battle does not need from every file: the fallback when absent, checked when present.
  bool Has(const char* key) const { return object.is_object() && object.contains(key); }
  double Double(const char* key, double fallback) { return Has(key) ? Double(key) : fallback; }
  float Float(const char* key, float fallback) { return Has(key) ? Float(key) : fallback; }
  std::string Text(const char* key, const std::string& fallback) { return Has(key) ? Text(key) : fallback; }
  bool Bool(const char* key, bool fallback) {
    if (!Has(key)) return fallback;
    const Json& value = object[key];
    if (!value.is_boolean()) {
      Fail(fmt::format("\"{}\" must be true or false", key));
      return fallback;
    }
    return value.get<bool>();
  }

  static std::optional<int> AsInt(const Json& value) {
    if (value.is_number_integer()) {
      if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
      }
      const auto i = value.get<int64_t>();
      if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
      return static_cast<int>(i);
    }
    if (value.is_number_float()) {
      const double d = value.get<double>();
      if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return std::nullopt;
      return static_cast<int>(d);
    }
    return std::nullopt;
  }

 private:
  const Json* Find(const char* key) {
    if (!ok()) return nullptr;
    auto it = object.find(key);
    if (it == object.end()) {
      Fail(fmt::format("\"{}\" is missing", key));
      return nullptr;
    }
    return &*it;
  }

  const Json& object;
  std::string problem;
};

// The array under key of the document, or none (logged) when absent or not an array.
const Json* TopArray(const Json& document, const char* key, const std::string& path) {
  auto it = document.find(key);
  if (it == document.end() || !it->is_array()) {
    engine::Log::Warning("{}: no array \"{}\"; it stays empty", path, key);
    return nullptr;
  }
  return &*it;
}

std::optional<Enemy::AttackType> ReadAttackType(const Json& record) {
  auto it = record.find("atkType");
  if (it == record.end()) return std::nullopt;
  if (it->is_string()) {
    if (*it == "MELEE") return Enemy::AttackType::MELEE;
    if (*it == "RANGE") return Enemy::AttackType::RANGE;
    return std::nullopt;
  }
  std::optional<int> value = RecordReader::AsInt(*it);
  if (value == 0) return Enemy::AttackType::MELEE;
  if (value == 1) return Enemy::AttackType::RANGE;
  return std::nullopt;
}

std::vector<UpgradeItemData> ReadLines(const Json& document, const char* key, const std::string& path) {
  std::vector<UpgradeItemData> lines;
  const Json* array = TopArray(document, key, path);
  if (array == nullptr) return lines;
  for (size_t i = 0; i < array->size(); ++i) {
    RecordReader r((*array)[i]);
    UpgradeItemData line;
    line.nameID = r.Text("nameID");
    line.startValue = r.Double("startValue");
    line.levelUpBase = r.Double("levelUpBase");
    line.levelUpMulti = r.Double("levelUpMulti");
    line.maxValue = r.Double("maxValue");
    line.lvlupStartCoin = r.Int("lvlupStartCoin");
    line.lvlupBaseCoinPrice = r.Int("lvlupBaseCoinPrice");
    line.lvlupMultiCoinPrice = r.Int("lvlupMultiCoinPrice");
    line.lvlupStartGold = r.Int("lvlupStartGold");
    line.lvlupBaseGoldPrice = r.Int("lvlupBaseGoldPrice");
    line.lvlupMultiGoldPrice = r.Int("lvlupMultiGoldPrice");
    if (r.ok() && line.nameID.empty()) r.Fail("\"nameID\" is empty");
    if (!r.ok()) {
      engine::Log::Warning("{}: {} line {} (\"{}\") rejected: {}; the lines after it are not loaded either", path,
                           key, i, line.nameID, r.error());
      break;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<ItemLock> ReadTiers(const Json& document, const char* key, const std::vector<UpgradeItemData>& lines,
                                const std::string& path) {
  std::vector<ItemLock> tiers;
  const Json* array = TopArray(document, key, path);
  if (array == nullptr) return tiers;
  for (size_t i = 0; i < array->size(); ++i) {
    RecordReader r((*array)[i]);
    ItemLock tier;
    tier.unlockPrice = r.Int("unlockPrice");
    const Json* names = r.Array("attSet");
    if (names != nullptr) {
      for (const Json& name : *names) {
        if (!name.is_string()) {
          engine::Log::Warning("{}: {} tier {}: an \"attSet\" entry is not a text; dropped", path, key, i);
          continue;
        }
        const std::string text = name.get<std::string>();
        bool known = false;
        for (const UpgradeItemData& line : lines) known = known || line.nameID == text;
        if (!known) {
          engine::Log::Warning("{}: {} tier {}: no {} line is named \"{}\"; dropped", path, key, i, key, text);
          continue;
        }
        tier.attSet.push_back(text);
      }
      if (r.ok() && tier.attSet.empty()) r.Fail("\"attSet\" names no line");
    }
    if (!r.ok()) {
      engine::Log::Warning("{}: {} tier {} rejected: {}; the tiers after it are not loaded either", path, key, i,
                           r.error());
      break;
    }
    tiers.push_back(std::move(tier));
  }
  return tiers;
}

std::vector<engine::Vector3> ReadPoints(const Json& document, const char* key, const std::string& path) {
  std::vector<engine::Vector3> points;
  const Json* array = TopArray(document, key, path);
  if (array == nullptr) return points;
  for (size_t i = 0; i < array->size(); ++i) {
    const Json& p = (*array)[i];
    const bool usable = p.is_array() && (p.size() == 2 || p.size() == 3) &&
                        std::all_of(p.begin(), p.end(), [](const Json& c) { return c.is_number(); });
    if (!usable) {
      engine::Log::Warning("{}: {} point {} rejected: it must be [x, y] or [x, y, z]", path, key, i);
      continue;
    }
    points.emplace_back(p[0].get<float>(), p[1].get<float>(), p.size() == 3 ? p[2].get<float>() : 0.0f);
  }
  return points;
}

// One turn, or none after logging why the battle could not use it. label names it in the log.
std::optional<Turn> ReadTurn(const Json& record, const EnemyConfig& enemies, bool hasBossPoints, size_t index,
                             const std::string& label, const std::string& path) {
  RecordReader r(record);
  Turn turn;
  turn.Name = r.Text("Name", fmt::format("Turn {}", index + 1));
  turn.minInterval = r.Float("minInterval");
  turn.maxInterval = r.Float("maxInterval");
  turn.turnStartDelay = r.Float("turnStartDelay");
  const Json* units = r.Array("listUnit");
  const int kinds = static_cast<int>(enemies.enemyList.size());
  std::vector<int> counts;
  if (units != nullptr) {
    for (const Json& unit : *units) {
      std::optional<int> id = RecordReader::AsInt(unit);
      if (!id) {
        r.Fail("an entry of \"listUnit\" is not an enemy id");
        break;
      }
      if (*id < 0 || *id >= kinds) {
        r.Fail(fmt::format("enemy id {} is not a kind of {} (0..{})", *id, ConfigLoader::kEnemiesPath, kinds - 1));
        break;
      }
      const Enemy& kind = enemies.enemyList[static_cast<size_t>(*id)];
      if (kind.isBoss && !hasBossPoints) {
        r.Fail(fmt::format("boss kind {} (\"{}\") needs a point in \"bossEnemyGenPosList\"", *id, kind.enemyName));
        break;
      }
      turn.listUnit.push_back(kind.templateName);
      turn.listUnitKind.push_back(*id);
      if (static_cast<int>(counts.size()) <= *id) counts.resize(static_cast<size_t>(*id) + 1, 0);
      ++counts[static_cast<size_t>(*id)];
    }
  }
  if (!r.ok()) {
    engine::Log::Warning("{}: {} turn {} (\"{}\") rejected: {}", path, label, index + 1, turn.Name, r.error());
    return std::nullopt;
  }
  for (int count : counts) turn.listUnitRow.push_back(std::to_string(count));
  return turn;
}

EnemyInWorld ReadWorld(const Json& record, const EnemyConfig& enemies, bool hasBossPoints, size_t index,
                       const std::string& path) {
  RecordReader r(record);
  EnemyInWorld world;
  world.worldID = r.Int("worldID");
  world.worldStartDelay = r.Int("worldStartDelay");
  world.startCoin = r.Int("startCoin");
  const Json* waves = r.Array("listEnemyWave");
  if (!r.ok()) {
    engine::Log::Warning("{}: world {} rejected: {}; it has no waves", path, index + 1, r.error());
    world = EnemyInWorld{};
    world.worldID = static_cast<int>(index) + 1;
    return world;
  }
  for (size_t w = 0; w < waves->size(); ++w) {
    const Json& waveRecord = (*waves)[w];
    RecordReader wr(waveRecord);
    Wave wave;
    wave.Name = wr.Text("Name", fmt::format("Wave {}", w + 1));
    const Json* turns = wr.Array("listEnemyTurn");
    const std::string label = fmt::format("world {} wave {}", index + 1, w + 1);
    if (turns != nullptr) {
      for (size_t t = 0; t < turns->size(); ++t) {
        if (std::optional<Turn> turn = ReadTurn((*turns)[t], enemies, hasBossPoints, t, label, path))
          wave.listEnemyTurn.push_back(std::move(*turn));
      }
      if (wr.ok() && wave.listEnemyTurn.empty()) wr.Fail("it has no usable turn");
    }
    if (!wr.ok()) {
      engine::Log::Warning("{}: {} (\"{}\") rejected: {}", path, label, wave.Name, wr.error());
      continue;
    }
    world.listEnemyWave.push_back(std::move(wave));
  }
  if (world.listEnemyWave.empty()) engine::Log::Warning("{}: world {} has no usable wave", path, index + 1);
  return world;
}

std::vector<EnemyInfoData> ReadIntroductions(const Json& document, int world, const std::string& path) {
  std::vector<EnemyInfoData> list;
  const std::string key = fmt::format("world_{}_EnemyInfoData", world + 1);
  const Json* array = TopArray(document, key.c_str(), path);
  if (array == nullptr) return list;
  for (size_t i = 0; i < array->size(); ++i) {
    RecordReader r((*array)[i]);
    EnemyInfoData info;
    info.enemyName = r.Text("enemyName");
    info.enemyDescription = r.Text("enemyDescription");
    info.waveToShow = r.Int("waveToShow");
    info.enemyLargeIcon = r.Text("enemyLargeIcon");
    info.enemyButtonIcon = r.Text("enemyButtonIcon");
    if (!r.ok()) {
      engine::Log::Warning("{}: {} entry {} (\"{}\") rejected: {}", path, key, i, info.enemyName, r.error());
      continue;
    }
    list.push_back(std::move(info));
  }
  return list;
}

}  // namespace

EnemyConfig ConfigLoader::LoadEnemyConfig(const std::string& path) {
  EnemyConfig config;
  std::optional<Json> document = LoadDocument(path);
  if (!document) return config;
  const Json* array = TopArray(*document, "enemyList", path);
  if (array == nullptr) return config;
  for (size_t i = 0; i < array->size(); ++i) {
    const Json& record = (*array)[i];
    RecordReader r(record);
    Enemy enemy;
    enemy.enemyName = r.Text("enemyName", "");
    if (r.ok()) {
      std::optional<Enemy::AttackType> type = ReadAttackType(record);
      if (type) enemy.atkType = *type;
      else r.Fail("\"atkType\" must be \"MELEE\" or \"RANGE\"");
    }
    enemy.atk = r.Float("atk");
    enemy.hp = r.Float("hp");
    enemy.moveSpeed = r.Float("moveSpeed");
    enemy.atkSpeed = r.Float("atkSpeed");
    enemy.atkRange = r.Float("atkRange");
    enemy.baseKillCoin = r.Int("baseKillCoin");
    enemy.killGold = r.Int("killGold");
    enemy.killGoldRate = r.Float("killGoldRate");
    enemy.templateName = r.Text("templateName", Enemy::TemplateNameFor(static_cast<int>(i)));
    enemy.isBoss = r.Bool("isBoss", false);
    enemy.attackInterval = r.Float("attackInterval", 1.0f);
    enemy.sprite = r.Text("sprite", "");
    enemy.bodyScale = r.Float("bodyScale", 1.0f);
    if (!r.ok()) {
      engine::Log::Warning("{}: enemy {} (\"{}\") rejected: {}; the kinds after it are not loaded either", path, i,
                           enemy.enemyName, r.error());
      break;
    }
    config.enemyList.push_back(std::move(enemy));
  }
  return config;
}

EnemyCommonConfig ConfigLoader::LoadEnemyCommonConfig(const std::string& path) {
  EnemyCommonConfig config;
  std::optional<Json> document = LoadDocument(path);
  if (!document) return config;
  RecordReader r(*document);
  EnemyCommonConfig read;
  read.waveUpAtk = r.Float("waveUpAtk");
  read.waveUpHP = r.Float("waveUpHP");
  read.waveCountForUpCoin = r.Int("waveCountForUpCoin");
  read.waveUpCoin = r.Int("waveUpCoin");
  if (!r.ok()) {
    engine::Log::Warning("{}: rejected: {}; enemies do not grow per wave", path, r.error());
    return config;
  }
  if (read.waveCountForUpCoin < 1) {
    engine::Log::Warning("{}: \"waveCountForUpCoin\" {} rejected: it must be at least 1; using 1", path,
                         read.waveCountForUpCoin);
    read.waveCountForUpCoin = 1;
  }
  return read;
}

TurretConfig ConfigLoader::LoadTurretConfig(const std::string& path) {
  TurretConfig config;
  std::optional<Json> document = LoadDocument(path);
  if (!document) return config;
  config.ATK = ReadLines(*document, "ATK", path);
  config.HP = ReadLines(*document, "HP", path);
  config.COIN = ReadLines(*document, "COIN", path);
  config.SATELLITE = ReadLines(*document, "SATELLITE", path);
  return config;
}

TurretLockConfig ConfigLoader::LoadTurretLockConfig(const TurretConfig& lines, const std::string& path) {
  TurretLockConfig config;
  std::optional<Json> document = LoadDocument(path);
  if (!document) return config;
  config.ATK = ReadTiers(*document, "ATK", lines.ATK, path);
  config.DEFENSE = ReadTiers(*document, "DEFENSE", lines.HP, path);
  config.RESOURCE = ReadTiers(*document, "RESOURCE", lines.COIN, path);
  config.ALLIES = ReadTiers(*document, "ALLIES", lines.SATELLITE, path);
  return config;
}

WorldsConfig ConfigLoader::LoadWorlds(const EnemyConfig& enemies, const std::string& path) {
  WorldsConfig config;
  std::optional<Json> document = LoadDocument(path);
  if (!document) return config;
  config.enemyGenPosList = ReadPoints(*document, "enemyGenPosList", path);
  config.bossEnemyGenPosList = ReadPoints(*document, "bossEnemyGenPosList", path);
  if (config.enemyGenPosList.empty()) {
    // Every enemy is created at one of these points: without any, no wave could be played.
    engine::Log::Warning("{}: no spawn point in \"enemyGenPosList\"; no world is loaded", path);
    return config;
  }
  const Json* worlds = TopArray(*document, "worlds", path);
  if (worlds == nullptr) return config;
  for (size_t i = 0; i < worlds->size(); ++i)
    config.levelData.push_back(ReadWorld((*worlds)[i], enemies, !config.bossEnemyGenPosList.empty(), i, path));
  return config;
}

EnemiesInfoByWorld ConfigLoader::LoadEnemiesInfo(const std::string& path) {
  EnemiesInfoByWorld lists;
  std::optional<Json> document = LoadDocument(path);
  if (!document) return lists;
  for (int world = 0; world < kWorldCount; ++world)
    lists[static_cast<size_t>(world)] = ReadIntroductions(*document, world, path);
  return lists;
}

void ConfigLoader::LoadAll(ConfigManager& manager) {
  manager.enemyConfig = LoadEnemyConfig();
  manager.enemyCommonConfig = LoadEnemyCommonConfig();
  manager.turretConfig = LoadTurretConfig();
  manager.turretLockConfig = LoadTurretLockConfig(manager.turretConfig);
  WorldsConfig worlds = LoadWorlds(manager.enemyConfig);
  manager.levelData = std::move(worlds.levelData);
  manager.enemyGenPosList = std::move(worlds.enemyGenPosList);
  manager.bossEnemyGenPosList = std::move(worlds.bossEnemyGenPosList);
}

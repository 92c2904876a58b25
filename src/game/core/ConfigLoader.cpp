/*
 * Reads the balance and level files into typed configs and checks them while loading, so that bad
 * data is found before a battle uses it. LoadAll fills the manager in a fixed order: worlds refer
 * to enemy kinds by index and unlock tiers refer to turret lines by name, so the enemies and the
 * lines must be loaded first. Records are read through RecordReader, which remembers the first
 * problem for its caller to report. A problem in a required file stops the game, whereas the enemy
 * introductions are optional and lose only the list or entry that is bad.
 */
#include "game/core/ConfigLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/StartupError.h"
#include "game/core/ConfigManager.h"

namespace {

using Json = nlohmann::ordered_json;

// Stops the game over a file it cannot play without.
[[noreturn]] void Reject(const std::string& path, const std::string& problem) {
  // Callers rely on this not returning: after a failed check they go straight on to use the
  // iterator, pointer or index they have just tested.
  engine::Resources::Reject(path, ".json", problem);
}

// The optional file's top-level object, or none (logged) when it is missing or not a JSON object.
std::optional<Json> LoadOptionalDocument(const std::string& path) {
  std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Warning("{}: missing; its records stay empty", path);
    return std::nullopt;
  }
  // The false argument turns parse exceptions off, so bad text comes back as a discarded value
  // that must be tested before any other use.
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
  // A record that is not an object fails here at once. The getters then answer 0 or empty without
  // touching it, so callers need no kind check of their own.
  explicit RecordReader(const Json& record) : object(record) {
    if (!object.is_object()) Fail("not a JSON object");
  }

  // The empty string stands for "no problem", so a message passed to Fail must never be empty or
  // the failure would go unnoticed.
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

  // Null is returned only together with a recorded problem, so a caller that has seen ok() after
  // this call may use the pointer without a null test.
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
    // Has must come first: operator[] on a const object requires the key to exist and does not
    // insert it.
    const Json& value = object[key];
    if (!value.is_boolean()) {
      Fail(fmt::format("\"{}\" must be true or false", key));
      return fallback;
    }
    return value.get<bool>();
  }

  // Accepts any JSON number with a whole value in the int range: 3 and 3.0 both give 3, while 3.5
  // and 3000000000 give none. Nothing is rounded or clamped, so the caller decides how to report
  // the refusal.
  static std::optional<int> AsInt(const Json& value) {
    if (value.is_number_integer()) {
      // The signed getter would wrap a huge unsigned value to a negative number, so unsigned
      // values are compared in their own type.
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
      // The whole-number test and the limits come before the cast, which is undefined for a double
      // outside int.
      if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return std::nullopt;
      return static_cast<int>(d);
    }
    return std::nullopt;
  }

 private:
  // The getters that require a field look it up here. After the first problem it finds nothing
  // more, which keeps the later getters quiet and the first message intact. A field set to null
  // does count as present, and is then refused by the getter's own kind check.
  const Json* Find(const char* key) {
    if (!ok()) return nullptr;
    auto it = object.find(key);
    if (it == object.end()) {
      Fail(fmt::format("missing field \"{}\"", key));
      return nullptr;
    }
    return &*it;
  }

  // This is a reference, not a copy, so the parsed document must outlive the reader.
  const Json& object;
  std::string problem;
};

// The array under key of the document; the game stops when it is absent or not an array.
const Json& RequiredArray(const Json& document, const std::string& key, const std::string& path) {
  // The returned reference lies inside document, so the caller has to keep the document in a
  // variable for as long as it walks the array.
  auto it = document.find(key);
  if (it == document.end()) Reject(path, fmt::format("missing array \"{}\"", key));
  if (!it->is_array()) Reject(path, fmt::format("\"{}\" must be an array", key));
  return *it;
}

// The array under key of the optional file, or none (logged) when absent or not an array.
const Json* OptionalArray(const Json& document, const std::string& key, const std::string& path) {
  auto it = document.find(key);
  if (it == document.end() || !it->is_array()) {
    engine::Log::Warning("{}: no array \"{}\"; it stays empty", path, key);
    return nullptr;
  }
  return &*it;
}

// The type may be written as text or as a number, 0 for MELEE and 1 for RANGE. A missing field and
// any other value both give none, which the caller turns into a single message.
std::optional<Enemy::AttackType> ReadAttackType(const Json& record) {
  auto it = record.find("atkType");
  if (it == record.end()) return std::nullopt;
  if (it->is_string()) {
    if (*it == "MELEE") return Enemy::AttackType::MELEE;
    if (*it == "RANGE") return Enemy::AttackType::RANGE;
    return std::nullopt;
  }
  std::optional<int> value = RecordReader::AsInt(*it);
  // An empty optional equals neither 0 nor 1, so a value that is not a whole number falls through
  // to the last return.
  if (value == 0) return Enemy::AttackType::MELEE;
  if (value == 1) return Enemy::AttackType::RANGE;
  return std::nullopt;
}

// Values no balance could mean: they overflow the formulas or, for a count, make the battle build
// objects without end (a huge satellite count once looped the first battle for ever).
constexpr double kMostLineValue = 1e15;
constexpr double kMostCount = 100;
// Reports the first value out of range through the reader, so the caller handles it like a missing
// field. It expects a line whose fields were all read; after a failed read some of them would be
// placeholder zeros.
void CheckLineRanges(const UpgradeItemData& line, RecordReader& r) {
  const std::pair<const char*, double> values[] = {{"startValue", line.startValue},
                                                   {"levelUpBase", line.levelUpBase},
                                                   {"levelUpMulti", line.levelUpMulti},
                                                   {"maxValue", line.maxValue}};
  // The test is written as "not within the limit" so that a NaN is refused too, since comparisons
  // with NaN are false.
  for (const auto& [field, value] : values)
    if (!(std::fabs(value) <= kMostLineValue))
      return r.Fail(fmt::format("\"{}\" is {}, outside -{:g}..{:g}", field, value, kMostLineValue, kMostLineValue));
  const std::pair<const char*, int> prices[] = {{"lvlupStartCoin", line.lvlupStartCoin},
                                                {"lvlupBaseCoinPrice", line.lvlupBaseCoinPrice},
                                                {"lvlupMultiCoinPrice", line.lvlupMultiCoinPrice},
                                                {"lvlupStartGold", line.lvlupStartGold},
                                                {"lvlupBaseGoldPrice", line.lvlupBaseGoldPrice},
                                                {"lvlupMultiGoldPrice", line.lvlupMultiGoldPrice}};
  for (const auto& [field, price] : prices)
    if (price < 0) return r.Fail(fmt::format("\"{}\" is {}; a price is never negative", field, price));
  // A count line must end at a count the battle can hold.
  if (line.nameID.ends_with("_COUNT")) {
    if (line.startValue < 0 || line.startValue > kMostCount)
      return r.Fail(fmt::format("\"startValue\" is {}, outside 0..{:g} for a count", line.startValue, kMostCount));
    if (line.maxValue <= 0 || line.maxValue > kMostCount)
      return r.Fail(fmt::format("\"maxValue\" is {}, outside 1..{:g} for a count", line.maxValue, kMostCount));
  }
}

// Lines keep the order of the file, because the battle reads them by position: inserting one in
// the middle shifts those after it. linesRead is a minimum, so extra lines at the end are
// accepted.
std::vector<UpgradeItemData> ReadLines(const Json& document, const char* key, size_t linesRead,
                                       const std::string& path) {
  std::vector<UpgradeItemData> lines;
  const Json* array = &RequiredArray(document, key, path);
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
    // The name has to be filled because the unlock tiers find their lines by it.
    if (r.ok() && line.nameID.empty()) r.Fail("\"nameID\" is empty");
    if (r.ok()) CheckLineRanges(line, r);
    if (!r.ok()) Reject(path, fmt::format("{} line {} (\"{}\"): {}", key, i, line.nameID, r.error()));
    lines.push_back(std::move(line));
  }
  // The battle reads these positions; a shorter list (a cut file) would give a turret of 0 / 0.
  if (lines.size() < linesRead)
    Reject(path, fmt::format("\"{}\" has {} lines; the battle reads {}", key, lines.size(), linesRead));
  return lines;
}

// Reads the unlock tiers of one group. Each name in "attSet" must equal the nameID of one of the
// given lines, so renaming a turret line also means changing the tiers that list it. linesKey
// serves only the error message.
std::vector<ItemLock> ReadTiers(const Json& document, const char* key, const std::vector<UpgradeItemData>& lines,
                                const char* linesKey, const std::string& path) {
  std::vector<ItemLock> tiers;
  const Json& array = RequiredArray(document, key, path);
  if (array.empty()) Reject(path, fmt::format("\"{}\" has no tier", key));
  for (size_t i = 0; i < array.size(); ++i) {
    RecordReader r(array[i]);
    ItemLock tier;
    tier.unlockPrice = r.Int("unlockPrice");
    const Json* names = r.Array("attSet");
    // A null here means the reader already holds a problem, so skipping the loop is enough: the
    // check below rejects the tier.
    if (names != nullptr) {
      for (const Json& name : *names) {
        if (!name.is_string()) {
          r.Fail("an entry of \"attSet\" is not a text");
          break;
        }
        const std::string text = name.get<std::string>();
        bool known = false;
        for (const UpgradeItemData& line : lines) known = known || line.nameID == text;
        if (!known) {
          r.Fail(fmt::format("no {} line of {} is named \"{}\"", linesKey, ConfigLoader::kTurretPath, text));
          break;
        }
        tier.attSet.push_back(text);
      }
      if (r.ok() && tier.attSet.empty()) r.Fail("\"attSet\" names no line");
    }
    if (!r.ok()) Reject(path, fmt::format("{} tier {}: {}", key, i, r.error()));
    tiers.push_back(std::move(tier));
  }
  return tiers;
}

std::vector<engine::Vector3> ReadPoints(const Json& document, const char* key, const std::string& path) {
  std::vector<engine::Vector3> points;
  const Json& array = RequiredArray(document, key, path);
  for (size_t i = 0; i < array.size(); ++i) {
    const Json& p = array[i];
    // The kind and the size are tested before the elements are read by index below. A point [3,
    // -2] becomes (3, -2, 0), as a missing z is 0.
    const bool usable = p.is_array() && (p.size() == 2 || p.size() == 3) &&
                        std::all_of(p.begin(), p.end(), [](const Json& c) { return c.is_number(); });
    if (!usable) Reject(path, fmt::format("{} point {}: it must be [x, y] or [x, y, z]", key, i));
    points.emplace_back(p[0].get<float>(), p[1].get<float>(), p.size() == 3 ? p[2].get<float>() : 0.0f);
  }
  return points;
}

// One turn; the game stops when the battle could not spawn it. label names it in the message.
Turn ReadTurn(const Json& record, const EnemyConfig& enemies, bool hasBossPoints, size_t index,
              const std::string& label, const std::string& path) {
  RecordReader r(record);
  Turn turn;
  turn.Name = r.Text("Name", fmt::format("Turn {}", index + 1));
  turn.minInterval = r.Float("minInterval");
  turn.maxInterval = r.Float("maxInterval");
  turn.turnStartDelay = r.Float("turnStartDelay");
  const Json* units = r.Array("listUnit");
  // An enemy id is an index into enemyList, so with 5 kinds the ids 0 to 4 are valid.
  const int kinds = static_cast<int>(enemies.enemyList.size());
  std::vector<int> counts;
  if (units != nullptr) {
    for (const Json& unit : *units) {
      std::optional<int> id = RecordReader::AsInt(unit);
      if (!id) {
        r.Fail("an entry of \"listUnit\" is not an enemy id");
        break;
      }
      // This test must stay ahead of the lookup below, which uses the id as an index without a
      // check of its own.
      if (*id < 0 || *id >= kinds) {
        r.Fail(fmt::format("enemy id {} is not a kind of {} (0..{})", *id, ConfigLoader::kEnemiesPath, kinds - 1));
        break;
      }
      const Enemy& kind = enemies.enemyList[static_cast<size_t>(*id)];
      // Boss kinds have their own spawn points, so a turn may list one only if the world file
      // provides at least one such point.
      if (kind.isBoss && !hasBossPoints) {
        r.Fail(fmt::format("boss kind {} (\"{}\") needs a point in \"bossEnemyGenPosList\"", *id, kind.enemyName));
        break;
      }
      // The two lists grow together: entry i of listUnit holds the template name and entry i of
      // listUnitKind the id of the same unit.
      turn.listUnit.push_back(kind.templateName);
      turn.listUnitKind.push_back(*id);
      // The tally grows only as far as the highest id seen so far, and new places start at 0.
      if (static_cast<int>(counts.size()) <= *id) counts.resize(static_cast<size_t>(*id) + 1, 0);
      ++counts[static_cast<size_t>(*id)];
    }
  }
  if (!r.ok()) Reject(path, fmt::format("{} turn {} (\"{}\"): {}", label, index + 1, turn.Name, r.error()));
  // The row holds one count per id from 0 to the highest id used, as text. For "listUnit" [0, 2,
  // 2] it is "1", "0", "2", even when more kinds exist; an empty list gives an empty row.
  for (int count : counts) turn.listUnitRow.push_back(std::to_string(count));
  return turn;
}

// Reads one world with its waves and their turns. Indexes count from 0 in the code, but default
// names and messages count from 1, so the first world's second wave is reported as "world 1 wave
// 2".
EnemyInWorld ReadWorld(const Json& record, const EnemyConfig& enemies, bool hasBossPoints, size_t index,
                       const std::string& path) {
  RecordReader r(record);
  EnemyInWorld world;
  world.worldID = r.Int("worldID");
  world.worldStartDelay = r.Int("worldStartDelay");
  world.startCoin = r.Int("startCoin");
  const Json* waves = r.Array("listEnemyWave");
  // ok() is asked first because waves is null after a failed read. The rejection on the next line
  // then guarantees a usable pointer for the loop; the turns below follow the same pattern.
  if (r.ok() && waves->empty()) r.Fail("\"listEnemyWave\" has no wave");
  if (!r.ok()) Reject(path, fmt::format("world {}: {}", index + 1, r.error()));
  for (size_t w = 0; w < waves->size(); ++w) {
    RecordReader wr((*waves)[w]);
    Wave wave;
    wave.Name = wr.Text("Name", fmt::format("Wave {}", w + 1));
    const Json* turns = wr.Array("listEnemyTurn");
    if (wr.ok() && turns->empty()) wr.Fail("\"listEnemyTurn\" has no turn");
    const std::string label = fmt::format("world {} wave {}", index + 1, w + 1);
    if (!wr.ok()) Reject(path, fmt::format("{} (\"{}\"): {}", label, wave.Name, wr.error()));
    for (size_t t = 0; t < turns->size(); ++t)
      wave.listEnemyTurn.push_back(ReadTurn((*turns)[t], enemies, hasBossPoints, t, label, path));
    world.listEnemyWave.push_back(std::move(wave));
  }
  return world;
}

std::vector<EnemyInfoData> ReadIntroductions(const Json& document, int world, const std::string& path) {
  std::vector<EnemyInfoData> list;
  // Keys count worlds from 1: world 0 reads "world_1_EnemyInfoData".
  const std::string key = fmt::format("world_{}_EnemyInfoData", world + 1);
  const Json* array = OptionalArray(document, key, path);
  if (array == nullptr) return list;
  for (size_t i = 0; i < array->size(); ++i) {
    RecordReader r((*array)[i]);
    EnemyInfoData info;
    info.enemyName = r.Text("enemyName");
    info.enemyDescription = r.Text("enemyDescription");
    info.waveToShow = r.Int("waveToShow");
    info.enemyLargeIcon = r.Text("enemyLargeIcon");
    info.enemyButtonIcon = r.Text("enemyButtonIcon");
    // Unlike the required files, a bad entry here is logged and left out while the rest of the
    // list is still read. Positions in the result can therefore differ from positions in the file.
    if (!r.ok()) {
      engine::Log::Warning("{}: {} entry {} (\"{}\") rejected: {}", path, key, i, info.enemyName, r.error());
      continue;
    }
    list.push_back(std::move(info));
  }
  return list;
}

}  // namespace

// The position of a record becomes the enemy's id in the world file, so reordering or removing a
// kind changes which enemies the turns spawn.
EnemyConfig ConfigLoader::LoadEnemyConfig(const std::string& path) {
  EnemyConfig config;
  const Json document = LoadRequiredObject(path);
  const Json& array = RequiredArray(document, "enemyList", path);
  if (array.empty()) Reject(path, "\"enemyList\" has no enemy kind");
  for (size_t i = 0; i < array.size(); ++i) {
    const Json& record = array[i];
    RecordReader r(record);
    Enemy enemy;
    enemy.enemyName = r.Text("enemyName", "");
    if (r.ok()) {
      // The attack type has two spellings, so it is read from the record directly instead of
      // through a getter, and a failure is passed on to the reader by hand.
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
    // Without a "templateName" the name is derived from the kind's index. Turns copy this name
    // into their unit list, so it must be settled before the worlds are read.
    enemy.templateName = r.Text("templateName", Enemy::TemplateNameFor(static_cast<int>(i)));
    enemy.isBoss = r.Bool("isBoss", false);
    enemy.attackInterval = r.Float("attackInterval", 1.0f);
    enemy.sprite = r.Text("sprite", "");
    enemy.bodyScale = r.Float("bodyScale", 1.0f);
    if (!r.ok()) Reject(path, fmt::format("enemy {} (\"{}\"): {}", i, enemy.enemyName, r.error()));
    config.enemyList.push_back(std::move(enemy));
  }
  return config;
}

EnemyCommonConfig ConfigLoader::LoadEnemyCommonConfig(const std::string& path) {
  const Json document = LoadRequiredObject(path);
  // Here the whole document is one record, so the rejection message needs no index.
  RecordReader r(document);
  EnemyCommonConfig read;
  read.waveUpAtk = r.Float("waveUpAtk");
  read.waveUpHP = r.Float("waveUpHP");
  read.waveCountForUpCoin = r.Int("waveCountForUpCoin");
  read.waveUpCoin = r.Int("waveUpCoin");
  if (r.ok() && read.waveCountForUpCoin < 1)
    r.Fail(fmt::format("\"waveCountForUpCoin\" is {}; it must be at least 1 (it divides the wave number)",
                       read.waveCountForUpCoin));
  if (!r.ok()) Reject(path, r.error());
  return read;
}

TurretConfig ConfigLoader::LoadTurretConfig(const std::string& path) {
  TurretConfig config;
  const Json document = LoadRequiredObject(path);
  // The entries of kLinesRead are matched by position: ATK, HP, COIN, SATELLITE. A change in that
  // order has to be made in both places.
  config.ATK = ReadLines(document, "ATK", kLinesRead[0], path);
  config.HP = ReadLines(document, "HP", kLinesRead[1], path);
  config.COIN = ReadLines(document, "COIN", kLinesRead[2], path);
  config.SATELLITE = ReadLines(document, "SATELLITE", kLinesRead[3], path);
  return config;
}

// Takes the loaded turret lines to check tier names against them. The group names differ between
// the two files: DEFENSE tiers list HP lines, RESOURCE tiers COIN lines and ALLIES tiers SATELLITE
// lines.
TurretLockConfig ConfigLoader::LoadTurretLockConfig(const TurretConfig& lines, const std::string& path) {
  TurretLockConfig config;
  const Json document = LoadRequiredObject(path);
  config.ATK = ReadTiers(document, "ATK", lines.ATK, "ATK", path);
  config.DEFENSE = ReadTiers(document, "DEFENSE", lines.HP, "HP", path);
  config.RESOURCE = ReadTiers(document, "RESOURCE", lines.COIN, "COIN", path);
  config.ALLIES = ReadTiers(document, "ALLIES", lines.SATELLITE, "SATELLITE", path);
  return config;
}

// The spawn points are read before the worlds because each turn is checked against the presence of
// boss points. An empty "bossEnemyGenPosList" counts the same as an absent one, so either way a
// boss in any turn stops the game.
WorldsConfig ConfigLoader::LoadWorlds(const EnemyConfig& enemies, const std::string& path) {
  WorldsConfig config;
  const Json document = LoadRequiredObject(path);
  config.enemyGenPosList = ReadPoints(document, "enemyGenPosList", path);
  // Worlds without bosses need no boss point: an absent list is an empty one.
  if (document.contains("bossEnemyGenPosList"))
    config.bossEnemyGenPosList = ReadPoints(document, "bossEnemyGenPosList", path);
  // Every enemy is created at one of these points: without any, no wave could be played.
  if (config.enemyGenPosList.empty()) Reject(path, "\"enemyGenPosList\" has no spawn point");
  const Json& worlds = RequiredArray(document, "worlds", path);
  if (worlds.empty()) Reject(path, "\"worlds\" has no world");
  for (size_t i = 0; i < worlds.size(); ++i)
    config.levelData.push_back(ReadWorld(worlds[i], enemies, !config.bossEnemyGenPosList.empty(), i, path));
  return config;
}

// A missing or unreadable file returns the lists as they were created, and a world without its
// array gets an empty list.
EnemiesInfoByWorld ConfigLoader::LoadEnemiesInfo(const std::string& path) {
  EnemiesInfoByWorld lists;
  std::optional<Json> document = LoadOptionalDocument(path);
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
  // The world config is only a carrier: its three lists are moved into the manager, which leaves
  // the local object with nothing to be used afterwards.
  WorldsConfig worlds = LoadWorlds(manager.enemyConfig);
  manager.levelData = std::move(worlds.levelData);
  manager.enemyGenPosList = std::move(worlds.enemyGenPosList);
  manager.bossEnemyGenPosList = std::move(worlds.bossEnemyGenPosList);
}

nlohmann::ordered_json ConfigLoader::LoadRequiredObject(const std::string& path) {
  const std::string text = engine::Resources::LoadRequiredText(path, ".json");
  Json document;
  // This parse lets exceptions through, unlike the one for optional files, because the exception
  // text carries the line and column that go into the rejection message.
  try {
    document = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
    std::string what = e.what();
    // The tag is cut only if the text starts with it and its closing "] " is found; otherwise the
    // message stays whole. The 2 covers the bracket and the space.
    if (size_t tag = what.find("] "); what.starts_with("[json.exception") && tag != std::string::npos)
      what.erase(0, tag + 2);
    Reject(path, "not valid JSON: " + what);
  }
  // Text such as [] or 5 is valid JSON too, so the top level is checked here and callers can look
  // up keys at once.
  if (!document.is_object()) Reject(path, "not a JSON object");
  return document;
}

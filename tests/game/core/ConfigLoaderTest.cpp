/*
 * Tests the loading of JSON configuration in two halves. The first fixture writes small files into
 * a temporary resource folder and checks what each load returns, throws as engine::StartupError or
 * leaves in engine::Log. The second loads the shipped assets once for its whole suite and checks
 * the content itself: line positions, tier gates, wave shapes and introductions. Some loads depend
 * on others: worlds are resolved against the enemy kinds and tiers against the upgrade lines, so
 * those come first. Both fixtures replace the process-wide resource root and silence the log's
 * echo, and must put both back.
 */
#include "game/core/ConfigLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/StartupError.h"
#include "engine/scene/Scene.h"
#include "game/core/ConfigManager.h"

namespace {

namespace fs = std::filesystem;

// Configuration files written into a temporary resource folder.
class ConfigLoaderTest : public ::testing::Test {
 protected:
  // GoogleTest runs this before each test, so a test starts with an empty Configs folder and a
  // cleared log. The old root has to be saved before SetRoot replaces it.
  void SetUp() override {
    previousRoot = engine::Resources::Root();
    // mkdtemp overwrites the six X characters in place, so it needs this writable string rather
    // than a temporary or a literal.
    std::string pattern = (fs::temp_directory_path() / "rw-configs-XXXXXX").string();
    root = mkdtemp(pattern.data());
    fs::create_directories(root / "Configs");
    engine::Resources::SetRoot(root.string());
    engine::Log::SetEchoToStderr(false);
    engine::Log::ClearRecent();
  }
  // The root is put back before the folder is deleted, so Resources never points at a removed
  // folder. The echo is simply switched on, since its earlier state is not saved.
  void TearDown() override {
    engine::Resources::SetRoot(previousRoot);
    engine::Log::SetEchoToStderr(true);
    fs::remove_all(root);
  }

  // The stream is a temporary, so the file is flushed and closed when the statement ends and a
  // load on the next line sees all of it. Writing the same name again truncates the file, which
  // lets one test replace a configuration halfway.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root / "Configs" / (name + ".json"), std::ios::binary) << text;
  }
  // Finds a fragment anywhere in the recent log, so a message from an earlier load in the same
  // test matches too.
  static bool Logged(const std::string& text) { return engine::Log::Recent().find(text) != std::string::npos; }

  // Two kinds: 0 a melee grunt, 1 a boss.
  static EnemyConfig TwoKinds() {
    // The display names matter because error messages quote them, and the template names because
    // LoadWorlds turns the ids of a turn into them.
    EnemyConfig config;
    config.enemyList.resize(2);
    config.enemyList[0].enemyName = "Grunt";
    config.enemyList[0].templateName = "Prefabs/Enemies/Enemy_0";
    config.enemyList[1].enemyName = "Big One";
    config.enemyList[1].templateName = "Prefabs/Enemies/Enemy_1";
    config.enemyList[1].isBoss = true;
    return config;
  }

  // Upgrade lines named <ARRAY>_<position>, as many as the battle reads (one more coin line).
  static std::string TurretJson() {
    // The document starts as null: indexing by name makes it an object, and the first push_back on
    // a new entry makes that entry an array.
    nlohmann::json document;
    const char* arrays[] = {"ATK", "HP", "COIN", "SATELLITE"};
    for (size_t a = 0; a < 4; ++a) {
      // Index 2 is COIN, which gets one line more than kLinesRead[2] so that a test can check that
      // surplus lines survive loading.
      const size_t count = ConfigLoader::kLinesRead[a] + (a == 2 ? 1 : 0);
      // The position goes into the name, as in ATK_3, so a test can tell whether order was kept.
      // The numbers are the same in each line and all lie within what the loader accepts, so a
      // test can spoil just one of them.
      for (size_t i = 0; i < count; ++i)
        document[arrays[a]].push_back({{"nameID", std::string(arrays[a]) + "_" + std::to_string(i)},
                                       {"startValue", 35}, {"levelUpBase", 0.5}, {"levelUpMulti", 0.5},
                                       {"maxValue", 70}, {"lvlupStartCoin", 10}, {"lvlupBaseCoinPrice", 5},
                                       {"lvlupMultiCoinPrice", 2}, {"lvlupStartGold", 20},
                                       {"lvlupBaseGoldPrice", 10}, {"lvlupMultiGoldPrice", 4}});
    }
    return document.dump();
  }

  // The units are pasted in as raw JSON text, so a caller can pass entries of the wrong type, such
  // as ["Grunt"]. The turn has no "Name", which makes the loader number it.
  static std::string TurnJson(const std::string& units) {
    return R"({"listUnit": )" + units + R"(, "minInterval": 0.5, "maxInterval": 1, "turnStartDelay": 2})";
  }

  fs::path root;
  std::string previousRoot;
};

// Each case puts one bad turn behind a good one. The messages count waves and turns from 1, so the
// second turn, which has no name of its own, is reported as turn 2 ("Turn 2").
TEST_F(ConfigLoaderTest, TurnsTheBattleCannotSpawnStopTheGame) {
  struct Case {
    const char* what;
    std::string bossPoints;
    std::string badTurn;
    std::string message;
  };
  // TwoKinds gives ids 0 and 1, so 2 is the first id past the end and -1 the first below it. Only
  // the boss case leaves the boss points empty; its kind 1 is a boss, so the turn has nowhere to
  // place it.
  const Case cases[] = {
      {"id past the list", "[[0, 5]]", TurnJson("[0, 2]"),
       R"(Configs/Worlds.json: world 1 wave 1 turn 2 ("Turn 2"): enemy id 2 is not a kind of Configs/Enemies (0..1))"},
      {"negative id", "[[0, 5]]", TurnJson("[-1]"), "enemy id -1 is not a kind"},
      {"id that is not a number", "[[0, 5]]", TurnJson(R"(["Grunt"])"), "an entry of \"listUnit\" is not an enemy id"},
      {"boss without boss points", "[]", TurnJson("[1]"),
       R"(world 1 wave 1 turn 2 ("Turn 2"): boss kind 1 ("Big One") needs a point in "bossEnemyGenPosList")"},
      {"missing interval", "[[0, 5]]", R"({"listUnit": [0], "maxInterval": 1, "turnStartDelay": 2})",
       "missing field \"minInterval\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first turn holds two grunts, which need no boss point, so it is valid in each case and
    // the error can come only from the second turn.
    Write("Worlds", R"({"enemyGenPosList": [[1, 2]], "bossEnemyGenPosList": )" + c.bossPoints +
                        R"(, "worlds": [{"worldID": 1, "worldStartDelay": 3, "startCoin": 40,
                          "listEnemyWave": [{"Name": "W", "listEnemyTurn": [)" +
                        TurnJson("[0, 0]") + ", " + c.badTurn + "]}]}]}");
    // ThrowsMessage needs something to call, hence the lambda. It checks the exception type as
    // well as the text, and a fragment of the text is enough.
    EXPECT_THAT([] { ConfigLoader::LoadWorlds(TwoKinds()); },
                ::testing::ThrowsMessage<engine::StartupError>(::testing::HasSubstr(c.message)));
  }
}

TEST_F(ConfigLoaderTest, ReadsAWorldWithItsTurnsAndSpawnPoints) {
  // The gaps in this file are deliberate: a point with two numbers, a wave and two turns without a
  // name, and a turn without units are all valid input.
  Write("Worlds", R"({
    "enemyGenPosList": [[1, 2], [3, 4, 5]],
    "bossEnemyGenPosList": [[0, 8.5]],
    "worlds": [
      {"worldID": 7, "worldStartDelay": 3, "startCoin": 40, "listEnemyWave": [
        {"Name": "Opening", "listEnemyTurn": [
          {"Name": "First", "listUnit": [1, 0, 1], "minInterval": 0.5, "maxInterval": 1.5, "turnStartDelay": 2},
          {"listUnit": [], "minInterval": 0.5, "maxInterval": 1.5, "turnStartDelay": 2}]},
        {"listEnemyTurn": [)" + TurnJson("[0]") + R"(]}]}
    ]})");
  WorldsConfig worlds = ConfigLoader::LoadWorlds(TwoKinds());

  // A missing third number reads as z = 0, so [1, 2] becomes (1, 2, 0), while [3, 4, 5] keeps its
  // z.
  EXPECT_EQ(worlds.enemyGenPosList, (std::vector<engine::Vector3>{{1, 2, 0}, {3, 4, 5}}));
  EXPECT_EQ(worlds.bossEnemyGenPosList, (std::vector<engine::Vector3>{{0, 8.5f, 0}}));
  ASSERT_EQ(worlds.levelData.size(), 1u);
  const EnemyInWorld& world = worlds.levelData[0];
  // The ID comes from the file and not from the position: this is the first world in the list, yet
  // it stays 7.
  EXPECT_EQ(world.worldID, 7);
  EXPECT_EQ(world.worldStartDelay, 3);
  EXPECT_EQ(world.startCoin, 40);
  ASSERT_EQ(world.listEnemyWave.size(), 2u);
  EXPECT_EQ(world.listEnemyWave[0].Name, "Opening");
  // An unnamed wave is named after its position counted from 1, so index 1 gives "Wave 2".
  EXPECT_EQ(world.listEnemyWave[1].Name, "Wave 2");

  const Turn& first = world.listEnemyWave[0].listEnemyTurn[0];
  EXPECT_EQ(first.Name, "First");
  // The ids 1, 0, 1 become the template names of those kinds, with order and duplicates kept,
  // because the list is a sequence of spawns and not a set.
  EXPECT_EQ(first.listUnit, (std::vector<std::string>{"Prefabs/Enemies/Enemy_1", "Prefabs/Enemies/Enemy_0",
                                                      "Prefabs/Enemies/Enemy_1"}));
  // Runs parallel to listUnit: the entry at one index of both lists describes the same unit.
  EXPECT_EQ(first.listUnitKind, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(first.listUnitRow, (std::vector<std::string>{"1", "2"}));
  EXPECT_FLOAT_EQ(first.minInterval, 0.5f);
  EXPECT_FLOAT_EQ(first.maxInterval, 1.5f);
  EXPECT_FLOAT_EQ(first.turnStartDelay, 2);
  // The empty turn still takes a position, so its default name is "Turn 2". Dropping it would
  // shift the numbers of later turns.
  const Turn& empty = world.listEnemyWave[0].listEnemyTurn[1];
  EXPECT_TRUE(empty.listUnit.empty()) << "an empty turn spawns nothing but is kept";
  EXPECT_EQ(empty.Name, "Turn 2");
  // SetUp cleared the log, so this proves that defaults and the empty turn are accepted without a
  // message.
  EXPECT_EQ(engine::Log::Recent(), "");

  // Worlds without bosses need no boss points.
  Write("Worlds", R"({"enemyGenPosList": [[1, 2]], "worlds": [{"worldID": 1, "worldStartDelay": 0, "startCoin": 0,
    "listEnemyWave": [{"listEnemyTurn": [)" + TurnJson("[0]") + "]}]}]}");
  // The second Write replaced the file. It has no "bossEnemyGenPosList" at all, which reads as an
  // empty list because its only unit is the grunt; with a boss the same gap is an error.
  EXPECT_TRUE(ConfigLoader::LoadWorlds(TwoKinds()).bossEnemyGenPosList.empty());
}

TEST_F(ConfigLoaderTest, TheComponentStopsTheGameOverAMissingFileAndTheIntroductionsAreOptional) {
  // Nothing in the folder's Configs: the first file the battle needs is named.
  engine::Scene scene;
  // Adding the component must not throw, as this line is outside the expectation; the load that
  // fails runs in Begin.
  scene.CreateObject("ConfigManager")->AddComponent<ConfigManager>();
  EXPECT_THAT([&] { scene.Begin(); },
              ::testing::ThrowsMessage<engine::StartupError>(
                  ::testing::StrEq((root / "Configs" / "Enemies.json").string() + ": missing")));

  // The enemy introductions are a help: without them the game goes on, logged.
  EnemiesInfoByWorld info = ConfigLoader::LoadEnemiesInfo();
  // The result keeps a slot for each world and leaves the lists empty, so a caller can index by
  // world even when nothing was loaded.
  EXPECT_TRUE(std::all_of(info.begin(), info.end(), [](const auto& list) { return list.empty(); }));
  EXPECT_TRUE(Logged("Configs/EnemyInfo: missing"));
  Write("EnemyInfo", R"({"world_1_EnemyInfoData": [ {"enemyName": )");
  // The text written above breaks off in the middle of an entry. A file that cannot be parsed is
  // treated like a missing one: empty lists and a different log message.
  EXPECT_TRUE(ConfigLoader::LoadEnemiesInfo()[0].empty());
  EXPECT_TRUE(Logged("Configs/EnemyInfo: not valid JSON"));
}

// Zero is the first step refused, and a negative one is refused too. A wrong type and a missing
// field are also errors that stop the game, with no default in their place.
TEST_F(ConfigLoaderTest, EnemyGrowthNeedsAPositiveCoinStep) {
  struct Case {
    std::string json;
    const char* message;  // null: loads
  };
  const Case cases[] = {
      {R"({"waveUpAtk": 0.1, "waveUpHP": 0.2, "waveCountForUpCoin": 5, "waveUpCoin": 2})", nullptr},
      {R"({"waveUpAtk": 0.1, "waveUpHP": 0.2, "waveCountForUpCoin": 0, "waveUpCoin": 2})",
       R"(Configs/EnemyCommon.json: "waveCountForUpCoin" is 0; it must be at least 1 (it divides the wave number))"},
      {R"({"waveUpAtk": 0.1, "waveUpHP": 0.2, "waveCountForUpCoin": -3, "waveUpCoin": 2})",
       R"("waveCountForUpCoin" is -3)"},
      {R"({"waveUpAtk": 0.1, "waveUpHP": "fast", "waveCountForUpCoin": 5, "waveUpCoin": 2})",
       R"(Configs/EnemyCommon.json: "waveUpHP" must be a number)"},
      {R"({"waveUpAtk": 0.1, "waveUpHP": 0.2, "waveUpCoin": 2})", R"(missing field "waveCountForUpCoin")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Write("EnemyCommon", c.json);
    // The null message marks the one case that must load, and it must be tested before use because
    // HasSubstr cannot take a null string.
    if (c.message) {
      EXPECT_THAT([] { ConfigLoader::LoadEnemyCommonConfig(); },
                  ::testing::ThrowsMessage<engine::StartupError>(::testing::HasSubstr(c.message)));
    } else {
      EnemyCommonConfig common = ConfigLoader::LoadEnemyCommonConfig();
      EXPECT_EQ(common.waveCountForUpCoin, 5);
      // 0.2 has no exact binary form, so the comparison allows for rounding; the whole numbers
      // around it are compared exactly.
      EXPECT_FLOAT_EQ(common.waveUpHP, 0.2f);
      EXPECT_EQ(common.waveUpCoin, 2);
    }
  }
}

// A huge satellite count once made the first battle build fireballs for ever.
TEST_F(ConfigLoaderTest, UpgradeLinesWithAbsurdNumbersStopTheGameNamingTheField) {
  // array and field pick the one number to overwrite, in the first line of that array, and value
  // is JSON so that it can hold an integer or a double.
  struct Case {
    const char* array;
    const char* field;
    nlohmann::json value;
    std::string message;
  };
  // The limits depend on the field. A count may start at 0 but needs a maximum of at least 1, both
  // up to 100; other values may go as far as 1e15 either way, which 1e300 exceeds; prices may not
  // go below 0.
  const Case cases[] = {
      {"SATELLITE", "startValue", 1000, R"(SATELLITE line 0 ("FIREBALL_COUNT"): "startValue" is 1000, outside 0..100 for a count)"},
      {"SATELLITE", "maxValue", 0, R"(("FIREBALL_COUNT"): "maxValue" is 0, outside 1..100 for a count)"},
      {"ATK", "levelUpBase", 1e300, R"(ATK line 0 ("ATK_0"): "levelUpBase" is 1e+300, outside -1e+15..1e+15)"},
      {"HP", "lvlupStartGold", -5, R"(HP line 0 ("HP_0"): "lvlupStartGold" is -5; a price is never negative)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Each case starts again from a valid document, so the changed field is the only possible
    // cause of the error.
    nlohmann::json document = nlohmann::json::parse(TurretJson());
    // The satellite cases expect this name in the message along with the limits for a count. The
    // array is wrapped in std::string because == on two char pointers would compare addresses.
    if (std::string(c.array) == "SATELLITE") document["SATELLITE"][0]["nameID"] = "FIREBALL_COUNT";
    document[c.array][0][c.field] = c.value;
    Write("Turret", document.dump());
    // Both fragments must appear, so a message that names the line but not the file fails as well.
    EXPECT_THAT([] { ConfigLoader::LoadTurretConfig(); },
                ::testing::ThrowsMessage<engine::StartupError>(
                    ::testing::AllOf(::testing::HasSubstr("Turret.json"), ::testing::HasSubstr(c.message))));
  }
}

TEST_F(ConfigLoaderTest, ReadsEnemyKindsUpgradeLinesAndTiers) {
  // The two kinds use both accepted forms of atkType, a name and a number, where 1 reads as RANGE.
  // The first has no templateName and gets one built from its position 0.
  Write("Enemies", R"({"enemyList": [
    {"enemyName": "A", "atkType": "MELEE", "atk": 1, "hp": 10, "moveSpeed": 5, "atkSpeed": 1, "atkRange": 0,
     "baseKillCoin": 2, "killGold": 1, "killGoldRate": 0.5, "isBoss": false},
    {"enemyName": "C", "atkType": 1, "atk": 1, "hp": 10, "moveSpeed": 5, "atkSpeed": 1, "atkRange": 20,
     "baseKillCoin": 2, "killGold": 1, "killGoldRate": 0.5, "isBoss": true, "templateName": "Prefabs/Enemies/Big"}]})");
  EnemyConfig enemies = ConfigLoader::LoadEnemyConfig();
  ASSERT_EQ(enemies.enemyList.size(), 2u);
  EXPECT_EQ(enemies.enemyList[0].templateName, "Prefabs/Enemies/Enemy_0") << "the default template name";
  // The JSON has no such field; it must still come out as 1 for a kind whose atkSpeed is 1.
  EXPECT_FLOAT_EQ(enemies.enemyList[0].attackInterval, 1.0f);
  EXPECT_EQ(enemies.enemyList[1].atkType, Enemy::AttackType::RANGE);
  EXPECT_TRUE(enemies.enemyList[1].isBoss);
  EXPECT_EQ(enemies.enemyList[1].templateName, "Prefabs/Enemies/Big");

  Write("Turret", TurretJson());
  TurretConfig turret = ConfigLoader::LoadTurretConfig();
  // These size checks are assertions so that a short array ends the test before the lines below
  // index into it.
  ASSERT_EQ(turret.ATK.size(), ConfigLoader::kLinesRead[0]);
  ASSERT_EQ(turret.HP.size(), ConfigLoader::kLinesRead[1]);
  ASSERT_EQ(turret.COIN.size(), ConfigLoader::kLinesRead[2] + 1) << "lines past the ones read are kept";
  ASSERT_EQ(turret.SATELLITE.size(), ConfigLoader::kLinesRead[3]);
  EXPECT_EQ(turret.ATK[3].nameID, "ATK_3");
  EXPECT_DOUBLE_EQ(turret.ATK[3].levelUpMulti, 0.5);
  EXPECT_EQ(turret.ATK[3].lvlupMultiGoldPrice, 4);
  EXPECT_DOUBLE_EQ(turret.HP[2].maxValue, 70);

  // The tabs do not share the names of the arrays they draw on: DEFENSE lists HP lines, RESOURCE
  // lists COIN lines and ALLIES lists SATELLITE lines.
  Write("TurretLock", R"({
    "ATK": [{"attSet": ["ATK_0", "ATK_1"], "unlockPrice": 0}, {"attSet": ["ATK_2"], "unlockPrice": 200}],
    "DEFENSE": [{"attSet": ["HP_0"], "unlockPrice": 0}],
    "RESOURCE": [{"attSet": ["COIN_2"], "unlockPrice": 0}],
    "ALLIES": [{"attSet": ["SATELLITE_0"], "unlockPrice": 50}]})");
  // Takes the loaded upgrade lines because each tier name is checked against them, so the turret
  // configuration has to be loaded first.
  TurretLockConfig tiers = ConfigLoader::LoadTurretLockConfig(turret);
  ASSERT_EQ(tiers.ATK.size(), 2u);
  EXPECT_EQ(tiers.ATK[0].attSet, (std::vector<std::string>{"ATK_0", "ATK_1"}));
  EXPECT_EQ(tiers.ATK[1].unlockPrice, 200);
  EXPECT_EQ(tiers.ALLIES[0].attSet, (std::vector<std::string>{"SATELLITE_0"}));

  // Tier names are looked up in the tab's own array.
  Write("TurretLock", R"({"ATK": [{"attSet": ["ATK_0"], "unlockPrice": 0}],
    "DEFENSE": [{"attSet": ["ATK_0"], "unlockPrice": 0}],
    "RESOURCE": [{"attSet": ["COIN_2"], "unlockPrice": 0}], "ALLIES": [{"attSet": ["SATELLITE_0"], "unlockPrice": 0}]})");
  // "ATK_0" exists, but as an ATK line, so a search across all arrays would wrongly accept it.
  // Unlike waves and turns, tiers are counted from 0 in messages.
  EXPECT_THAT([&] { ConfigLoader::LoadTurretLockConfig(turret); },
              ::testing::ThrowsMessage<engine::StartupError>(::testing::HasSubstr(
                  R"(Configs/TurretLock.json: DEFENSE tier 0: no HP line of Configs/Turret is named "ATK_0")")));
}

TEST_F(ConfigLoaderTest, IntroductionsWithAMissingFieldAreSkipped) {
  // "Ghost" lacks "waveToShow", the world 2 array is absent and the world 3 array is empty: three
  // gaps that are handled differently.
  Write("EnemyInfo", R"({
    "world_1_EnemyInfoData": [
      {"enemyName": "Grunt", "enemyDescription": "Walks.", "waveToShow": 0,
       "enemyLargeIcon": "Sprites/Enemies/Grunt", "enemyButtonIcon": "Sprites/Enemies/GruntButton"},
      {"enemyName": "Ghost", "enemyDescription": "Hides.", "enemyLargeIcon": "a", "enemyButtonIcon": "b"},
      {"enemyName": "Flyer", "enemyDescription": "Flies.", "waveToShow": 4,
       "enemyLargeIcon": "Sprites/Enemies/Flyer", "enemyButtonIcon": "Sprites/Enemies/Flyer"}],
    "world_3_EnemyInfoData": []})");
  EnemiesInfoByWorld info = ConfigLoader::LoadEnemiesInfo();
  // One bad entry costs only itself. "Flyer" moves up from position 2 in the file to index 1 in
  // the list.
  ASSERT_EQ(info[0].size(), 2u);
  EXPECT_EQ(info[0][1].enemyName, "Flyer");
  EXPECT_EQ(info[0][1].waveToShow, 4);
  EXPECT_EQ(info[0][0].enemyButtonIcon, "Sprites/Enemies/GruntButton");
  // The log gives the position in the file, 1, which is not an index into the loaded list. World
  // 2's missing array is logged too, but world 3's empty one is not.
  EXPECT_TRUE(Logged(R"(Configs/EnemyInfo: world_1_EnemyInfoData entry 1 ("Ghost") rejected: missing field "waveToShow")"));
  EXPECT_TRUE(Logged("Configs/EnemyInfo: no array \"world_2_EnemyInfoData\""));
  EXPECT_FALSE(Logged("world_3_EnemyInfoData")) << "an empty list is a valid list";
}

// The content that ships with the game.
class ShippedConfigTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the tests share what is loaded here and must
  // only read it. The log is cleared before the loads and copied after them, so the copy holds
  // just their messages, whatever is logged later. The root stays on the shipped assets until
  // TearDownTestSuite.
  static void SetUpTestSuite() {
    previousRoot = new std::string(engine::Resources::Root());
    engine::Resources::SetRoot(RINGWARDEN_SOURCE_ASSETS);
    engine::Log::SetEchoToStderr(false);
    engine::Log::ClearRecent();
    // Created directly and not through a scene, so LoadAll is called by hand to fill it.
    manager = new ConfigManager();
    ConfigLoader::LoadAll(*manager);
    info = new EnemiesInfoByWorld(ConfigLoader::LoadEnemiesInfo());
    log = new std::string(engine::Log::Recent());
    engine::Log::SetEchoToStderr(true);
  }
  static void TearDownTestSuite() {
    engine::Resources::SetRoot(*previousRoot);
    delete manager;
    delete info;
    delete log;
    delete previousRoot;
  }

  // Gives the first tier that lists the name, or -1 if none does. The -1 makes a check such as "at
  // least tier 4" fail for a line that is not offered at all.
  static int TierOf(const std::vector<ItemLock>& tiers, const std::string& name) {
    for (size_t t = 0; t < tiers.size(); ++t)
      if (std::count(tiers[t].attSet.begin(), tiers[t].attSet.end(), name)) return static_cast<int>(t);
    return -1;
  }

  // The suite owns these four objects through raw pointers: SetUpTestSuite creates them and
  // TearDownTestSuite deletes them.
  static inline ConfigManager* manager = nullptr;
  static inline EnemiesInfoByWorld* info = nullptr;
  static inline std::string* log = nullptr;
  static inline std::string* previousRoot = nullptr;
};

// Loader messages name their file as "Configs/...", so that fragment anywhere in the copied log
// counts as a complaint.
TEST_F(ShippedConfigTest, LoadsWithoutAnyRejection) {
  EXPECT_EQ(log->find("Configs/"), std::string::npos) << *log;
}

TEST_F(ShippedConfigTest, HasEveryUpgradeLineTheBattleReadsAtItsPosition) {
  const TurretConfig& t = manager->turretConfig;
  // Assertions, because the checks below index into these arrays. COIN needs only a minimum, since
  // index 5 is the highest one read by position here.
  ASSERT_EQ(t.ATK.size(), 21u);
  ASSERT_EQ(t.HP.size(), 9u);
  ASSERT_GE(t.COIN.size(), 6u);
  ASSERT_EQ(t.SATELLITE.size(), 9u);
  // Maps a position to the name expected there. Positions 6, 11 and 14 are left out, so their
  // names are not checked here.
  const std::map<int, std::string> attack = {
      {0, "ATK"}, {1, "ATK_RANGE"}, {2, "ATK_SPEED"}, {3, "DOUBLE_SHOT_CHANCE"}, {4, "DOUBLE_SHOT_PER"},
      {5, "MULTI_SHOT_CHANCE"}, {7, "CRIT_CHANCE"}, {8, "CRIT_PER"}, {9, "BOUNCE_CHANCE"}, {10, "BOUNCE_PER"},
      {12, "RANGER_BONUS"}, {13, "STUN_CHANCE"}, {15, "SLOW_CHANCE"}, {16, "SLOW_PER"},
      {17, "KNOCK_BACK_CHANCE"}, {18, "DEAD_HIT_CHANCE"}, {19, "DEAD_EXPLODE_CHANCE"},
      {20, "DEAD_EXPLODE_DAMAGE"}};
  for (const auto& [i, name] : attack) EXPECT_EQ(t.ATK[static_cast<size_t>(i)].nameID, name) << "attack " << i;
  const std::map<int, std::string> health = {{0, "HP"}, {1, "REGEN"}, {2, "DAMAGE_RESISTANCE"}, {3, "DODGE"},
                                             {4, "DAMAGE_RETURN_CHANCE"}, {5, "DAMAGE_RETURN_PER"},
                                             {6, "LIFE_LEAK"}, {8, "SHIELD_CD"}};
  for (const auto& [i, name] : health) EXPECT_EQ(t.HP[static_cast<size_t>(i)].nameID, name) << "health " << i;
  EXPECT_EQ(t.COIN[5].nameID, "DISCOUNT");
  EXPECT_EQ(t.SATELLITE[5].nameID, "BOOM_RANGE");
  EXPECT_EQ(t.SATELLITE[7].nameID, "MISSILE_DAMAGE");
  EXPECT_EQ(t.SATELLITE[8].nameID, "MISSILE_CD");

  // Each nameID is a store key of its own.
  std::set<std::string> names;
  // One set serves all four arrays, so a name used in both ATK and HP fails as surely as one
  // repeated within an array; insert reports false for a duplicate.
  for (const auto* list : {&t.ATK, &t.HP, &t.COIN, &t.SATELLITE})
    for (const UpgradeItemData& line : *list) EXPECT_TRUE(names.insert(line.nameID).second) << line.nameID;

  // A shield line that starts above 0 would give every new turret a shield; the cooldown lines must
  // start where their cooldown formula is still positive.
  EXPECT_EQ(t.HP[7].startValue, 0);
  EXPECT_GT(t.HP[8].maxValue, 0);
  // Keeps 2 * startValue - maxValue above zero. With a start of 30 a maximum of 59 passes and 60
  // fails.
  EXPECT_LT(t.HP[8].maxValue, 2 * t.HP[8].startValue);
  EXPECT_LT(t.SATELLITE[8].maxValue, 2 * t.SATELLITE[8].startValue);
}

TEST_F(ShippedConfigTest, FactoryTiersListOnlyLinesThatDoSomethingOnceUnlocked) {
  const TurretConfig& t = manager->turretConfig;
  const TurretLockConfig& lock = manager->turretLockConfig;
  // Pairs each tab's tiers with the array its names must come from. The order matters, since the
  // last loop picks attack and defense as tabs[0] and tabs[1].
  const std::pair<const std::vector<ItemLock>*, const std::vector<UpgradeItemData>*> tabs[] = {
      {&lock.ATK, &t.ATK}, {&lock.DEFENSE, &t.HP}, {&lock.RESOURCE, &t.COIN}, {&lock.ALLIES, &t.SATELLITE}};
  for (const auto& [tiers, lines] : tabs) {
    ASSERT_GE(tiers->size(), 2u);
    EXPECT_EQ((*tiers)[0].unlockPrice, 0) << "tier 0 is free";
    // Prices must rise strictly; as tier 0 costs 0, each later tier has a price above zero.
    for (size_t i = 1; i < tiers->size(); ++i) EXPECT_GT((*tiers)[i].unlockPrice, (*tiers)[i - 1].unlockPrice);
    for (const ItemLock& tier : *tiers)
      for (const std::string& name : tier.attSet)
        EXPECT_TRUE(std::any_of(lines->begin(), lines->end(), [&](const auto& l) { return l.nameID == name; }))
            << name;
  }
  // Abilities that need a number of attack tiers bought are not offered before that.
  const std::map<std::string, int> attackGates = {
      {"SLOW_CHANCE", 2},        {"DOUBLE_SHOT_CHANCE", 4},  {"DOUBLE_SHOT_PER", 4},
      {"BOUNCE_CHANCE", 4},      {"BOUNCE_PER", 4},          {"BOUNCE_COUNT", 4},
      {"DEAD_HIT_CHANCE", 9},    {"DEAD_EXPLODE_CHANCE", 10}, {"DEAD_EXPLODE_DAMAGE", 10}};
  // A tier's index equals the number of tiers bought before it, so an ability that needs four must
  // sit in tier 4 or later.
  for (const auto& [name, gate] : attackGates) EXPECT_GE(TierOf(lock.ATK, name), gate) << name;
  for (const char* name : {"MISSILE_COUNT", "MISSILE_DAMAGE", "MISSILE_CD"})
    EXPECT_GE(TierOf(lock.ALLIES, name), 3) << name;
  // Every attack, health and satellite line is offered somewhere; coin lines 0 and 1 feed no rule.
  for (const UpgradeItemData& line : t.ATK) EXPECT_GE(TierOf(lock.ATK, line.nameID), 0) << line.nameID;
  for (const UpgradeItemData& line : t.HP) EXPECT_GE(TierOf(lock.DEFENSE, line.nameID), 0) << line.nameID;
  for (const UpgradeItemData& line : t.SATELLITE) EXPECT_GE(TierOf(lock.ALLIES, line.nameID), 0) << line.nameID;
  EXPECT_EQ(TierOf(lock.RESOURCE, t.COIN[0].nameID), -1);
  EXPECT_EQ(TierOf(lock.RESOURCE, t.COIN[1].nameID), -1);
  for (size_t i = 2; i < t.COIN.size(); ++i) EXPECT_GE(TierOf(lock.RESOURCE, t.COIN[i].nameID), 0);
  // A line in a locked tier is still read by the battle: its chance must start at nothing.
  for (const auto& [tiers, lines] : {tabs[0], tabs[1]})
    for (size_t tier = 1; tier < tiers->size(); ++tier)
      for (const std::string& name : (*tiers)[tier].attSet)
        for (const UpgradeItemData& line : *lines)
          if (line.nameID == name && name.find("_CHANCE") != std::string::npos) {
            // Only tiers from 1 up are looked at, so a chance in the free tier may start above
            // zero.
            EXPECT_EQ(line.startValue, 0) << name;
          }
  // Checked by position because the name "DODGE" has no "_CHANCE" in it, so the loop above passes
  // over it.
  EXPECT_EQ(t.HP[3].startValue, 0) << "dodge";
}

TEST_F(ShippedConfigTest, EnemyKindsMixMeleeRangedAndBossesWithinTheTurretsReach) {
  const std::vector<Enemy>& kinds = manager->enemyConfig.enemyList;
  ASSERT_FALSE(kinds.empty());
  int bosses = 0, melee = 0, ranged = 0;
  std::set<std::string> templates;
  for (size_t i = 0; i < kinds.size(); ++i) {
    const Enemy& e = kinds[i];
    bosses += e.isBoss;
    (e.atkType == Enemy::AttackType::RANGE ? ranged : melee) += 1;
    // Shipped kinds must use the default name for their position, so reordering the list without
    // renaming the templates fails here.
    EXPECT_EQ(e.templateName, Enemy::TemplateNameFor(static_cast<int>(i)));
    EXPECT_TRUE(templates.insert(e.templateName).second);
    EXPECT_GT(e.hp, 0) << e.enemyName;
    EXPECT_GT(e.atkSpeed, 0) << e.enemyName;
    EXPECT_GE(e.killGoldRate, 0);
    EXPECT_LE(e.killGoldRate, 1);
    if (e.atkType == Enemy::AttackType::RANGE) {
      // ATK[1] is the ATK_RANGE line, and its startValue is the reach before any upgrade. An equal
      // range fails as well.
      EXPECT_LT(e.atkRange, manager->turretConfig.ATK[1].startValue) << e.enemyName << " would outrange the turret";
    }
  }
  // Bosses are also counted as melee or ranged, so the three counts overlap.
  EXPECT_GE(bosses, 3);
  EXPECT_GT(melee, 0);
  EXPECT_GT(ranged, 0);
  EXPECT_GE(manager->enemyCommonConfig.waveCountForUpCoin, 1);
  EXPECT_GT(manager->enemyCommonConfig.waveUpHP, 0);
}

TEST_F(ShippedConfigTest, SixWorldsOfSixtyWavesWithABossEveryTenthWave) {
  const std::vector<Enemy>& kinds = manager->enemyConfig.enemyList;
  ASSERT_EQ(manager->levelData.size(), 6u);
  EXPECT_GE(manager->enemyGenPosList.size(), 8u);
  EXPECT_FALSE(manager->bossEnemyGenPosList.empty());
  // The distance is measured from the origin in x and y only. A point at (2, 2) is about 2.83 away
  // and fails; (3, 1) is about 3.16 away and passes.
  for (const engine::Vector3& p : manager->enemyGenPosList) {
    EXPECT_LE(std::abs(p.x), 5.0f);
    EXPECT_LE(std::abs(p.y), 9.0f);
    EXPECT_GT(p.xy().Magnitude(), 3.0f) << "spawn points sit near the edges, away from the turret";
  }
  double previousFirstWaveHp = 0;
  for (size_t w = 0; w < manager->levelData.size(); ++w) {
    SCOPED_TRACE("world " + std::to_string(w + 1));
    const EnemyInWorld& world = manager->levelData[w];
    EXPECT_EQ(world.worldID, static_cast<int>(w) + 1);
    ASSERT_GE(world.listEnemyWave.size(), 60u);
    double firstWaveHp = 0;
    size_t previousCount = 0;
    for (size_t i = 0; i < world.listEnemyWave.size(); ++i) {
      bool hasBoss = false;
      size_t count = 0;
      for (const Turn& turn : world.listEnemyWave[i].listEnemyTurn) {
        // The loop below uses one index for both lists, so a difference in length has to end the
        // test here.
        ASSERT_EQ(turn.listUnit.size(), turn.listUnitKind.size());
        EXPECT_LE(turn.minInterval, turn.maxInterval);
        for (size_t u = 0; u < turn.listUnit.size(); ++u) {
          const int kind = turn.listUnitKind[u];
          ASSERT_GE(kind, 0);
          ASSERT_LT(static_cast<size_t>(kind), kinds.size());
          EXPECT_EQ(turn.listUnit[u], kinds[static_cast<size_t>(kind)].templateName);
          hasBoss = hasBoss || kinds[static_cast<size_t>(kind)].isBoss;
          // Adds up the base hp of the first wave's units only; the sum is compared between worlds
          // after the wave loop.
          if (i == 0) firstWaveHp += kinds[static_cast<size_t>(kind)].hp;
        }
        count += turn.listUnit.size();
      }
      // Works in both directions: waves 10, 20 and so on must have a boss, and no other wave may
      // have one.
      EXPECT_EQ(hasBoss, (i + 1) % 10 == 0) << "wave " << i + 1;
      // Unit counts may not fall from one wave to the next, except around bosses. Wave 10 (i = 9)
      // and wave 11 (i = 10) are skipped, so a small boss wave and the restart after it are
      // allowed; wave 12 is compared with wave 11 again.
      if ((i + 1) % 10 != 0 && i % 10 != 0) {
        EXPECT_GE(count, previousCount) << "wave " << i + 1;
      }
      previousCount = count;
    }
    EXPECT_GT(firstWaveHp, previousFirstWaveHp) << "each world starts harder than the one before";
    previousFirstWaveHp = firstWaveHp;
  }
}

TEST_F(ShippedConfigTest, EachWorldIntroducesItsEnemiesAtTheWaveThatFirstBringsThem) {
  const std::vector<Enemy>& kinds = manager->enemyConfig.enemyList;
  for (size_t w = 0; w < manager->levelData.size(); ++w) {
    SCOPED_TRACE("world " + std::to_string(w + 1));
    std::map<std::string, int> firstWave;  // enemy name -> first wave index
    const std::vector<Wave>& waves = manager->levelData[w].listEnemyWave;
    // emplace leaves an existing key alone, so the first wave that brings a name wins. Kinds that
    // share a name count as one.
    for (size_t i = 0; i < waves.size(); ++i)
      for (const Turn& turn : waves[i].listEnemyTurn)
        for (int kind : turn.listUnitKind) firstWave.emplace(kinds[static_cast<size_t>(kind)].enemyName, i);
    const std::vector<EnemyInfoData>& intro = (*info)[w];
    ASSERT_EQ(intro.size(), firstWave.size()) << "every kind met is introduced once";
    for (const EnemyInfoData& entry : intro) {
      // Has to come before the lookup below, because operator[] on a map would insert a missing
      // name with wave 0.
      ASSERT_TRUE(firstWave.count(entry.enemyName)) << entry.enemyName;
      // waveToShow counts from 0, like the wave index stored above.
      EXPECT_EQ(entry.waveToShow, firstWave[entry.enemyName]) << entry.enemyName;
      EXPECT_FALSE(entry.enemyDescription.empty());
      EXPECT_FALSE(entry.enemyLargeIcon.empty());
      EXPECT_FALSE(entry.enemyButtonIcon.empty());
    }
  }
}

}  // namespace

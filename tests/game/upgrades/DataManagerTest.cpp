/*
 * Checks how the data manager turns configuration records and stored levels into four lists of
 * upgrade lines, and how those lines answer by type and index or by name. A small configuration
 * held in memory feeds most tests, with preferences cleared around each one. InitData has to run
 * before the lists are read, and stored levels must be in place before it. The last test loads the
 * shipped configuration instead and checks that a new turret starts in a playable state.
 */
#include "game/upgrades/DataManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "game/core/ConfigLoader.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameManager.h"
#include "game/research/ResearchLabData.h"

namespace {

using TYPE = UpgradeItemModel::TYPE;

// The multi fields are left unset, so values rise in a straight line: start 35 and base 1 at level
// 2 give 37.
UpgradeItemData Line(const std::string& nameID, double start, double base) {
  UpgradeItemData r;
  r.nameID = nameID;
  r.startValue = start;
  r.levelUpBase = base;
  r.lvlupStartCoin = 10;
  r.lvlupBaseCoinPrice = 5;
  r.lvlupStartGold = 100;
  r.lvlupBaseGoldPrice = 50;
  return r;
}

class DataManagerTest : public ::testing::Test {
 protected:
  // The manager takes its records from this object, with loading from resources switched off, so
  // the shipped assets can't change the expected numbers.
  DataManagerTest() {
    engine::Prefs::DeleteAll();
    engine::Log::SetEchoToStderr(false);
    engine::Log::ClearRecent();
    config.turretConfig.ATK = {Line("ATK", 10, 2), Line("ATK_RANGE", 35, 1)};
    config.turretConfig.HP = {Line("HP", 100, 10)};
    config.turretConfig.COIN = {Line("COIN_A", 0, 1), Line("COIN_B", 0, 1), Line("KILLS", 5, 1)};
    config.turretConfig.SATELLITE = {Line("FIREBALL_COUNT", 0, 1)};
    config.loadFromResources = false;
    manager.configManager = &config;
  }
  ~DataManagerTest() override {
    // A test may point this at a lab on its own stack, which is gone by now; left set, the next
    // test would read a dead object.
    ResearchLabData::instance = nullptr;
    engine::Prefs::DeleteAll();
    engine::Log::SetEchoToStderr(true);
  }

  ConfigManager config;
  DataManager manager;
};

TEST_F(DataManagerTest, BuildsTheFourListsInArrayOrderAtTheStoredLevels) {
  // Levels are stored under the line's nameID and read while InitData builds the models.
  engine::Prefs::SetInt("ATK_RANGE", 2);
  engine::Prefs::SetInt("FIREBALL_COUNT", 3);
  manager.InitData();
  ASSERT_EQ(manager.turretAttackUpgradeData.size(), 2u);
  ASSERT_EQ(manager.turretHpUpgradeData.size(), 1u);
  ASSERT_EQ(manager.turretCoinUpgradeData.size(), 3u);
  ASSERT_EQ(manager.turretSatelliteUpgradeData.size(), 1u);
  const UpgradeItemModel& range = manager.turretAttackUpgradeData[1];
  EXPECT_EQ(range.itemID, 1);
  EXPECT_EQ(range.nameID, "ATK_RANGE");
  EXPECT_EQ(range.type, TYPE::ATK);
  EXPECT_EQ(range.baseLevel, 2);
  EXPECT_EQ(range.inGameLevel, 0);
  EXPECT_DOUBLE_EQ(range.currentValue, 37);
  EXPECT_EQ(manager.turretCoinUpgradeData[2].itemID, 2);
  EXPECT_EQ(manager.turretCoinUpgradeData[2].type, TYPE::COIN);
  EXPECT_DOUBLE_EQ(manager.GetValue(TYPE::SATELLITE, 0), 3);
  EXPECT_DOUBLE_EQ(manager.GetValue(TYPE::COIN, 2), 5);
  EXPECT_EQ(manager.FindItem("HP"), &manager.turretHpUpgradeData[0]);
  EXPECT_EQ(manager.FindItem("NOPE"), nullptr);
  // The list has three lines, so 3 is the first index past its end; -1 and 99 lie further out.
  for (int missing : {-1, 3, 99}) {
    EXPECT_DOUBLE_EQ(manager.GetValue(TYPE::COIN, missing), 0) << "a line the configuration lacks reads 0";
    EXPECT_EQ(manager.GetItem(TYPE::COIN, missing), nullptr);
  }
}

TEST_F(DataManagerTest, RefreshDropsTheBattlesLevelsAndUpdateValuesKeepsThem) {
  manager.InitData();
  // The reference stays in use across UpdateValues and Refresh, so both must recompute the models
  // in place rather than rebuild the list.
  UpgradeItemModel& atk = manager.turretAttackUpgradeData[0];
  atk.UpInGameLevel();
  atk.UpInGameLevel();
  atk.UpBaseLevel();
  // One permanent and two in-battle levels count together: 10 + 2 * 3 = 16.
  EXPECT_DOUBLE_EQ(atk.currentValue, 16);

  // A research completes: values change, levels do not.
  ResearchLabData lab;
  auto item = std::make_unique<ResearchLabItemModel>();
  item->researchItemName = "ATK";
  item->currentValue = 0.5;
  lab.AttackResearchItems.push_back(std::move(item));
  ResearchLabData::instance = &lab;
  manager.UpdateValues();
  EXPECT_EQ(atk.inGameLevel, 2);
  // Research of 0.5 multiplies the value by 1.5, so 16 becomes 24 with the levels unchanged.
  EXPECT_DOUBLE_EQ(atk.currentValue, 24);
  EXPECT_DOUBLE_EQ(manager.turretHpUpgradeData[0].currentValue, 100);

  manager.Refresh();
  EXPECT_EQ(atk.inGameLevel, 0);
  EXPECT_EQ(atk.baseLevel, 1);
  // Only the permanent level is left, and the research still applies: (10 + 2) * 1.5 = 18.
  EXPECT_DOUBLE_EQ(atk.currentValue, 18);
  EXPECT_FLOAT_EQ(atk.upgradeCoin, 10) << "the coin price starts again in every battle";
  EXPECT_EQ(engine::Prefs::GetInt("ATK"), 1);
}

TEST_F(DataManagerTest, UsesTheGameManagersConfigurationOrNone) {
  GameManager game;
  GameManager::instance = &game;
  game.configManager = &config;
  // With no configuration of its own, the manager falls back to the one held by the game manager
  // instance.
  manager.configManager = nullptr;
  manager.InitData();
  EXPECT_EQ(manager.turretAttackUpgradeData.size(), 2u);

  // Clears the pointer to a local object and removes the last source. A repeated InitData must
  // then empty the lists, not keep the old ones.
  GameManager::instance = nullptr;
  manager.InitData();
  EXPECT_TRUE(manager.turretAttackUpgradeData.empty());
  EXPECT_DOUBLE_EQ(manager.GetValue(TYPE::ATK, 0), 0);
  EXPECT_NE(engine::Log::Recent().find("DataManager: no configuration manager"), std::string::npos);
}

TEST(DataManagerShipped, TheShippedLinesStartAsANewTurretShouldBe) {
  engine::Prefs::DeleteAll();
  const std::string previousRoot = engine::Resources::Root();
  // The root is global, so it is switched just for the load and put back before an assertion can
  // leave the test.
  engine::Resources::SetRoot(RINGWARDEN_SOURCE_ASSETS);
  DataManager manager;
  manager.InitData(ConfigLoader::LoadTurretConfig());
  engine::Resources::SetRoot(previousRoot);
  ASSERT_EQ(manager.turretAttackUpgradeData.size(), 21u);
  // The turret needs a positive attack, speed and health, and a range past the 0.5 units the
  // distance bonus starts at.
  EXPECT_GT(manager.GetValue(TYPE::ATK, 0), 0);
  EXPECT_GT(manager.GetValue(TYPE::ATK, 2), 0);
  // In stored units the range line has to exceed 0.5 * 25 / 1.35, about 9.26.
  EXPECT_GT(manager.GetValue(TYPE::ATK, 1) * 1.35 / 25, 0.5);
  EXPECT_GT(manager.GetValue(TYPE::HP, 0), 0);
  EXPECT_EQ(manager.GetValue(TYPE::HP, 7), 0) << "no shield before it is bought";
  EXPECT_EQ(manager.GetValue(TYPE::SATELLITE, 0), 0) << "no fireball before it is bought";
  EXPECT_EQ(manager.GetValue(TYPE::SATELLITE, 3), 0) << "no land bomb before it is bought";
  // Every line can be bought at least once, and a first level costs something.
  for (TYPE type : {TYPE::ATK, TYPE::HP, TYPE::SATELLITE})
    for (const UpgradeItemModel& line : manager.GetList(type)) {
      // A next value of -1 marks a line at its cap, which here would mean one that can't be bought
      // even once.
      EXPECT_NE(line.nextValue, -1) << line.nameID;
      EXPECT_GT(line.nextValue, line.currentValue) << line.nameID;
      EXPECT_GT(line.upgradeCoin, 0) << line.nameID;
      EXPECT_GT(line.upgradeGold, 0) << line.nameID;
    }
}

}  // namespace

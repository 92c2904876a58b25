/*
 * Assembles the managers and the battle in a scene and steps it frame by frame without a window.
 * The constructor resets the process-wide state (clock, preferences, random source, pool
 * templates, resource root) and the destructor clears up after it, so tests do not affect each
 * other. Build hands the records in config to a ConfigManager, links the managers, lets
 * BattleScene::Build add the battle and runs one frame. The helpers that force lines, equip cards,
 * add research or place enemies work on those live objects, so they need Build first.
 */
#pragma once
// The battle built into a headless scene the way the game builds it (game controller, configuration,
// upgrade lines, BattleScene::Build), over an empty preference store, an empty resource folder and
// a seeded random source. Tests fill `config` before Build(), then drive frames, the clock and the
// upgrade lines (line values can be forced, e.g. a chance of 1).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/TurretController.h"
#include "game/cards/CardsData.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameManager.h"
#include "game/research/ResearchLabData.h"
#include "game/scene/BattleScene.h"
#include "game/upgrades/DataManager.h"

class BattleFixture : public ::testing::Test {
 protected:
  using TYPE = UpgradeItemModel::TYPE;

  // The records the battle is built from; tests change them before Build().
  struct Records {
    EnemyConfig enemies;
    EnemyCommonConfig common;
    TurretConfig turret;
    std::vector<EnemyInWorld> worlds;
    std::vector<engine::Vector3> spawnPoints{{0, 8, 0}};
    std::vector<engine::Vector3> bossPoints{{0, 9, 0}};
  };

  BattleFixture() {
    engine::Time::Reset();
    engine::Prefs::DeleteAll();
    engine::Log::SetEchoToStderr(false);
    // A fixed seed gives every test the same sequence of draws.
    engine::Random::InitState(7);
    engine::ObjectPool::ClearTemplates();
    previousRoot = engine::Resources::Root();
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-battle-XXXXXX").string();
    root = mkdtemp(pattern.data());
    engine::Resources::SetRoot(root.string());
    config = DefaultRecords();
  }

  ~BattleFixture() override {
    // The scene goes first, while the templates, resource root and preferences its objects were
    // built over are still in place.
    scene.reset();
    engine::ObjectPool::ClearTemplates();
    engine::Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
    engine::Time::Reset();
    engine::Prefs::DeleteAll();
    engine::Log::SetEchoToStderr(true);
  }

  static UpgradeItemData Line(const std::string& nameID, double value) {
    UpgradeItemData r;
    r.nameID = nameID;
    r.startValue = value;
    return r;
  }

  static Enemy Kind(const std::string& name, float atk, float hp, Enemy::AttackType type = Enemy::AttackType::MELEE) {
    Enemy e;
    e.enemyName = name;
    e.atkType = type;
    e.atk = atk;
    e.hp = hp;
    e.moveSpeed = 20;  // one unit per second
    e.atkSpeed = 1;
    e.atkRange = 50;  // 2.7 units when ranged
    e.baseKillCoin = 3;
    e.killGold = 2;
    e.killGoldRate = 0;
    e.attackInterval = 1;
    return e;
  }

  static Records DefaultRecords() {
    Records r;
    r.enemies.enemyList = {Kind("Walker", 5, 20), Kind("Archer", 4, 20, Enemy::AttackType::RANGE), Kind("Boss", 10, 200)};
    r.enemies.enemyList[2].isBoss = true;
    // The template name follows from the position in the list, so it is set once the order is
    // final. The same positions are the kinds that MakeTurn and Place take: 0 Walker, 1 Archer, 2
    // Boss.
    for (size_t i = 0; i < r.enemies.enemyList.size(); ++i)
      r.enemies.enemyList[i].templateName = Enemy::TemplateNameFor(static_cast<int>(i));
    r.common = {0, 0, 5, 2};
    // Attack: 10 damage, range value 100 (5.4 units), 2 shots a second; every chance 0.
    r.turret.ATK.resize(21);
    // Every slot first gets an id of its own, A0 to A20, and the value 0; the lines that need a
    // real value then replace theirs by index.
    for (int i = 0; i < 21; ++i) r.turret.ATK[static_cast<size_t>(i)] = Line("A" + std::to_string(i), 0);
    r.turret.ATK[0] = Line("ATK", 10);
    r.turret.ATK[1] = Line("ATK_RANGE", 100);
    r.turret.ATK[2] = Line("ATK_SPEED", 2);
    r.turret.ATK[6] = Line("MULTI_SHOT_COUNT", 3);
    r.turret.ATK[10] = Line("BOUNCE_PER", 0.5);
    r.turret.ATK[11] = Line("BOUNCE_COUNT", 1);
    r.turret.HP.resize(9);
    for (int i = 0; i < 9; ++i) r.turret.HP[static_cast<size_t>(i)] = Line("H" + std::to_string(i), 0);
    r.turret.HP[0] = Line("HP", 100);
    r.turret.HP[8] = Line("SHIELD_CD", 5);
    r.turret.COIN.resize(5);
    for (int i = 0; i < 5; ++i) r.turret.COIN[static_cast<size_t>(i)] = Line("C" + std::to_string(i), 0);
    r.turret.SATELLITE.resize(9);
    for (int i = 0; i < 9; ++i) r.turret.SATELLITE[static_cast<size_t>(i)] = Line("S" + std::to_string(i), 0);
    r.worlds.resize(1);
    return r;
  }

  // The two unit lists run in parallel: entry i of one is the template name of entry i of the
  // other. Kinds {0, 0, 2} give two Walkers and then a Boss.
  static Turn MakeTurn(std::vector<int> kinds, float startDelay, float minInterval, float maxInterval) {
    Turn t;
    for (int k : kinds) {
      t.listUnit.push_back(Enemy::TemplateNameFor(k));
      t.listUnitKind.push_back(k);
    }
    t.turnStartDelay = startDelay;
    t.minInterval = minInterval;
    t.maxInterval = maxInterval;
    return t;
  }

  // Builds and begins the scene; withCards / withResearch add empty collections to fill.
  void Build(bool withCards = false, bool withResearch = false) {
    // A test may build more than once. The listeners are dropped while the objects they listen to
    // still exist.
    links.clear();
    // Without this reset the new scene would be constructed while the old one is still alive,
    // since assignment frees the old one last. Preferences are not cleared here, so a second Build
    // sees what the first stored.
    scene.reset();
    reviveScreens = resultScreens = 0;
    engine::Time::Reset();
    scene = std::make_unique<engine::Scene>();
    if (withCards) cards = scene->CreateObject("CardsData")->AddComponent<CardsData>();
    if (withResearch) research = scene->CreateObject("ResearchLabData")->AddComponent<ResearchLabData>();
    cm = scene->CreateObject("ConfigManager")->AddComponent<ConfigManager>();
    // The resource folder is empty, so the records are handed over directly, before the scene
    // begins.
    cm->loadFromResources = false;
    cm->enemyConfig = config.enemies;
    cm->enemyCommonConfig = config.common;
    cm->turretConfig = config.turret;
    cm->levelData = config.worlds;
    cm->enemyGenPosList = config.spawnPoints;
    cm->bossEnemyGenPosList = config.bossPoints;
    dm = scene->CreateObject("DataManager")->AddComponent<DataManager>();
    dm->configManager = cm;
    gm = scene->CreateObject("GameManager")->AddComponent<GameManager>();
    gm->configManager = cm;
    gm->dataManager = dm;
    dm->ListenTo(*gm);
    BattleScene::Build(*scene, *gm);
    turret = gm->turretController;
    generator = gm->enemyGenerator;
    // A defeat that offers a revive counts as a revive screen, any other as a result screen.
    // Clearing all waves also adds to resultScreens, so that count alone does not tell a win from
    // a loss.
    links.push_back(turret->defeated.Connect([this](bool offerRevive) { ++(offerRevive ? reviveScreens : resultScreens); }));
    links.push_back(generator->allWavesCleared.Connect([this] { ++resultScreens; }));
    scene->Begin();
    Frames(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Step(engine::Time::kFrameStep);
  }
  // Frames for s seconds of real time.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  void SetLine(TYPE type, int index, double value) {
    UpgradeItemModel* line = dm->GetItem(type, index);
    // A failed ASSERT leaves only this helper; the test itself runs on. The same holds for the
    // other void helpers.
    ASSERT_NE(line, nullptr);
    line->currentValue = value;
  }

  // Needs Build(true). The card goes into the collection and its name into the first set, which is
  // made the chosen one; further calls add more cards to that set.
  void EquipCard(const std::string& name, double value) {
    ASSERT_NE(cards, nullptr);
    CardItemModel card(cards);
    card.cardItemName = name;
    card.cardCurrentLevel = 1;
    card.currentValue = value;
    cards->cardItemsList.push_back(card);
    cards->currentSetChoosed = 1;
    cards->cardsInSetsDict["Set_1"].push_back(name);
  }

  // Needs research switched on in Build. Each call appends an item, so a repeated name adds a
  // second item and leaves the first value unchanged.
  void SetResearch(const std::string& name, double value) {
    ASSERT_NE(research, nullptr);
    auto item = std::make_unique<ResearchLabItemModel>();
    item->researchItemName = name;
    item->currentValue = value;
    research->GenerealResearchItems.push_back(std::move(item));
  }

  // A battle in progress without the wave generator's enemies (the default world has no waves).
  void StartBattle() {
    gm->InitGame();
    Frames(1);
  }

  // An enemy of kind placed at `at`, from the pool and initialised as the generator does.
  EnemyController* Place(int kind, engine::Vector3 at) {
    engine::GameObject* object = scene->pool().Spawn(Enemy::TemplateNameFor(kind), at);
    // ASSERT cannot be used in a function that returns a value, so a failed spawn is reported here
    // and then returned as null, which the caller has to expect.
    EXPECT_NE(object, nullptr);
    if (!object) return nullptr;
    auto* enemy = object->GetComponent<EnemyController>();
    enemy->InitEnemy();
    enemy->Enlist();
    return enemy;
  }

  int LiveEnemies() const {
    int n = 0;
    for (engine::GameObject* e : gm->enemyList)
      if (!e->isDestroyed()) ++n;
    return n;
  }

  Records config;
  std::filesystem::path root;
  std::string previousRoot;
  std::unique_ptr<engine::Scene> scene;
  // The scene owns everything these pointers refer to, so they are valid only until the next
  // Build. The cards and research pointers are set only when Build is asked for them.
  CardsData* cards = nullptr;
  ResearchLabData* research = nullptr;
  ConfigManager* cm = nullptr;
  DataManager* dm = nullptr;
  GameManager* gm = nullptr;
  TurretController* turret = nullptr;
  EnemyGenerator* generator = nullptr;
  int reviveScreens = 0;
  int resultScreens = 0;
  std::vector<engine::Connection> links;  // the test's own listeners
};

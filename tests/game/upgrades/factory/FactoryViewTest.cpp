// The Factory on the real scene: which lines each tab lists for the stored tier counters, buying a
// tier and a permanent level with gold, and what the next battle's turret makes of them.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "FactoryFixture.h"
#include "game/battle/TurretController.h"
#include "game/core/GlobalVars.h"
#include "game/core/NumberFormat.h"
#include "game/tutorial/TutorialStepController.h"
#include "game/ui/battle/MainBoard.h"
#include "game/ui/battle/GameView.h"

namespace {
using Tab = FactoryView::Tab;

// Adds nothing to the fixture. gtest does not let TEST and TEST_F share a suite name, so the
// content test that needs no scene is registered under FactoryView instead.
class FactoryViewTest : public FactoryFixture {};

// One stored counter and the list it must lead to. The stored number goes in raw, even out of
// range, while listedThrough is a valid tier index: 99 is written for attack and the list must end
// at tier 10.
struct CounterCase {
  const char* key;
  Tab tab;
  int stored;
  int listedThrough;  // the last tier whose lines are listed
};

}  // namespace

// The expected names are read from the tier config, so moving a line between tiers needs no change
// here. The last index of a tab is written out, though: a further attack tier would make the case
// with 99 end at 11, not 10.
TEST_F(FactoryViewTest, TabsListTheLinesOfTheUnlockedTiersInTierOrder) {
  // Damaged counters (below 0, past the last tier) list the free tier and every tier respectively.
  const CounterCase cases[] = {{"TurretUnlockAtkLevel", Tab::ATTACK, 0, 0},
                               {"TurretUnlockAtkLevel", Tab::ATTACK, 2, 2},
                               {"TurretUnlockAtkLevel", Tab::ATTACK, -3, 0},
                               {"TurretUnlockAtkLevel", Tab::ATTACK, 99, 10},
                               {"TurretUnlockHpLevel", Tab::DEFENSE, 1, 1},
                               {"TurretUnlockResourceLevel", Tab::RESOURCE, 3, 3},
                               {"TurretUnlockAlliesLevel", Tab::ALLIES, 0, 0}};
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    // The store outlives a start and this writes only the case's own counter, so the 99 of the
    // fourth case is still there for the later ones. That is why a case looks at its own tab only.
    StartFactory({0, {{c.key, c.stored}}});
    const std::vector<ItemLock>* tiers = nullptr;
    switch (c.tab) {
      case Tab::ATTACK: tiers = &locks().ATK; break;
      case Tab::DEFENSE: tiers = &locks().DEFENSE; break;
      case Tab::RESOURCE: tiers = &locks().RESOURCE; break;
      case Tab::ALLIES: tiers = &locks().ALLIES; break;
    }
    // TierNames stops quietly at the end of the list, so a config with too few tiers has to be
    // caught before the comparison.
    ASSERT_GT(static_cast<int>(tiers->size()), c.listedThrough);
    EXPECT_EQ(ShownNames(c.tab), TierNames(*tiers, c.listedThrough));
    // With 11 attack tiers, 10 + 1 == 11 leaves nothing to offer and the panel must be hidden; 2 +
    // 1 == 3 still leaves tier 3 for sale.
    const bool lastTier = c.listedThrough + 1 == static_cast<int>(tiers->size());
    EXPECT_EQ(factory()->UnlockPanel(c.tab)->activeSelf(), !lastTier);
  }
}

TEST_F(FactoryViewTest, UnlockPanelOffersTheNextTierWithItsTexts) {
  StartFactory({0, {{"TurretUnlockAtkLevel", 1}}});
  OpenFactory();
  // The counter is the index of the highest open tier and tier 0 is free, so a counter of 1 puts
  // tier 2 on offer.
  const ItemLock& next = locks().ATK[2];
  // A tier has no text key of its own: the name of its first line, with a suffix, finds both
  // texts.
  EXPECT_EQ(TextOf("FactoryView/unlockAtkName"), engine::Localization::Get(next.attSet[0] + "_SET_NAME"));
  EXPECT_EQ(TextOf("FactoryView/unlockAtkDes"), engine::Localization::Get(next.attSet[0] + "_SET_DES"));
  EXPECT_EQ(TextOf("FactoryView/unlockAtkPrice"), NumberFormat::Amount(next.unlockPrice)) << "with thousands separators";
  EXPECT_EQ(TextOf("FactoryView/unlockAtkText"), "Unlock");
  // The free tier is not counted in the total, hence the size less one.
  EXPECT_EQ(TextOf("FactoryView/unlockAtkTier"), "Tier 2 of " + std::to_string(locks().ATK.size() - 1));
  // The tier's lines are previewed, locked.
  for (const std::string& name : next.attSet) EXPECT_NE(Find("FactoryView/lockedItem:" + name), nullptr) << name;
}

// Starts with exactly the price, so it also proves that equal gold is enough and that nothing is
// left over.
TEST_F(FactoryViewTest, BuyingATierTakesItsPriceAndStoresTheCounter) {
  const int price = 300;
  StartFactory({static_cast<float>(price), {}});
  // Pins the config price, so that a changed price fails here and not as a puzzling gold amount
  // further down.
  ASSERT_EQ(locks().ATK[1].unlockPrice, price);
  OpenFactory();
  ASSERT_TRUE(Tap("FactoryView/unlockAtkBtn"));
  EXPECT_EQ(gm->currentGold, 0);
  EXPECT_EQ(engine::Prefs::GetFloat("Gold", -1), 0);
  EXPECT_EQ(gm->turretUnlockAtkLevel, 1);
  // No counter was written at the start, so a purchase that failed to store it would read back as
  // the default of -1.
  EXPECT_EQ(engine::Prefs::GetInt("TurretUnlockAtkLevel", -1), 1);
  EXPECT_EQ(ShownNames(Tab::ATTACK), TierNames(locks().ATK, 1));
  EXPECT_EQ(TextOf("FactoryView/unlockAtkName"), engine::Localization::Get(locks().ATK[2].attSet[0] + "_SET_NAME"));

  // The battle board lists the new lines in the next battle.
  home()->GoBattle();
  Frames(2);
  std::vector<std::string> board;
  for (UpgradeItem* row : ui->gameView->mainBoard->ShownRows(MainBoard::Tab::ATTACK)) board.push_back(row->currentData->nameID);
  EXPECT_EQ(board, TierNames(locks().ATK, 1));
}

// The other side of the boundary: 299 is one gold short of the 300 that the test above pays.
TEST_F(FactoryViewTest, ATierWithTooLittleGoldChangesNothing) {
  StartFactory({299, {}});
  OpenFactory();
  ASSERT_TRUE(Tap("FactoryView/unlockAtkBtn"));
  EXPECT_EQ(Toast::Last(), engine::Localization::Get("ALERT_LACK_GOLD"));
  EXPECT_EQ(gm->currentGold, 299);
  EXPECT_EQ(gm->turretUnlockAtkLevel, 0);
  // Asks for the key and not its value, because a counter written back as 0 would look the same as
  // an untouched one.
  EXPECT_FALSE(engine::Prefs::HasKey("TurretUnlockAtkLevel"));
  EXPECT_EQ(ShownNames(Tab::ATTACK), TierNames(locks().ATK, 0));
}

TEST_F(FactoryViewTest, TheLastTierHidesThePanelForGood) {
  const int last = 3;  // four resource tiers
  StartFactory({100000, {{"TurretUnlockResourceLevel", last - 1}}});
  // Ties the index 3 to the end of the list. The start at 2 leaves exactly one tier to buy.
  ASSERT_EQ(locks().RESOURCE.size(), 4u);
  OpenFactory();
  factory()->ClickResourceTab();
  ASSERT_TRUE(Tap("FactoryView/unlockResourceBtn"));
  EXPECT_EQ(gm->turretUnlockResourceLevel, last);
  EXPECT_FALSE(factory()->UnlockPanel(Tab::RESOURCE)->activeSelf());
  // The list takes the panel's room.
  EXPECT_EQ(factory()->resourceUnlockParts.listViewport->sizeDelta.y, 0);

  // Nothing is left to buy: a further call takes no gold and stores nothing new.
  const float gold = gm->currentGold;
  // Calls the handler directly, since the panel that offers the purchase is hidden by now; the
  // handler itself has to stop at the last tier.
  factory()->UnlockResource();
  EXPECT_EQ(gm->currentGold, gold);
  EXPECT_EQ(engine::Prefs::GetInt("TurretUnlockResourceLevel", -1), last);
}

TEST_F(FactoryViewTest, APermanentLevelTakesTheGoldPriceAndStoresTheLevel) {
  StartFactory({1000, {}});
  OpenFactory();
  UpgradeItem* row = Row("ATK");
  ASSERT_NE(row, nullptr);
  const float price = row->EffectivePrice();
  // A reference to the row's live data, so the checks after the tap see the bought level through
  // it. The price and the next value are copied beforehand, as the purchase moves the line on.
  const UpgradeItemModel& line = *row->currentData;
  // The first attack level costs the start price plus one step.
  EXPECT_EQ(price, static_cast<float>(line.record.lvlupStartGold + line.record.lvlupBaseGoldPrice));
  const double next = line.nextValue;

  ASSERT_TRUE(TapControl("FactoryView/UpgradeItem:ATK"));
  EXPECT_EQ(gm->currentGold, 1000 - price);
  EXPECT_EQ(engine::Prefs::GetFloat("Gold", -1), 1000 - price);
  EXPECT_EQ(engine::Prefs::GetInt("ATK", -1), 1);
  EXPECT_EQ(line.baseLevel, 1);
  EXPECT_EQ(line.currentValue, next);
  EXPECT_EQ(row->currentValueTxt->text, UpgradeItem::ValueText(line, next));
  EXPECT_EQ(TextOf("FactoryView/attackValueTxt"), Quorvik::GlobalVars::floatToString(static_cast<float>(next), "F2"));
}

TEST_F(FactoryViewTest, ALevelWithTooLittleGoldChangesNothing) {
  StartFactory({0, {}});
  OpenFactory();
  UpgradeItem* row = Row("HP");
  ASSERT_NE(row, nullptr);
  // The price is known only once the row exists, so the gold is set after the start, one short of
  // it.
  gm->currentGold = row->EffectivePrice() - 1;
  Frames(1);
  // TapControl also returns true when the button refuses the pointer, so this proves only that the
  // control was found. The unchanged gold, level and store below carry the test.
  ASSERT_TRUE(TapControl("FactoryView/UpgradeItem:HP"));
  EXPECT_EQ(gm->currentGold, row->EffectivePrice() - 1);
  EXPECT_EQ(row->currentData->baseLevel, 0);
  EXPECT_FALSE(engine::Prefs::HasKey("HP"));
}

TEST_F(FactoryViewTest, TheNextBattleTurretReadsTheBoughtLevels) {
  StartFactory({5000, {}});
  TurretController* turret = gm->turretController;
  // Taken before anything is bought, as the baseline for the comparisons once the battle has
  // begun.
  const float attack = turret->attack, health = turret->HPMax;
  OpenFactory();
  ASSERT_TRUE(TapControl("FactoryView/UpgradeItem:ATK"));
  factory()->ClickDefenseTab();
  ASSERT_TRUE(TapControl("FactoryView/UpgradeItem:HP"));
  // The stats at the top show the new health at once.
  EXPECT_EQ(TextOf("FactoryView/hpValueTxt"), Quorvik::GlobalVars::floatToString(turret->HPMax, "F2"));

  home()->GoBattle();
  Frames(2);
  EXPECT_GT(turret->attack, attack);
  EXPECT_GT(turret->HPMax, health);
  EXPECT_FLOAT_EQ(turret->attack, static_cast<float>(gm->dataManager->GetValue(UpgradeItemModel::TYPE::ATK, 0)));

  // A new run reads the levels from the store.
  const float boughtAttack = turret->attack;
  // The turret pointer belongs to the run that ends here and must not be used past this line,
  // which is why its attack was copied first. The new start passes no levels, so the ones found
  // afterwards can come only from the store.
  scene.reset();
  StartFactory({0, {}});
  EXPECT_EQ(gm->dataManager->GetItem(UpgradeItemModel::TYPE::ATK, 0)->baseLevel, 1);
  EXPECT_EQ(gm->dataManager->GetItem(UpgradeItemModel::TYPE::HP, 0)->baseLevel, 1);
  EXPECT_FLOAT_EQ(gm->turretController->attack, boughtAttack);
}

TEST_F(FactoryViewTest, ShownOnScreenOnlyWhileItsTabIsChosen) {
  StartFactory({0, {}});
  nlohmann::json views;
  // Each call writes the current state into the same object, so it has to be called again after a
  // change before the entry is read.
  FactoryScene::ViewStates(views);
  EXPECT_EQ(views["FactoryView"], false);
  OpenFactory();
  FactoryScene::ViewStates(views);
  EXPECT_EQ(views["FactoryView"], true);
  // The tab bar and the toast stay above the Factory.
  engine::GameObject* canvas = Find("Canvas");
  // Position among the canvas's direct children, or -1 if the name is not there. Later siblings
  // are drawn over earlier ones, so a smaller index means further back.
  auto index = [canvas](const char* name) {
    for (engine::Transform* child : canvas->transform()->children())
      if (child->gameObject()->name == name) return child->GetSiblingIndex();
    return -1;
  };
  EXPECT_LT(index("FactoryView"), index("BottomHomeTab"));
  EXPECT_LT(index("FactoryView"), index("NotifyView"));
  EXPECT_LT(index("FactoryView"), index("mainMenuResourcesHolder"));
  ASSERT_TRUE(Tap("homeTab"));
  // As long as OpenFactory waits for the fade in, here for the way out.
  Seconds(0.3f);
  FactoryScene::ViewStates(views);
  EXPECT_EQ(views["FactoryView"], false);
}

// The tier lists are content: every tier must come with the texts its panel shows.
TEST(FactoryView, EveryTierHasANameAndADescription) {
  std::ifstream in(std::string(RINGWARDEN_SOURCE_ASSETS) + "/Configs/TurretLock.json");
  ASSERT_TRUE(in.good());
  nlohmann::json lock = nlohmann::json::parse(in);
  std::ifstream csv(std::string(RINGWARDEN_SOURCE_ASSETS) + "/Localization.csv");
  std::string text((std::istreambuf_iterator<char>(csv)), std::istreambuf_iterator<char>());
  // There is no fixture to load the texts, so the test loads the table itself before it asks for
  // keys.
  ASSERT_TRUE(engine::Localization::LoadCsv(text));
  for (const char* tab : {"ATK", "DEFENSE", "RESOURCE", "ALLIES"})
    for (const auto& tier : lock[tab]) {
      // The same key rule as the unlock panel: the tier's first line names the texts, so
      // reordering attSet changes which entries are needed.
      const std::string k = tier["attSet"][0].get<std::string>();
      EXPECT_TRUE(engine::Localization::Has(k + "_SET_NAME")) << tab << " tier of " << k;
      EXPECT_TRUE(engine::Localization::Has(k + "_SET_DES")) << tab << " tier of " << k;
    }
}

TEST_F(FactoryViewTest, OpeningTheFactoryStartsTheTutorialsFactorySteps) {
  struct Case {
    int step;
    bool starts;
  };
  // Steps 6 to 8 are the ones that opening the Factory starts; 5 and 9 are the neighbours just
  // outside that range.
  for (Case c : {Case{6, true}, Case{7, true}, Case{8, true}, Case{5, false}, Case{9, false}}) {
    SCOPED_TRACE(c.step);
    StartFactory({0, {}});
    // A stand-in overlay for every step, hidden until the controller starts it.
    TutorialController* tutorial = TutorialController::instance;
    ASSERT_NE(tutorial, nullptr);
    // The scene's own steps are replaced by ten blank ones, so indices 0 to 9 are valid and an
    // active object can only mean that the controller started it.
    tutorial->tutorialSteps.clear();
    for (int i = 0; i < 10; ++i) {
      engine::GameObject* o = scene->CreateObject("step" + std::to_string(i));
      tutorial->tutorialSteps.push_back(o->AddComponent<TutorialStepController>());
      o->SetActive(false);
    }
    // Set after the start, because StartFactory stores 31, a finished tutorial, as the step
    // reached.
    TutorialController::tutorialStepReached = c.step;
    OpenFactory();
    EXPECT_EQ(tutorial->tutorialSteps[static_cast<size_t>(c.step)]->gameObject()->activeSelf(), c.starts);
    // Opening the Factory shows the step but must not count it as done.
    EXPECT_EQ(TutorialController::tutorialStepReached, c.step);
  }
}

TEST_F(FactoryViewTest, BuildingTheRowsAgainListsEachLineOnce) {
  StartFactory({0, {{"TurretUnlockAtkLevel", 1}}});
  // The start has already built the rows, so this second call must replace them and not add to
  // them.
  factory()->InitView();
  Frames(1);
  EXPECT_EQ(ShownNames(Tab::ATTACK), TierNames(locks().ATK, 1));
  // Counts the whole list against all attack lines, locked tiers included, so a duplicate among
  // the rows not shown is caught too.
  EXPECT_EQ(factory()->attackItemList.size(), gm->dataManager->turretAttackUpgradeData.size());
}

TEST_F(FactoryViewTest, AfterABattleTheStatPillsShowThePermanentStatsAgain) {
  StartFactory({0, {}});
  OpenFactory();
  const std::string permanent = TextOf("FactoryView/attackValueTxt");
  home()->GoBattle();
  Frames(2);
  // The turret as in-battle levels leave it: its attack is the boosted one.
  gm->turretController->attack = 999;
  // The first of two separate refreshes: the Factory is not opened before the check, so the way
  // home alone must bring the permanent number back.
  gm->BackToHome();
  Frames(2);
  EXPECT_EQ(TextOf("FactoryView/attackValueTxt"), permanent) << "refreshed on the way home";
  // Boosted once more, so that the check after opening cannot pass merely on what the way home had
  // already put right.
  gm->turretController->attack = 999;
  OpenFactory();
  EXPECT_EQ(TextOf("FactoryView/attackValueTxt"), permanent) << "refreshed when shown";
}

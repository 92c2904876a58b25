// What keeps the tutorial sound around its steps: the guides that point at a pop-up's own close
// button between two steps, a stored step number that is damaged or out of the chain, a step whose
// control never comes, and the two analytics events when the game is killed before the gate opens.

#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "../ui/HomeFixture.h"
#include "game/cards/CardsData.h"
#include "game/quests/AchievementsController.h"
#include "game/services/AnalyticsEvents.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/ui/cards/CardsViewController.h"
#include "game/ui/research/ResearchViewController.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/upgrades/UpgradeItemModel.h"
#include "game/upgrades/factory/FactoryView.h"
#include "game/ui/tutorial/TutView.h"

namespace {

using Status = engine::AnalyticsService::DependencyStatus;

class TutorialGuardsTest : public HomeFixture {
 protected:
  int Shown() const { return TutorialController::instance->ShownStep(); }
  std::string Guide() const { return TutorialController::instance->ShownGuide(); }

  // A finger on the control at path, as a player's: it meets whatever is drawn on top there.
  void TouchControl(const std::string& path) {
    ASSERT_NE(Find(path), nullptr) << path;
    TouchAt(CentreOf(path));
  }

  template <typename Pred>
  bool RunUntil(Pred pred, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (pred()) return true;
      Frames(1);
    }
    return pred();
  }

  int Lines(const std::string& event) const {
    int n = 0;
    for (const std::string& line : AnalyticsLines())
      if (line.find("\"event\":\"" + event + "\"") != std::string::npos) ++n;
    return n;
  }
};

// The card steps in a battle, as a new player meets them: each close button the next step waits
// for is pointed at when it takes a tap, and the tap through the guide reaches it.
TEST_F(TutorialGuardsTest, TheCardStepsPointAtEachCloseButtonTheNextStepWaitsFor) {
  Start({.bestWaves = {12}, .tutorialStep = 20, .cardsUnlocked = true});
  gm->InitGame();
  Frames(5);
  ui->cardsView->ShowView();
  ASSERT_TRUE(RunUntil([&] { return Shown() == 20; }, 2));
  ASSERT_TRUE(Tap("TutorialStep_20/executeTutorialStepBtn"));
  ASSERT_TRUE(RunUntil([&] { return Shown() == 21; }, 2));
  ASSERT_TRUE(Tap("TutorialStep_21/executeTutorialStepBtn"));
  Frames(2);
  // While the cards turn, Collect takes no tap and nothing points at it.
  EXPECT_EQ(Guide(), "");
  ASSERT_TRUE(RunUntil([&] { return Guide() == "TutorialGuide_Collect"; }, 5));
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING) << "the battle stays held under the cards";
  TouchControl("CardsOpenChestPopUpController/closeBtn");
  ASSERT_TRUE(RunUntil([&] { return Shown() == 22; }, 2));
  EXPECT_EQ(Guide(), "") << "a step on screen hides the guides";

  ASSERT_TRUE(Tap("TutorialStep_22/executeTutorialStepBtn"));
  ASSERT_TRUE(RunUntil([&] { return Shown() == 23; }, 2));
  ASSERT_TRUE(Tap("TutorialStep_23/executeTutorialStepBtn"));
  ASSERT_TRUE(RunUntil([&] { return Guide() == "TutorialGuide_InfoClose"; }, 2));
  TouchControl("CardViewInfoPopUpController/closeClickedBtn");
  ASSERT_TRUE(RunUntil([&] { return Shown() == 24; }, 2));

  ASSERT_TRUE(Tap("TutorialStep_24/executeTutorialStepBtn"));
  ASSERT_TRUE(RunUntil([&] { return Guide() == "TutorialGuide_CardsClose"; }, 2));
  TouchControl("CardsViewController/closeBtn");
  Frames(20);
  EXPECT_FALSE(ui->cardsView->IsShown());
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
  EXPECT_EQ(Guide(), "");
  EXPECT_EQ(TutorialController::tutorialStepReached, 26);
}

// The way home from the Factory is pointed at only when home has the step's prize to show, and the
// way out of the quests only after the doubled achievement.
TEST_F(TutorialGuardsTest, TheWaysHomeArePointedAtOnlyWhenHomeHasTheNextStep) {
  for (int best : {2, 4}) {
    SCOPED_TRACE(best);
    Start({.bestWaves = {best}, .tutorialStep = 8});
    TouchControl("factoryTab");
    ASSERT_TRUE(RunUntil([&] { return Shown() == 8; }, 2));
    gm->currentGold = 1000;
    ASSERT_TRUE(Tap("TutorialStep_8/executeTutorialStepBtn"));
    Seconds(0.5f);
    EXPECT_EQ(Guide(), best > 2 ? "TutorialGuide_Home" : "");
    // The dim around the guide keeps the Factory's own controls from the finger.
    const UpgradeItem* row = nullptr;
    for (const UpgradeItem* r : UpgradeItem::upgradeItems)
      if (r->type == UpgradeItem::TYPE::FACTORY && r->currentData && r->currentData->nameID == "ATK") row = r;
    ASSERT_NE(row, nullptr);
    const engine::Rect r = engine::RectTransform::Of(row->gameObject())->ScreenRect();
    const float gold = gm->currentGold;
    TouchAt({r.x + r.w - 120, r.y + r.h / 2});  // the row's gold button
    Frames(2);
    EXPECT_EQ(gm->currentGold < gold, best <= 2) << "a level is bought only without a guide";
    TouchControl("homeTab");
    Seconds(0.5f);
    EXPECT_EQ(Shown(), best > 2 ? 9 : -1);
    EXPECT_EQ(Guide(), "");
    scene.reset();
  }

  Start({.bestWaves = {4}, .tutorialStep = 13});
  AchievementsController* a = AchievementsController::instance;
  a->UpdateAchievementProgress(a->achievementItemsList.front().achievementID, 1000000);
  home()->ShowView();
  ASSERT_TRUE(RunUntil([&] { return Shown() == 13; }, 2));
  for (int step : {13, 14, 15}) {
    ASSERT_TRUE(RunUntil([&] { return Shown() == step; }, 2)) << step;
    ASSERT_TRUE(Tap("TutorialStep_" + std::to_string(step) + "/executeTutorialStepBtn"));
  }
  ASSERT_TRUE(RunUntil([&] { return Guide() == "TutorialGuide_QuestsClose"; }, 2));
  TouchControl("QuestsPopUpController/closePopUpBtn");
  ASSERT_TRUE(RunUntil([&] { return Shown() == 16; }, 2));
}

// The Factory's hint does not point at its tabs while the tutorial's Factory steps point at their
// controls: it stays due for a later visit.
TEST_F(TutorialGuardsTest, AHintWaitsWhileAStepPointsElsewhere) {
  Start({.bestWaves = {4}, .tutorialStep = 5});
  ASSERT_TRUE(RunUntil([&] { return Shown() == 5; }, 2));
  ASSERT_TRUE(Tap("TutorialStep_5/executeTutorialStepBtn"));
  for (int i = 0; i < 4 * 60; ++i) {
    Frames(1);
    ASSERT_FALSE(ui->tutView->IsShown()) << "frame " << i;
  }
  EXPECT_EQ(Shown(), 6);
  EXPECT_EQ(ui->tutView->finishTut[3], 0);
  EXPECT_EQ(engine::Prefs::GetInt("Tut4", 0), 0);
}

// A pausing step undoes only its own pause: over a battle some screen holds already, the battle
// stays held when the step ends; a step hidden by another step's start lets its battle go.
TEST_F(TutorialGuardsTest, APausingStepUndoesOnlyItsOwnPause) {
  Start({.bestWaves = {4}, .tutorialStep = 2});
  gm->InitGame();
  Frames(5);
  gm->PauseGame();  // a screen of the game holds the battle
  TutorialController::instance->CallTutorialStep(2, 0);
  ASSERT_TRUE(RunUntil([&] { return Shown() == 2; }, 1));
  ASSERT_TRUE(Tap("TutorialStep_2/executeTutorialStepBtn"));
  ASSERT_TRUE(Tap("TutorialStep_2/executeTutorialStepBtn"));
  Frames(2);
  EXPECT_EQ(TutorialController::tutorialStepReached, 3);
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING) << "the other screen's pause stands";
  gm->ResumeGame();

  TutorialController::SetStepReached(1);
  TutorialController::instance->CallTutorialStep(1, 0);
  ASSERT_TRUE(RunUntil([&] { return Shown() == 1; }, 1));
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING);
  TutorialController::instance->CallTutorialStep(2, 0);
  Frames(2);
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING) << "step 2 holds the battle now";
  ASSERT_TRUE(Tap("TutorialStep_2/executeTutorialStepBtn"));
  ASSERT_TRUE(Tap("TutorialStep_2/executeTutorialStepBtn"));
  Frames(2);
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING) << "no pause of a hidden step is left behind";
}

// A quick second tap where a step's control was reaches nothing for a moment: the equip step's
// second tap would otherwise unequip the card it just equipped.
TEST_F(TutorialGuardsTest, ASecondQuickTapAfterAStepReachesNothing) {
  Start({.bestWaves = {12}, .tutorialStep = 22, .cardsUnlocked = true});
  CardsData::instance->OpenChestWithCards_Tutorial();
  ui->cardsView->ShowView();
  ASSERT_TRUE(RunUntil([&] { return Shown() == 22; }, 2));
  ASSERT_TRUE(Tap("TutorialStep_22/executeTutorialStepBtn"));
  ASSERT_TRUE(RunUntil([&] { return Shown() == 23; }, 2));
  auto equipped = [] {
    int n = 0;
    for (const std::string& name : CardsData::instance->GetCurrentSetCards())
      if (CardsData::instance->IsCardInSet(name)) ++n;
    return n;
  };
  const int before = equipped();
  const engine::Vector2 at = CentreOf("TutorialStep_23/executeTutorialStepBtn");
  TouchAt(at);
  EXPECT_EQ(TutorialController::tutorialStepReached, 24);
  EXPECT_EQ(equipped(), before + 1);
  TouchAt(at);
  Frames(2);
  EXPECT_EQ(equipped(), before + 1) << "still equipped";
  Seconds(TutorialController::kAfterStepBlockSeconds);
  EXPECT_FALSE(TutorialController::instance->tutorialBlockTouchObj->activeSelf());
}

struct StoredStep {
  const char* what;
  std::variant<int, float, std::string> stored;
  std::vector<int> bestWaves;
  int reached;   // the step reached after start-up
  int shown;     // the step on screen at home
  bool logged;   // one debug-log line names the value
};

// A stored step that is not a number reads as 0 and the start-up rule decides; one outside the
// chain reads as the tutorial over; 25, which nothing starts, as 26. Home always has its controls.
TEST_F(TutorialGuardsTest, ADamagedOrOutOfRangeStoredStepNeverStrandsThePlayer) {
  const StoredStep cases[] = {
      {"past the end", 40, {12}, 31, -1, true},
      {"negative", -3, {12}, 31, -1, true},
      {"the int maximum", 2147483647, {}, 31, -1, true},
      {"the end itself", 32, {12}, 32, -1, false},
      {"step 25", 25, {12}, 26, -1, true},
      {"a text", std::string("seven"), {}, 0, 0, true},
      {"a text with waves played", std::string("7"), {5}, 19, -1, true},
      {"a float", 12.5f, {5}, 19, -1, true},
  };
  for (const StoredStep& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Prefs::DeleteAll();
    StoredValues::SetIntArray("BestWaveList", c.bestWaves);
    std::visit(
        [](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>) engine::Prefs::SetInt("tutorialStepReached", v);
          else if constexpr (std::is_same_v<T, float>) engine::Prefs::SetFloat("tutorialStepReached", v);
          else engine::Prefs::SetString("tutorialStepReached", v);
        },
        c.stored);
    const int before = CountInLog("Tutorial: the stored step reached");
    BuildScene();
    scene->Begin();
    Frames(30);
    EXPECT_EQ(TutorialController::tutorialStepReached, c.reached);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(CountInLog("Tutorial: the stored step reached") - before, c.logged ? 1 : 0);
    EXPECT_TRUE(home()->IsShown());
    EXPECT_TRUE(Find("HomeView/battleButton")->activeInHierarchy());
    // The fresh player's home keeps its tab bar for later; everyone else has it now.
    EXPECT_EQ(tabs()->IsShown(), c.shown != 0);
    scene.reset();
    TutorialController::tutorialStepReached = 0;
  }
}

// A step on its screen whose control the screen does not have (no card in the inventory) says so
// once in the debug log, draws nothing and leaves the screen to the player.
TEST_F(TutorialGuardsTest, AStepWhoseControlIsMissingLogsOnceAndLetsThePlayerOn) {
  Start({.bestWaves = {12}, .tutorialStep = 22, .cardsUnlocked = true});
  ui->cardsView->ShowView();
  Seconds(TutorialOverlay::kMissingControlSeconds + 1);
  EXPECT_EQ(Shown(), -1);
  EXPECT_TRUE(Find("TutorialStep_22")->activeSelf()) << "the step still waits for a card";
  EXPECT_EQ(CountInLog("Tutorial: TutorialStep_22 waits for its control"), 1);
  Seconds(TutorialOverlay::kMissingControlSeconds + 1);
  EXPECT_EQ(CountInLog("Tutorial: TutorialStep_22 waits for its control"), 1) << "once";
  TouchControl("CardsViewController/cardsChestPopUpBtn");
  Frames(20);
  EXPECT_TRUE(ui->cardsView->cardsChestPopUp->activeInHierarchy());
}

// Killed twice before the analytics gate opened (once after the first step, once after the last),
// the game still logs each tutorial event on a later start, and once.
TEST_F(TutorialGuardsTest, TheTutorialEventsSurviveKillsBeforeTheGateOpensAndAreLoggedOnce) {
  engine::AnalyticsService::SetDependencyAnswer(Status::UnavailableUpdating);
  Start({.bestWaves = {}, .tutorialStep = 0});
  ASSERT_EQ(Shown(), 0);
  ASSERT_TRUE(Tap("TutorialStep_0/executeTutorialStepBtn"));
  Frames(5);
  scene.reset();  // killed in the first battle

  Start({.bestWaves = {12}, .tutorialStep = 30, .researchUnlocked = true});
  ui->researchView->ShowView();
  ASSERT_TRUE(RunUntil([&] { return Shown() == 30; }, 2));
  ASSERT_TRUE(Tap("TutorialStep_30/executeTutorialStepBtn"));
  Frames(5);
  EXPECT_TRUE(AnalyticsLines().empty());
  EXPECT_TRUE(StoredValues::GetBool(TutorialController::kFinishedEventOwedKey, false));
  EXPECT_FALSE(StoredValues::GetBool("isTutorialStarted", false));
  scene.reset();  // killed at the end of the tutorial

  engine::AnalyticsService::SetDependencyAnswer(Status::Available);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Start({.bestWaves = {12}, .tutorialStep = 31});
    EXPECT_EQ(Lines(AnalyticsEvents::TUTORIAL_STARTED), 1);
    EXPECT_EQ(Lines(AnalyticsEvents::TUTORIAL_FINISHED), 1);
    EXPECT_FALSE(StoredValues::GetBool(TutorialController::kFinishedEventOwedKey, false));
    EXPECT_TRUE(StoredValues::GetBool("isTutorialStarted", false));
    scene.reset();
  }
}

}  // namespace

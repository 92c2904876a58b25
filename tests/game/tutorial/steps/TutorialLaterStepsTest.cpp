// The tutorial from the wave prizes to its end in the real scene: a stored step picks up on its
// screen after a restart, a step called off its screen waits unseen, and the free gifts are paid
// once however quickly the player taps.

#include <functional>

#include <gtest/gtest.h>

#include "../../ui/HomeFixture.h"
#include "game/cards/CardsData.h"
#include "game/quests/AchievementsController.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/ui/cards/CardsViewController.h"
#include "game/ui/research/ResearchViewController.h"
#include "game/ui/rewards/WavesRewardsPopUpController.h"
#include "game/upgrades/factory/FactoryView.h"
#include "engine/Localization.h"
#include "engine/ui/Text.h"
#include "game/ui/tutorial/TutView.h"

namespace {

class TutorialLaterStepsTest : public HomeFixture {
 protected:
  int Shown() const { return TutorialController::instance->ShownStep(); }

  void ReadyAchievement() {
    AchievementsController* a = AchievementsController::instance;
    ASSERT_NE(a, nullptr);
    ASSERT_FALSE(a->achievementItemsList.empty());
    a->UpdateAchievementProgress(a->achievementItemsList.front().achievementID, 1000000);
    ASSERT_TRUE(a->HasClaimableAchievement());
  }
};

struct Resume {
  int step;
  const char* screen;  // what brings the step's screen back
  int shown = -2;      // the step on screen then; -2: the stored one
};

// After a restart the stored step shows again once its screen is open, and nowhere else.
TEST_F(TutorialLaterStepsTest, AStoredStepComesBackOnItsScreenAfterARestart) {
  const Resume cases[] = {{9, "home"},      {11, "home"},     {12, "home"},     {13, "home"},
                          {16, "home"},     {18, "home"},     {20, "cards"},    {22, "cards"},
                          {24, "cards"},    {27, "research"}, {28, "research"}, {29, "research", 30},
                          {30, "research"}};
  for (const Resume& c : cases) {
    SCOPED_TRACE(c.step);
    Start({.bestWaves = {12}, .tutorialStep = c.step, .researchUnlocked = true, .cardsUnlocked = true});
    const std::string screen = c.screen;
    if (c.step == 13) {
      ReadyAchievement();
      home()->ShowView();
    }
    if (c.step == 22 || c.step == 24) {
      CardsData::instance->OpenChestWithCards_Tutorial();
    }
    if (screen == "cards") ui->cardsView->ShowView();
    if (screen == "research") ui->researchView->ShowView();
    Seconds(0.6f);
    // A research slot with nothing running has no time to cut: step 29 hands on to the last step.
    const int shown = c.shown == -2 ? c.step : c.shown;
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(TutorialController::tutorialStepReached, shown);
    scene.reset();
  }
}

TEST_F(TutorialLaterStepsTest, AStepCalledAwayFromItsScreenWaitsUnseenAndBlocksNothing) {
  Start({.bestWaves = {12}, .tutorialStep = 28, .researchUnlocked = true});
  TutorialController::instance->CallTutorialStep(28, 0);
  Frames(3);
  EXPECT_EQ(Shown(), -1);
  EXPECT_TRUE(Find("TutorialStep_28")->activeSelf()) << "the step is waiting";
  // Home keeps its taps: the Factory opens under the waiting step.
  TouchAt(CentreOf("factoryTab"));
  Frames(20);
  EXPECT_TRUE(ui->factoryView->IsShown());
  ui->researchView->ShowView();
  Seconds(0.5f);
  EXPECT_EQ(Shown(), 28);
}

TEST_F(TutorialLaterStepsTest, TheClosingGiftsArePaidOnceAndTheTutorialEnds) {
  Start({.bestWaves = {12}, .tutorialStep = 30, .researchUnlocked = true});
  ui->researchView->ShowView();
  Seconds(0.5f);
  ASSERT_EQ(Shown(), 30);
  const float gold = gm->currentGold;
  const int gems = gm->currentGem, crystals = gm->currentCrystal;
  ASSERT_TRUE(Tap("TutorialStep_30/executeTutorialStepBtn"));
  EXPECT_FALSE(Tap("TutorialStep_30/executeTutorialStepBtn")) << "a second quick tap finds nothing";
  Frames(2);
  EXPECT_EQ(gm->currentGold, gold + 1000);
  EXPECT_EQ(gm->currentCrystal, crystals + 200);
  EXPECT_EQ(gm->currentGem, gems + 50);
  EXPECT_EQ(TutorialController::tutorialStepReached, 31);
  EXPECT_EQ(engine::Prefs::GetInt("tutorialStepReached", 0), 31);
  // Home again: nothing of the tutorial comes back.
  ui->researchView->HideView();
  home()->ShowView();
  Seconds(1);
  EXPECT_EQ(Shown(), -1);
}

TEST_F(TutorialLaterStepsTest, TheFreeCardSlotCountsTwoStepsOn) {
  Start({.bestWaves = {12}, .tutorialStep = 24, .cardsUnlocked = true});
  CardsData::instance->OpenChestWithCards_Tutorial();
  const int slots = CardsData::instance->GetCardsSlots();
  const int gems = gm->currentGem;
  ui->cardsView->ShowView();
  Seconds(0.5f);
  ASSERT_EQ(Shown(), 24);
  ASSERT_TRUE(Tap("TutorialStep_24/executeTutorialStepBtn"));
  Frames(2);
  EXPECT_EQ(CardsData::instance->GetCardsSlots(), slots + 1);
  EXPECT_EQ(gm->currentGem, gems) << "the slot is free";
  EXPECT_EQ(TutorialController::tutorialStepReached, 26);
  Seconds(2);
  EXPECT_EQ(Shown(), -1) << "step 25 never shows";
}

TEST_F(TutorialLaterStepsTest, TheIdleRewardLeadsToTheAchievementsOrToOneMoreBattle) {
  for (bool ready : {false, true}) {
    SCOPED_TRACE(ready);
    Start({.bestWaves = {12}, .tutorialStep = 11});
    if (ready) ReadyAchievement();
    Seconds(0.5f);
    ASSERT_EQ(Shown(), 11);
    ASSERT_TRUE(Tap("TutorialStep_11/executeTutorialStepBtn"));
    Frames(2);
    EXPECT_EQ(TutorialController::tutorialStepReached, 12);
    Seconds(1.2f);
    EXPECT_EQ(Shown(), ready ? 13 : 12);
    scene.reset();
  }
}

}  // namespace

namespace {

// The hints: the Factory's on its tab, home's on the way back from a battle; each shows for three
// seconds, then is marked shown and stored, and does not come back in the same session.
TEST_F(TutorialLaterStepsTest, TheHintsShowOnceEachAndStoreTheirFlags) {
  Start({.bestWaves = {12}});
  TutView* hints = ui->tutView;
  ASSERT_NE(hints, nullptr);
  TouchAt(CentreOf("factoryTab"));
  Seconds(0.5f);
  EXPECT_TRUE(hints->IsShown());
  EXPECT_FALSE(hints->dialog->activeSelf()) << "the Factory's hint is a hand alone";
  EXPECT_TRUE(hints->hands[3]->activeSelf());
  Seconds(3);
  EXPECT_FALSE(hints->IsShown());
  EXPECT_EQ(hints->finishTut[3], 1);
  EXPECT_EQ(engine::Prefs::GetInt("Tut4", 0), 1);
  TouchAt(CentreOf("homeTab"));
  TouchAt(CentreOf("factoryTab"));
  Seconds(0.5f);
  EXPECT_FALSE(hints->IsShown()) << "shown once a session";

  gm->InitGame();
  Frames(5);
  gm->BackToHome();
  Seconds(0.5f);
  EXPECT_TRUE(hints->IsShown());
  EXPECT_TRUE(hints->dialog->activeSelf());
  EXPECT_EQ(hints->text2->text, engine::Localization::Get("TUT2"));
  Seconds(3);
  EXPECT_EQ(engine::Prefs::GetInt("Tut3", 0), 1);
}

}  // namespace

// The prize the tutorial doubles for free says so on its button; any other prize shows its price.
TEST_F(TutorialLaterStepsTest, TheTutorialsDoubledPrizeButtonReadsFree) {
  auto gemsButton = [this] { return Find("WavesRewardsPopUpController/diamondsTxt")->GetComponent<engine::Text>()->text; };
  Start({.bestWaves = {12}, .tutorialStep = 9});
  Seconds(0.6f);
  ASSERT_EQ(Shown(), 9);
  ASSERT_TRUE(Tap("TutorialStep_9/executeTutorialStepBtn"));
  Seconds(1.5f);
  EXPECT_EQ(Shown(), 10);
  EXPECT_EQ(gemsButton(), engine::Localization::Get("WAVE_PRIZE_FREE"));
  scene.reset();

  Start({.bestWaves = {12}, .tutorialStep = 31});
  ui->wavesRewardsPopUp->gameObject()->SetActive(true);
  ui->wavesRewardsPopUp->createMe(0, 3, nullptr);
  EXPECT_EQ(gemsButton(), "USE 5");
}

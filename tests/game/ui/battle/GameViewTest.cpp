// The battle screen: revives and their countdown, the turret's bars, the speed button, the counters,
// the advertisement coin and the new-enemy pop-up.

#include "game/ui/battle/GameView.h"

#include <limits>

#include "BattleScreenFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/battle/TurretController.h"
#include "game/services/AdsControl.h"
#include "game/ui/battle/EnemyInfoPopUpController.h"

namespace {

class GameViewTest : public BattleScreenFixture {
 protected:
  // The countdown is hidden through its text's parent, so the parent's own flag is read, not the
  // text's.
  bool CountdownShown() const { return view->retriveTimerTxt->gameObject()->parent()->activeSelf(); }
};

}  // namespace

TEST_F(GameViewTest, TheCountdownGivesARevivePer900SecondsOfGameTimeUpToFive) {
  // The saved revives must be in the store before Build. With neither key set, as in the test of
  // using a revive, the battle has five and no countdown runs.
  engine::Prefs::SetInt("FirstData", 1);
  engine::Prefs::SetInt("RemainRetrive", 3);
  Build();
  StartBattle();
  ASSERT_TRUE(view->activeTimer);
  EXPECT_TRUE(CountdownShown());
  EXPECT_EQ(view->remainRetriveTxt->text, "REVIVAL_STATUS_MAX") << "texts read as their keys here";
  // StartBattle has already run frames that use up some of the countdown, so it is put back to
  // full for exact sums.
  view->timer = Common::COUNT_DOWN_TIMER;
  engine::Time::timeScale = 30;  // half a second of game time a frame
  // 899 / 30 s is 1798 frames of 0.5 s, which leaves one second on the clock. The four frames
  // after that take it past zero, and the fourth revive arrives.
  Seconds(899.0f / 30);
  EXPECT_EQ(gm->remainRetrive, 3);
  EXPECT_EQ(view->retriveTimerTxt->text, "00:00:01");
  Seconds(2.0f / 30);
  EXPECT_EQ(gm->remainRetrive, 4);
  EXPECT_EQ(engine::Prefs::GetInt("RemainRetrive", 0), 4);
  EXPECT_TRUE(view->activeTimer) << "below five the countdown starts again";
  EXPECT_NEAR(view->timer, Common::COUNT_DOWN_TIMER, 1);

  Seconds(901.0f / 30);
  EXPECT_EQ(gm->remainRetrive, 5);
  EXPECT_FALSE(view->activeTimer);
  EXPECT_FALSE(CountdownShown());
  // More than a whole countdown goes by at five revives, to show that a stopped timer gives
  // nothing.
  Seconds(1000.0f / 30);
  EXPECT_EQ(gm->remainRetrive, 5) << "never more than five";
}

// The countdown's text is rebuilt only when its whole second changes: it must still show every
// second, across a minute, and be put back when other code overwrote it.
TEST_F(GameViewTest, TheCountdownTextFollowsEverySecond) {
  engine::Prefs::SetInt("FirstData", 1);
  engine::Prefs::SetInt("RemainRetrive", 3);
  Build();
  StartBattle();
  engine::Time::timeScale = 1;
  // The text drops the fraction: 61.25 shows 01:01, 60.75 shows 01:00 and 59.75 shows 00:59. The
  // quarter seconds keep each check away from the moment the second changes, where rounding could
  // tip it.
  view->timer = 61.25f;
  view->ActiveTimer();
  EXPECT_EQ(view->retriveTimerTxt->text, "00:01:01");
  Seconds(0.5f);
  EXPECT_EQ(view->retriveTimerTxt->text, "00:01:00");
  Seconds(1);
  EXPECT_EQ(view->retriveTimerTxt->text, "00:00:59");
  view->retriveTimerTxt->text = "stale";
  // One frame leaves the timer within second 59, so a check on the second alone would keep the
  // wrong text.
  Frames(1);
  EXPECT_EQ(view->retriveTimerTxt->text, "00:00:59");
}

TEST_F(GameViewTest, UsingAReviveRestartsTheCountdownFromFullAndNeverGoesBelowZero) {
  Build();
  StartBattle();
  ASSERT_EQ(gm->remainRetrive, 5);
  EXPECT_FALSE(view->activeTimer);
  // At five revives the countdown stands still, so this 12 is a leftover that spending a revive
  // must replace with the full time. Below, the same 12 belongs to a running countdown and must
  // survive.
  view->timer = 12;
  view->GetRetrive();
  EXPECT_EQ(gm->remainRetrive, 4);
  EXPECT_EQ(view->timer, Common::COUNT_DOWN_TIMER);
  EXPECT_TRUE(view->activeTimer);
  EXPECT_EQ(engine::Prefs::GetInt("RemainRetrive", -1), 4);

  view->timer = 12;
  view->GetRetrive();
  EXPECT_EQ(view->timer, 12) << "the countdown under way goes on";
  gm->remainRetrive = 0;
  view->GetRetrive();
  EXPECT_EQ(gm->remainRetrive, 0);
}

TEST_F(GameViewTest, HealthTextsRoundHalfToEvenAndAnEmptyShieldHidesItsBar) {
  // Halves go to the even neighbour: 12.5 becomes 12 but 13.5 becomes 14. The maximum is rounded
  // in the same way, so 100.5 reads 100 and 2500.5 reads 2500.
  EXPECT_EQ(GameView::HealthText(12.5f, 100), "12/100");
  EXPECT_EQ(GameView::HealthText(13.5f, 100), "14/100");
  // A damaged value must not reach an undefined cast: NaN shows 0, the huge and infinite stop at the top.
  EXPECT_EQ(GameView::HealthText(std::numeric_limits<float>::quiet_NaN(), 1e30f), "0/9000000000000000000");
  EXPECT_EQ(GameView::HealthText(-std::numeric_limits<float>::infinity(), 100), "-9000000000000000000/100");
  EXPECT_EQ(GameView::HealthText(0.4f, 100.5f), "0/100");
  EXPECT_EQ(GameView::HealthText(1500.5f, 2500.5f), "1500/2500");

  Build();
  StartBattle();
  gm->turretController->healthChanged.Emit(12.5f, 100);
  EXPECT_EQ(view->turretHpText->text, "12/100");
  // The bar takes the unrounded share, 12.5 / 100 = 0.125, although the text beside it says 12.
  EXPECT_FLOAT_EQ(view->turretHPSlider->value(), 0.125f);
  gm->turretController->shieldChanged.Emit(30, 60);
  engine::GameObject* shieldBar = view->turretShieldHPSlider->gameObject()->parent();
  EXPECT_TRUE(shieldBar->activeSelf());
  EXPECT_EQ(view->turretShieldHpText->text, "30/60");
  EXPECT_FLOAT_EQ(view->turretShieldHPSlider->value(), 0.5f);
  gm->turretController->shieldChanged.Emit(0, 60);
  EXPECT_FALSE(shieldBar->activeSelf());
}

TEST_F(GameViewTest, TheSpeedButtonStepsThroughTheResearchedSpeeds) {
  Build();
  // Research has to follow Build, which creates the object it is stored in. The value 2 is the top
  // speed here: the button goes 1, 1.5, 2 and then back to 1.
  SetResearch("GAME_SPEED", 2);
  StartBattle();
  EXPECT_EQ(view->gameSpeedValueText->text, "X1");
  const char* expected[] = {"X1.5", "X2", "X1", "X1.5"};
  for (const char* text : expected) {
    ASSERT_TRUE(Tap("GameView/gameSpeedBtn"));
    EXPECT_EQ(view->gameSpeedValueText->text, text);
    // The label, the running time scale and the stored game speed must agree after each tap.
    EXPECT_EQ("X" + Quorvik::GlobalVars::floatToString(engine::Time::timeScale), text);
    EXPECT_EQ(Quorvik::GlobalVars::gameSpeedTimeScale, engine::Time::timeScale);
  }
  EXPECT_EQ(view->gameSpeedText->text, "LAB_GAME_SPEED");
}

TEST_F(GameViewTest, CountersCountUpToTheirAmountsAndFollowANewOneOnTheWay) {
  Build();
  StartBattle();
  gm->currentCoin = 500;
  gm->currentGold = 1000;
  // The gold counter shows both amounts together: 1000 + 234 gives the 1,234 expected below.
  gm->goldInGame = 234;
  view->RefreshCurrencyText();
  Seconds(0.5f);
  const float halfway = Quorvik::GlobalVars::parseToFloat(view->foodTxt->text);
  EXPECT_GT(halfway, 0);
  // A steady count to 500 would be near 250 by now, so a bound of 100 tells the slow start apart
  // from it.
  EXPECT_LT(halfway, 100) << "slow at first: in-expo";
  EXPECT_EQ(view->homeMenu_goldTxt->text, view->goldTxt->text) << "the home bar counts along";
  gm->currentCoin = 800;
  view->RefreshCurrencyText();
  // Only 0.6 s follow the second refresh, but 1.1 s have passed since the first. The count under
  // way has to take over the new target, not start again.
  Seconds(0.6f);
  EXPECT_EQ(view->foodTxt->text, "800") << "the counter under way ends on the newest amount";
  EXPECT_EQ(view->goldTxt->text, "1,234");
  EXPECT_EQ(view->homeMenu_goldTxt->text, "1,234");

  view->foodTxt->text.clear();  // an empty counter counts from 0
  gm->currentCoin = 10;
  view->RefreshCurrencyText();
  Seconds(1.1f);
  EXPECT_EQ(view->foodTxt->text, "10");
}

TEST_F(GameViewTest, TheAdvertisementCoinShowsOnlyDuringABattleAndLeavesAfterTenRealSeconds) {
  Build();
  // A service that shows nothing: the request is only recorded.
  auto* ads = scene->CreateObject("AdsControl")->AddComponent<AdsControl>();
  ads->currentAdsType = AdsControl::ADS_TYPE::LEGACY_NETWORK;
  StartBattle();
  view->timerGoldRW = 0;
  // The coin is due after 5 s of battle. The ten paused seconds must not count towards it, so it
  // is still missing at 4.9 s after resuming and there at 5.1 s.
  view->rwCoinTimerRandom = 5;
  gm->PauseGame();
  Seconds(10);
  EXPECT_FALSE(view->IsCoinShown()) << "never outside a running battle";
  gm->ResumeGame();
  Seconds(4.9f);
  EXPECT_FALSE(view->IsCoinShown());
  Seconds(0.2f);
  ASSERT_TRUE(view->IsCoinShown());
  EXPECT_TRUE(view->waitToDisable);

  // At battle speed 2 the ten-step countdown still takes about ten seconds of real time.
  engine::Time::timeScale = 2;
  Seconds(9.5f);
  EXPECT_TRUE(view->IsCoinShown());
  EXPECT_EQ(view->rwCoinDisableTimerTxt->text, "1");
  Seconds(0.7f);
  EXPECT_FALSE(view->IsCoinShown());
  EXPECT_FALSE(view->waitToDisable);
  // Once the coin leaves, the wait for the next one is drawn afresh, between 55 and 205.
  EXPECT_GE(view->rwCoinTimerRandom, 55);
  EXPECT_LE(view->rwCoinTimerRandom, 205);

  // Claimed: the advertisement is asked for, and its reward pays 7 gems and takes the coin away.
  view->rwCoinTimerRandom = 1;
  Seconds(1);
  ASSERT_TRUE(view->IsCoinShown());
  ASSERT_TRUE(Tap("GameView/coinX4Random"));
  EXPECT_EQ(ads->currentRWType, AdsControl::REWARD_TYPE::X4_COIN);
  const int gems = gm->currentGem;
  // The reward callback is called by hand, since no advertisement plays that could call it.
  view->GetX4GoldCB();
  EXPECT_FALSE(view->IsCoinShown());
  // The gems are not checked at once: the payment is given 1.1 s to arrive.
  Seconds(1.1f);
  EXPECT_EQ(gm->currentGem, gems + 7);
}

TEST_F(GameViewTest, WithoutAnAdvertisementServiceTheCoinIsNotOffered) {
  Build();
  StartBattle();
  // The scene has no AdsControl object here. The wait of 1 is well over after three seconds, so
  // only the missing service can hold the coin back.
  view->rwCoinTimerRandom = 1;
  Seconds(3);
  EXPECT_FALSE(view->IsCoinShown());
}

TEST_F(GameViewTest, TheNewEnemyButtonOpensItsPopUpWhichHoldsTheBattle) {
  EnemyInfoData crawler;
  crawler.enemyName = "Crawler";
  crawler.enemyDescription = "Bites.";
  crawler.waveToShow = 0;
  crawler.enemyLargeIcon = "Sprites/Enemies/World1/Crawler";
  crawler.enemyButtonIcon = "Sprites/Enemies/World1/CrawlerButton";
  // Build hands this list to the enemy information controller, so it must be filled first. The
  // entry's waveToShow of 0 ties it to the opening wave.
  introductions = {crawler};
  Build();
  StartBattle();
  // The battle's first wave introduces it.
  ASSERT_TRUE(view->enemyInfoButtonObj->activeSelf());
  EXPECT_EQ(view->currentNewEnemyID, 0);
  EXPECT_EQ(view->enemyInfoButtonImage->sprite, "Sprites/Enemies/World1/CrawlerButton");

  ASSERT_TRUE(Tap("GameView/enemyInfoButtonObj"));
  EnemyInfoPopUpController* popUp = view->enemyInfoPopUpControllerInst;
  EXPECT_TRUE(popUp->IsOpen());
  EXPECT_FALSE(view->enemyInfoButtonObj->activeSelf());
  EXPECT_EQ(popUp->enemyNameTxt->text, "Crawler");
  EXPECT_EQ(popUp->enemyDescriptionTxt->text, "Bites.");
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING);
  // The pop-up holds the battle through the game state alone; the time scale stays at 1.
  EXPECT_EQ(engine::Time::timeScale, 1);
  ASSERT_TRUE(Tap("GameView/closePopUpBtn"));
  EXPECT_FALSE(popUp->IsOpen());
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);

  // Opened over a battle another screen paused, closing leaves it paused.
  gm->PauseGame();
  popUp->ShowPopUp(0);
  // Closing resumes the battle only if opening the pop-up was what paused it. Otherwise it would
  // restart a battle that another screen is still holding.
  popUp->ClosePopUp();
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING);
}

TEST_F(GameViewTest, TheStateDumpSaysWhichBattleScreensAreUp) {
  Build();
  nlohmann::json views;
  BattleScreenScene::ViewStates(views);
  // Comparing the whole object also proves that there are exactly these three entries, present
  // even while their screens are hidden.
  EXPECT_EQ(views, (nlohmann::json{{"GameView", false}, {"TWUpView", false}, {"EnemyInfoPopUpController", false}}));
  StartBattle();
  view->enemyInfoPopUpControllerInst->ShowPopUp(0);
  // The same object is filled again on each call, so a screen that has closed must be written as
  // false, not left out, or its old true would remain.
  BattleScreenScene::ViewStates(views);
  EXPECT_EQ(views["GameView"], true);
  EXPECT_EQ(views["EnemyInfoPopUpController"], true);
  view->enemyInfoPopUpControllerInst->ClosePopUp();
  gm->BackToHome();
  // The battle screen needs a moment to fade out, so its state is read a quarter of a second after
  // going home.
  Seconds(0.25f);
  BattleScreenScene::ViewStates(views);
  EXPECT_EQ(views["GameView"], false) << "going home hides the battle screen";
  EXPECT_EQ(views["EnemyInfoPopUpController"], false);
  EXPECT_TRUE(view->mainMenuResourcesHolder->activeSelf()) << "and shows the home currency bar";
}

// The home screen on the real scene: world tiles by best wave, the battle button, going to battle
// and back, and the tutorial steps that wait for home.

#include "../HomeFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceWalk.h"
#include "game/quests/AchievementsController.h"
#include "game/tutorial/TutorialStepController.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/home/WorldTileImageController.h"

// Runs the home screen in the full game scene and follows the player's path: choose a world on the
// carousel, start a battle, come back. Saved gold has to be stored before Start, while best waves
// and the tutorial step are passed to it. The tests then compare what is on screen with the game
// controller's state. Tests that go through a table of cases rebuild the scene for each row, so no
// progress carries over.
class HomeViewTest : public HomeFixture {
 protected:
  // Asks for both halves of the locked look: the lock shown and the picture hidden. A tile with no
  // picture controller gives false.
  bool TileLocked(int w) const {
    WorldTileImageController* image = tile(w)->worldTile;
    return image && image->lockedObject->activeSelf() && !image->tileImageObject->activeSelf();
  }
  // Takes a zero-based world index. The half second lets the carousel settle, so that the battle
  // button belongs to the chosen world before a test looks for it or taps it.
  void Select(int world) {
    home()->scrollRectSnapperInst->snapTo(world);
    Seconds(0.5f);
  }
  // The gold amounts a player sees: texts beside the gold icon that are drawn (active, not faded
  // out, on screen and not clipped away). The idle reward's preview of what a claim pays is no
  // balance.
  static std::vector<std::string> VisibleGoldCounters() {
    std::vector<std::string> shown;
    const std::string goldIcon = UiKit::CurrencyIcon(UiKit::Currency::Gold);
    engine::InterfaceWalk::Walk([&](const engine::InterfaceNode& node) {
      auto* text = node.object->GetComponent<engine::Text>();
      engine::GameObject* parent = node.object->parent();
      // What is left of the text after clipping; a width or height of zero or less means the
      // player sees none of it.
      const engine::Rect drawn = engine::InterfaceWalk::Intersect(node.rect, node.clip);
      if (!text || !parent || node.alpha < 0.05f || drawn.w <= 0 || drawn.h <= 0) return;
      if (parent->name == "idleRewardBar") return;
      for (engine::Transform* sibling : parent->transform()->children()) {
        auto* icon = sibling->gameObject()->GetComponent<engine::Image>();
        if (icon && sibling->gameObject()->activeSelf() && icon->sprite == goldIcon) {
          shown.push_back(text->text);
          // Leaves at the first matching icon, so a text is listed once even when several gold
          // icons sit beside it.
          return;
        }
      }
    });
    return shown;
  }
};

TEST_F(HomeViewTest, OneGoldCounterShowsTheStoredGoldAtHomeInABattleAndBackHome) {
  using Shown = std::vector<std::string>;
  // Stored before Start so that the game finds this balance when it loads.
  engine::Prefs::SetFloat("Gold", 12345);
  Start({{5, 0, 0, 0, 0, 0}});
  Seconds(1.2f);  // the counter counts up to the stored amount
  EXPECT_EQ(VisibleGoldCounters(), Shown{"12,345"}) << "home shows one currency bar";
  engine::GameObject* homeBar = ui->gameView->mainMenuResourcesHolder;
  ASSERT_TRUE(homeBar && homeBar->activeSelf());

  // 12345 - 345 = 12000. The wait that follows gives the counter time to reach the new amount.
  gm->SubGold(345);
  Seconds(1.2f);
  EXPECT_EQ(VisibleGoldCounters(), Shown{"12,000"}) << "and it follows what is spent at home";

  ASSERT_TRUE(Tap("battleButton"));
  Seconds(1.2f);
  EXPECT_EQ(VisibleGoldCounters(), Shown{"12,000"}) << "in a battle only the battle screen's counter shows";
  EXPECT_FALSE(homeBar->activeSelf());

  gm->BackToHome();
  Seconds(1.2f);
  EXPECT_EQ(VisibleGoldCounters(), Shown{"12,000"}) << "back home, the one bar again";
  // The stored balance must have followed the spending too, not just the text on screen.
  EXPECT_EQ(engine::Prefs::GetFloat("Gold", 0), 12000);
}

// The achievements button opens the quests pop-up over home (no "Coming soon!" any more).
TEST_F(HomeViewTest, TheAchievementsButtonOpensTheQuestsPopUp) {
  Start({.bestWaves = {20, 0, 0, 0, 0, 0}, .tutorialStep = 31, .researchUnlocked = true, .cardsUnlocked = true});
  // Clears the last toast so that the empty string expected below speaks for this tap alone.
  Toast::Reset();
  ASSERT_TRUE(Tap("HomeView/achievementsButton"));
  EXPECT_EQ(Toast::Last(), "");
  ASSERT_NE(home()->questsPopUp, nullptr);
  EXPECT_TRUE(home()->questsPopUp->activeInHierarchy());
  EXPECT_TRUE(home()->IsShown());
}

// World indexes count from 0 and the displayed names from 1. A world after the first depends on
// the best wave of the one before it: with {80, 50, 7}, index 2 is open because index 1 holds 50,
// and its own 7 is only displayed. The rows with 49 and 50 pin both sides of the limit.
TEST_F(HomeViewTest, WorldOpensWhenThePreviousBestWaveReachesFifty) {
  struct Case {
    std::vector<int> best;
    int world;
    bool locked;
    const char* info;
    const char* name;
    const char* bestText;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0}, 0, false, "HOME_UNLOCK_INFO", "World 1", "Best wave: 0"},
      {{0, 0, 0, 0, 0, 0}, 1, true, "HOME_UNLOCK_INFO_LOCKED", "", ""},
      {{49, 0, 0, 0, 0, 0}, 1, true, "HOME_UNLOCK_INFO_LOCKED", "", ""},
      {{49, 0, 0, 0, 0, 0}, 0, false, "HOME_UNLOCK_INFO", "World 1", "Best wave: 49"},
      {{50, 0, 0, 0, 0, 0}, 0, false, "HOME_UNLOCK_INFO_CONQUERED", "World 1", "Best wave: 50"},
      {{50, 0, 0, 0, 0, 0}, 1, false, "HOME_UNLOCK_INFO", "World 2", "Best wave: 0"},
      {{50, 0, 0, 0, 0, 0}, 2, true, "HOME_UNLOCK_INFO_LOCKED", "", ""},
      {{80, 50, 7, 0, 0, 0}, 2, false, "HOME_UNLOCK_INFO", "World 3", "Best wave: 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("best[0]=" + std::to_string(c.best[0]) + " world " + std::to_string(c.world));
    // The runner has already called SetUp, so that scene is closed before a new one is opened for
    // the row.
    TearDown();
    SetUp();
    Start({c.best});
    ASSERT_EQ(home()->worldTilesControllerList.size(), 6u);
    EXPECT_EQ(TileLocked(c.world), c.locked);
    EXPECT_EQ(gm->IsWorldOpen(c.world), !c.locked) << "the tile and the controller agree";
    EXPECT_EQ(tile(c.world)->infoTxt->text, engine::Localization::Get(c.info));
    EXPECT_EQ(tile(c.world)->worldNameTxt->text, c.name);
    EXPECT_EQ(tile(c.world)->bestWaveTxt->text, c.bestText);
    Select(c.world);
    // Just one of the two button variants may be found for the selected world, so this line and
    // the next always expect opposite answers.
    EXPECT_EQ(Find("HomeView/battleButton") != nullptr, !c.locked);
    EXPECT_EQ(Find("HomeView/battleLockedButton") != nullptr, c.locked);
  }
}

TEST_F(HomeViewTest, LockedWorldCannotBeStartedAndSaysWhatOpensIt) {
  // 49 is one wave short of the limit, the closest a player can get with world 2 still locked.
  Start({{49, 0, 0, 0, 0, 0}});
  Select(1);
  EXPECT_FALSE(Tap("battleButton")) << "only the locked variant is on screen";
  EXPECT_TRUE(Tap("battleLockedButton"));
  EXPECT_EQ(Toast::Last(), "Reach wave 50 in World 1 to unlock");
  EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);
  ASSERT_TRUE(TileLocked(1));
  EXPECT_EQ(tile(1)->worldTile->lockedHintTxt->text, "Reach wave 50 in World 1 to unlock") << "the tile says it too";
}

TEST_F(HomeViewTest, BattleStartsInTheWorldOnScreenAndHomeComesBackWithTheNewUnlock) {
  Start({{60, 10, 0, 0, 0, 0}});
  EXPECT_EQ(home()->scrollRectSnapperInst->currentSnap, 0) << "opens on the saved world";
  // A swipe to the left turns one page.
  Swipe({500, 500}, {300, 500});
  Seconds(0.5f);
  ASSERT_EQ(home()->scrollRectSnapperInst->currentSnap, 1);
  ASSERT_TRUE(Tap("battleButton"));
  EXPECT_EQ(gm->currentWorld, 1);
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
  EXPECT_FALSE(home()->IsShown());
  EXPECT_FALSE(tile(1)->worldImageHolder->activeSelf()) << "pictures are put away while home is hidden";
  // The bar fades instead of vanishing, so its alpha is read only after this wait.
  Seconds(0.3f);
  EXPECT_FALSE(tabs()->IsShown());
  EXPECT_EQ(tabs()->canvasGroup->alpha, 0);

  // Set directly to avoid playing 50 waves. It must be in place before BackToHome, because showing
  // home is what refreshes the tiles.
  gm->bestWaveList[1] = 50;  // as the result screen records it
  gm->BackToHome();
  EXPECT_TRUE(home()->IsShown());
  EXPECT_TRUE(tabs()->IsShown());
  EXPECT_FALSE(TileLocked(2)) << "world 3 opened by the last battle";
  EXPECT_EQ(tile(1)->infoTxt->text, engine::Localization::Get("HOME_UNLOCK_INFO_CONQUERED"));
  EXPECT_EQ(home()->scrollRectSnapperInst->currentSnap, 1) << "the carousel stays on the world just played";
}

// Some steps have a condition besides their number: step 9 starts with a best wave of 3 but not 2,
// and step 13 needs an achievement whose target is reached. Step 7 does not start from home at
// all.
TEST_F(HomeViewTest, ShowingHomeStartsTheTutorialStepsThatWaitForIt) {
  struct Case {
    int step;
    int best0;
    bool achievementReady;
    bool started;
  };
  const Case cases[] = {{9, 2, false, false}, {9, 3, false, true},   {5, 0, false, true},
                        {11, 1, false, true}, {13, 1, false, false}, {13, 1, true, true},
                        {16, 1, false, true}, {18, 1, false, true},  {7, 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + " best " + std::to_string(c.best0));
    TearDown();
    SetUp();
    Start({{c.best0, 0, 0, 0, 0, 0}, c.step});
    // One overlay for the step under test, registered now so start-up's own show fired nothing.
    engine::GameObject* overlay = scene->CreateObject("TutorialStep");
    // Switched off first, so finding it active later proves that showing home started the step.
    overlay->SetActive(false);
    auto* stepController = overlay->AddComponent<TutorialStepController>();
    // Replaces the scene's own steps with 32 empty slots, enough for the highest step in the
    // table, 18. Only the slot under test is filled, so no other overlay can react.
    TutorialController::instance->tutorialSteps.assign(32, nullptr);
    TutorialController::instance->tutorialSteps[static_cast<size_t>(c.step)] = stepController;
    if (c.achievementReady) {
      ASSERT_FALSE(AchievementsController::instance->achievementItemsList.empty());
      AchievementItemModel& a = AchievementsController::instance->achievementItemsList.front();
      // Target reached but not yet finished is the state that step 13 waits for; the first item in
      // the list is enough.
      a.isCurrentTargetReached = true;
      a.isAchievementFinished = false;
    }
    home()->ShowView();
    Frames(2);
    EXPECT_EQ(overlay->activeSelf(), c.started);
    // The buttons appear as the tutorial advances: at step 11 neither shows, at 13 only
    // achievements, and from 16 both.
    EXPECT_EQ(home()->achievementsButton->activeSelf(), c.step >= 13);
    EXPECT_EQ(home()->extraGoldBtn->activeSelf(), c.step >= 16);
  }
}

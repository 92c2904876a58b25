/*
 * Checks how a GameManager picks the start-up branch, opens worlds and keeps the player's
 * currencies. The first tests call it directly, the later ones run it in a scene, and the last one
 * builds the full game scene through the shared fixture. Prefs is the state they have in common:
 * each test that uses it empties it or opens its own file first, then reads back what the manager
 * stored. One test ends a child process abruptly to show that a credit does not depend on an
 * orderly shutdown.
 */
#include "game/core/GameManager.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../ui/GameSceneFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/cards/CardsData.h"
#include "game/core/StoredValues.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/home/BottomHomeTab.h"

namespace {

using engine::Prefs;

TEST(GameManager, TheStartUpBranchFollowsTheTutorialStepAndTheFirstWorldsBestWave) {
  // Any step above 0 is RETURNING, whatever the best wave, as {1, 0} and {31, 60} show. At step 0
  // the best wave decides: 0 is a new player, 1 to 14 skips to the upgrades, and 15 or more skips
  // to the cards.
  struct Case {
    int step, best;
    StartupBranch branch;
  } cases[] = {{0, 0, StartupBranch::NEW_PLAYER},        {0, 1, StartupBranch::SKIP_TO_UPGRADES},
               {0, 14, StartupBranch::SKIP_TO_UPGRADES}, {0, 15, StartupBranch::SKIP_TO_CARDS},
               {1, 0, StartupBranch::RETURNING},         {31, 60, StartupBranch::RETURNING}};
  for (const Case& c : cases)
    EXPECT_EQ(GameManager::ChooseStartupBranch(c.step, c.best), c.branch) << c.step << " " << c.best;
}

TEST(GameManager, WorldZeroIsAlwaysOpenAndEachNextOneAtWaveFiftyOfTheOneBefore) {
  GameManager gm;  // no maps: six worlds
  // Entry i is the best wave of world i, and a missing entry opens nothing. Only the world
  // directly before counts: {0, 50} opens world 2 although world 0 stands at 0. With six worlds
  // the last index is 5, so world 6 stays closed even after wave 99 in world 5, and so does -1.
  struct Case {
    std::vector<int> best;
    int world;
    bool open;
  } cases[] = {{{}, 0, true},          {{}, 1, false},           {{49}, 1, false},     {{50}, 1, true},
               {{50, 0}, 2, false},    {{0, 50}, 2, true},       {{60, 60}, -1, false}, {{0, 0, 0, 0, 99}, 5, true},
               {{0, 0, 0, 0, 0, 99}, 6, false}};
  for (const Case& c : cases) {
    gm.bestWaveList = c.best;
    EXPECT_EQ(gm.IsWorldOpen(c.world), c.open) << "world " << c.world << " after " << c.best.size() << " best waves";
  }
}

// A credit is in the store the moment it is made: the count-up on the counter is only its picture.
TEST(GameManager, CreditsAndDebitsAreStoredAtOnceAndTellTheCounters) {
  Prefs::DeleteAll();
  engine::Scene scene;
  // The scene is never begun or stepped here, so each stored value below must have been written by
  // the credit or debit call itself.
  auto* gm = scene.CreateObject("GameManager")->AddComponent<GameManager>();
  int told = 0;
  std::vector<float> incoming;
  engine::Connection counters = gm->currencyChanged.Connect([&told] { ++told; });
  engine::Connection sound = gm->goldIncoming.Connect([&incoming](float a) { incoming.push_back(a); });

  gm->MoreGold(10000);
  gm->MoreGems(40);
  gm->MoreCrystals(120);
  gm->MoreCoins(30);
  // The default of -1 tells a key that was never written apart from a stored 0.
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Gold", -1), 10000);
  EXPECT_EQ(Prefs::GetInt("Gem", -1), 40);
  EXPECT_EQ(Prefs::GetInt("Crystals", -1), 120);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Coin", -1), 30);
  EXPECT_EQ(told, 4);
  // Only gold announces the incoming amount. The other three currencies raise just the common
  // change signal.
  EXPECT_EQ(incoming, std::vector<float>{10000});

  gm->SubGold(400);
  gm->SubGem(41);  // more than held: nothing taken
  gm->SubCrystals(120);
  EXPECT_FLOAT_EQ(gm->currentGold, 9600);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Gold", -1), 9600);
  EXPECT_EQ(gm->currentGem, 40);
  EXPECT_EQ(Prefs::GetInt("Gem", -1), 40);
  EXPECT_EQ(gm->currentCrystal, 0);
  // Four credits and the two debits that went through make 6. The refused gem debit tells nobody,
  // while taking exactly the 120 crystals held is allowed and leaves 0.
  EXPECT_EQ(told, 6);
  Prefs::DeleteAll();
}

// The process ends (as a kill would) a few frames after a claim, while the counter still counts up:
// the claim is in the file, once.
TEST(GameManager, AKillWithACreditInFlightKeepsTheCredit) {
  // The process id in the folder's name keeps test processes that run at the same time out of each
  // other's files.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("rw-gm-kill-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "prefs.sqlite").string();
  // No frame at all, a few frames, and 59 frames of 1/60 s, just short of one second.
  for (int frames : {0, 10, 59}) {
    // Each round starts without a file, so the amounts read later can come only from this round's
    // child.
    std::filesystem::remove(path);
    // The child changes its own copy of the memory, so the file is the only way the credit can
    // reach the parent's checks.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Prefs::Open(path);
      engine::Scene scene;
      auto* gm = scene.CreateObject("GameManager")->AddComponent<GameManager>();
      scene.Begin();
      gm->MoreGold(10000);
      gm->MoreGems(40);
      for (int i = 0; i < frames; ++i) scene.Step(1.0f / 60);
      // _exit runs no destructors and no exit handlers, so nothing can write the credit late on
      // the way out.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    Prefs::OpenReadOnly(path);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Gold", -1), 10000) << "killed after " << frames << " frames";
    EXPECT_EQ(Prefs::GetInt("Gem", -1), 40) << "killed after " << frames << " frames";
    // Closed before the next round removes the file and forks, so the next child does not inherit
    // this open store.
    Prefs::Close();
  }
  std::filesystem::remove_all(folder);
}

// The first-run branch on the real start-up: what each step and best wave of the first world leave
// in the store and on screen.
class GameManagerStartupTest : public GameSceneFixture {};

TEST_F(GameManagerStartupTest, TheFirstRunBranchesAsATable) {
  // Traced for {0, 15}: the cards branch moves the step to 30 and unlocks, while 14 only moves it
  // to 19. A start at step 7 or 31 keeps its step and gets no unlock, even with a best wave of 60,
  // because the skips apply only from step 0.
  struct Case {
    int step, best;
    int stepAfter;
    bool unlocked;     // cards and research open, a tutorial chest and one more card slot
    bool controlsShown;
  } cases[] = {{0, 0, 0, false, false},  {0, 14, 19, false, true}, {0, 15, 30, true, true},
               {0, 60, 30, true, true},  {7, 0, 7, false, true},   {31, 60, 31, false, true}};
  for (const Case& c : cases) {
    // The previous scene goes before the store is emptied, so nothing it might write while being
    // destroyed reaches the next case.
    scene.reset();
    Prefs::DeleteAll();
    // This step is static and outlives the scene, so the last case's value has to be cleared by
    // hand.
    TutorialController::tutorialStepReached = 0;
    Prefs::SetInt("tutorialStepReached", c.step);
    // A best wave of 0 is left out of the store, which is how a first start looks.
    if (c.best > 0) StoredValues::SetIntArray("BestWaveList", {c.best});
    BuildScene();
    scene->Begin();
    Frames(2);
    const std::string label = std::to_string(c.step) + "/" + std::to_string(c.best);
    EXPECT_EQ(TutorialController::tutorialStepReached, c.stepAfter) << label;
    EXPECT_EQ(Prefs::GetInt("tutorialStepReached", -1), c.stepAfter) << label;
    EXPECT_EQ(gm->isCardsUnlocked, c.unlocked) << label;
    EXPECT_EQ(StoredValues::GetBool("isCardsUnlocked", false), c.unlocked) << label;
    EXPECT_EQ(StoredValues::GetBool("isResearchUnlocked", false), c.unlocked) << label;
    int copies = 0;
    // Copies and levels are added up, so a card from the chest counts in whichever of the two it
    // is held.
    for (const CardItemModel& card : CardsData::instance->cardItemsList) copies += card.cardsCollectedCurrentNum + card.cardCurrentLevel;
    EXPECT_EQ(copies > 0, c.unlocked) << label << ": the tutorial's chest";
    EXPECT_EQ(Prefs::HasKey(CardsData::slotsKey), c.unlocked) << label << ": the extra card slot";
    EXPECT_EQ(ui->homeTab->IsShown(), c.controlsShown) << label;
    EXPECT_TRUE(gm->isEverythingLoaded) << label;
    EXPECT_EQ(Prefs::GetInt("RemainRetrive", -1), 5) << label << ": the first start's revives";
  }
}

}  // namespace

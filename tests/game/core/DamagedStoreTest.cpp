// Stored values the game could never have written, read at start on the real scene: each one the
// battle uses as it stands reads as the nearest value the game can produce.

#include <gtest/gtest.h>

#include <limits>

#include "../ui/GameSceneFixture.h"
#include "engine/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/core/ConfigManager.h"
#include "game/core/GlobalVars.h"
#include "game/research/ResearchLabData.h"

namespace {
class DamagedStoreTest : public GameSceneFixture {
 protected:
  void TearDown() override {
    GameSceneFixture::TearDown();
    Quorvik::GlobalVars::ResetToDefaults();
  }
  void StartOver() {
    Quorvik::GlobalVars::ResetToDefaults();
    engine::Prefs::SetInt("tutorialStepReached", 31);
    BuildScene();
    scene->Begin();
    Frames(2);
  }
  float BattleTimeScale() {
    gm->InitGame();
    Frames(1);
    return engine::Time::timeScale;
  }
};
}  // namespace

TEST_F(DamagedStoreTest, TheBattleSpeedIsOneTheSpeedButtonCanReach) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float stored : {0.0f, -1.0f, nan, 1e6f, 1.7f}) {
    engine::Prefs::DeleteAll();
    engine::Prefs::SetFloat("gameSpeedTimeScale", stored);
    StartOver();
    const float top = static_cast<float>(ResearchLabData::instance->getResearchItemByName("GAME_SPEED")->currentValue);
    // Off the steps: the step below; past the top: the top; no speed at all: 1.
    const float expected = stored == 1e6f ? Quorvik::GlobalVars::ClampGameSpeed(1e6f, top) : stored == 1.7f ? 1.5f : 1.0f;
    EXPECT_EQ(BattleTimeScale(), expected) << stored;
    EXPECT_GE(engine::Time::timeScale, 1) << stored;
    EXPECT_LE(engine::Time::timeScale, top + 0.5f) << stored;
    scene.reset();
  }
}

TEST_F(DamagedStoreTest, CountsAndIndicesKeepToTheirRanges) {
  engine::Prefs::SetInt("RemainRetrive", 99);
  engine::Prefs::SetInt("World", 40);
  engine::Prefs::SetInt("TurretUnlockAtkLevel", 99);
  engine::Prefs::SetInt("TurretUnlockHpLevel", -3);
  engine::Prefs::SetInt("Gem", -50);
  engine::Prefs::SetFloat("Gold", std::numeric_limits<float>::quiet_NaN());
  StartOver();
  EXPECT_EQ(gm->remainRetrive, 5) << "at most five revives";
  EXPECT_EQ(gm->currentWorld, 0);
  const int atkTiers = static_cast<int>(gm->configManager->turretLockConfig.ATK.size());
  EXPECT_EQ(gm->turretUnlockAtkLevel, atkTiers - 1);
  EXPECT_EQ(gm->turretUnlockHpLevel, 0);
  EXPECT_EQ(gm->currentGem, 0);
  EXPECT_EQ(gm->currentGold, 0);
  engine::Prefs::SetInt("RemainRetrive", -4);
  scene.reset();
  StartOver();
  EXPECT_EQ(gm->remainRetrive, 0);
}

// Counters at int's top once overflowed on the next gain ("Gem" went negative): they stay at the top.
TEST_F(DamagedStoreTest, CountersAtTheTopSaturateOnTheNextGain) {
  constexpr int kTop = std::numeric_limits<int>::max();
  engine::Prefs::SetInt("GamesPlayed", kTop);
  engine::Prefs::SetInt("Gem", kTop);
  engine::Prefs::SetInt("Crystals", kTop);
  engine::Prefs::SetInt("LAB_HP", kTop);
  StartOver();
  gm->InitGame();
  Frames(1);
  EXPECT_EQ(engine::Prefs::GetInt("GamesPlayed"), kTop);
  gm->MoreGems(5);
  gm->MoreCrystals(5);
  EXPECT_EQ(engine::Prefs::GetInt("Gem"), kTop);
  EXPECT_EQ(engine::Prefs::GetInt("Crystals"), kTop);
  ResearchLabItemModel* hp = ResearchLabData::instance->getResearchItemByName("HP");
  ASSERT_NE(hp, nullptr);
  EXPECT_EQ(hp->researchItemLevel, kTop);
  hp->UpgradeResearchLevel();
  EXPECT_EQ(hp->researchItemLevel, kTop);
  EXPECT_EQ(engine::Prefs::GetInt("LAB_HP"), kTop);
}

// The reward coin stream: coins leave one after another, fly their paths at a steady speed and
// switch off at the corner marker.

#include "game/ui/battle/GetCoinVfx.h"

#include "BattleScreenFixture.h"
#include "game/battle/TurretController.h"
#include "game/ui/battle/CoinFXTarget.h"
#include "game/ui/battle/FlyCoin.h"

// The test has no fixture, so it resets the engine clock itself before and after. The legs are 1
// and 2 units long and a frame covers 20 / 60, a third of a unit, so the flight takes nine frames
// and the test runs ten. Reaching a point advances pathIndex and loads the following point into
// nextPos; reaching the last one puts the index and the speed back to 0.
TEST(FlyCoin, FliesThroughItsPointsAtTwentyUnitsASecondAndSwitchesOffAtTheLast) {
  engine::Time::Reset();
  engine::Scene scene;
  engine::GameObject* object = scene.CreateObject("FlyCoin");
  auto* coin = object->AddComponent<FlyCoin>();
  coin->path = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}};
  scene.Begin();
  coin->StartFly();
  EXPECT_EQ(object->transform()->position(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(coin->nextPos, (engine::Vector3{1, 0, 0}));
  scene.Step(engine::Time::kFrameStep);
  EXPECT_NEAR(object->transform()->position().x, 20.0f / 60, 1e-4f);
  for (int i = 0; i < 3; ++i) scene.Step(engine::Time::kFrameStep);
  EXPECT_EQ(coin->pathIndex, 1);
  EXPECT_EQ(coin->nextPos, (engine::Vector3{1, 2, 0}));
  for (int i = 0; i < 6; ++i) scene.Step(engine::Time::kFrameStep);  // 2 units: six frames
  EXPECT_TRUE(coin->stopFly);
  EXPECT_EQ(coin->pathIndex, 0);
  EXPECT_EQ(coin->speed, 0);
  EXPECT_FALSE(object->activeSelf());
  engine::Time::Reset();
}

namespace {
class GetCoinVfxTest : public BattleScreenFixture {};
}  // namespace

TEST_F(GetCoinVfxTest, TheBossRewardPaysAndSendsCoinsFromTheTurretToTheTopLeftCorner) {
  Build();
  int hidden = 0;
  engine::Connection link = view->bossRewardPaid.Connect([&hidden] { ++hidden; });
  StartBattle();
  engine::GameObject* target = scene->FindObject("CoinFXTarget");
  EXPECT_NEAR(target->transform()->position().x, -5.4f + 0.5f, 1e-3f);
  EXPECT_NEAR(target->transform()->position().y, 9.6f - 0.5f, 1e-3f);

  // Both payouts are five times the last wave's: 3 gold become 15 within the call itself, while 4
  // coins become 20 through a tween, so the coin total is read last.
  gm->lastWave_Gold_Won = 3;
  gm->lastWave_Coins_Won = 4;
  view->GetBossRewardCB();
  EXPECT_EQ(gm->goldInGame, 15);
  EXPECT_EQ(hidden, 1);
  std::vector<FlyCoin*>& coins = view->getCoinVfx->coinObjectList;
  ASSERT_FALSE(coins.empty());
  EXPECT_TRUE(coins[0]->gameObject()->activeSelf());
  EXPECT_FALSE(coins[1]->gameObject()->activeSelf()) << "the next coin leaves 0.075 s later";
  EXPECT_EQ(coins[0]->path.front(), gm->turretController->transform()->position());
  EXPECT_EQ(coins[0]->path.back(), target->transform()->position());
  // Five frames are about 0.083 s, just past the 0.075 s gap between two coins.
  Frames(5);
  EXPECT_TRUE(coins[1]->gameObject()->activeSelf());
  Seconds(2);
  for (FlyCoin* coin : coins) EXPECT_FALSE(coin->gameObject()->activeSelf());
  Seconds(0.2f);
  EXPECT_EQ(gm->currentCoin, 20) << "five times the last wave's coins, after their tween";
}

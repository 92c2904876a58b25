// The Factory badge on the real scene: shown within a second of something becoming affordable (a
// permanent level or the next tier of a watched tab), hidden within a second of it no longer being
// so, never for a line at its cap, and left alone while the tab bar is away.

#include <gtest/gtest.h>

#include <algorithm>

#include "FactoryFixture.h"

namespace {
using TYPE = UpgradeItemModel::TYPE;

class CheckFactoryNotificationControllerTest : public FactoryFixture {
 protected:
  // The cheapest listed Factory row, in gold.
  float CheapestRow() const {
    float cheapest = 1e30f;
    for (const UpgradeItem* row : UpgradeItem::upgradeItems)
      if (row->type == UpgradeItem::TYPE::FACTORY && row->gameObject()->activeInHierarchy() && !row->currentData->IsAtCap())
        cheapest = std::min(cheapest, row->EffectivePrice());
    return cheapest;
  }
};
}  // namespace

TEST_F(CheckFactoryNotificationControllerTest, FollowsTheGoldWithinASecond) {
  StartFactory({0, {}});
  ASSERT_NE(badge(), nullptr);
  Seconds(1.1f);
  EXPECT_FALSE(BadgeShown());

  const float price = CheapestRow();
  gm->currentGold = price - 1;
  Seconds(1.1f);
  EXPECT_FALSE(BadgeShown()) << "one gold short of the cheapest row";
  gm->currentGold = price;
  Seconds(1.05f);
  EXPECT_TRUE(BadgeShown());
  gm->currentGold = 0;
  Seconds(1.05f);
  EXPECT_FALSE(BadgeShown());
}

TEST_F(CheckFactoryNotificationControllerTest, ANextTierItCanPayForShowsIt) {
  // The resource tab's one free line is priced far above its next tier.
  StartFactory({0, {{"WAVE_GOLD_BONUS", 400}}});
  badge()->typeOfUpgradesToCheck = {TYPE::COIN};
  const int tierPrice = locks().RESOURCE[1].unlockPrice;
  ASSERT_GT(Row("WAVE_GOLD_BONUS")->EffectivePrice(), static_cast<float>(tierPrice));
  gm->currentGold = static_cast<float>(tierPrice - 1);
  Seconds(1.1f);
  EXPECT_FALSE(BadgeShown());
  gm->currentGold = static_cast<float>(tierPrice);
  Seconds(1.1f);
  EXPECT_TRUE(BadgeShown());
  // A tier of a tab the badge does not watch is no reason.
  badge()->typeOfUpgradesToCheck = {TYPE::HP};
  gm->currentGold = 0;
  Seconds(1.1f);
  EXPECT_FALSE(BadgeShown());
}

TEST_F(CheckFactoryNotificationControllerTest, ALineAtItsCapNeverShowsIt) {
  // Every ally tier open, every ally line priced out of reach but one, which sits at or below its cap.
  struct Case {
    int fireballLevel;
    bool shown;
  };
  for (Case c : {Case{6, false}, Case{5, true}}) {
    SCOPED_TRACE(c.fireballLevel);
    std::map<std::string, int> levels{{"TurretUnlockAlliesLevel", 3}};
    for (const char* name : {"FIREBALL_DAMAGE", "SAT_STUN_DURATION", "BOMB_COUNT", "BOMB_DAMAGE", "BOOM_RANGE",
                             "MISSILE_COUNT", "MISSILE_DAMAGE", "MISSILE_CD"})
      levels[name] = 5000;
    levels["FIREBALL_COUNT"] = c.fireballLevel;
    StartFactory({20000, levels});
    badge()->typeOfUpgradesToCheck = {TYPE::SATELLITE};
    UpgradeItem* fireballs = Row("FIREBALL_COUNT");
    ASSERT_NE(fireballs, nullptr);
    ASSERT_EQ(fireballs->currentData->IsAtCap(), !c.shown);
    ASSERT_LE(fireballs->EffectivePrice(), 20000);
    ASSERT_GT(Row("BOMB_COUNT")->EffectivePrice(), 20000);
    Seconds(1.1f);
    EXPECT_EQ(BadgeShown(), c.shown);
  }
}

TEST_F(CheckFactoryNotificationControllerTest, StandsStillWhileTheTabBarIsAway) {
  StartFactory({0, {}});
  Seconds(1.1f);
  ASSERT_FALSE(BadgeShown());
  tabs()->HideView();
  gm->currentGold = 100000;
  Seconds(2);
  EXPECT_FALSE(BadgeShown());
  tabs()->ShowView();
  Seconds(1.1f);
  EXPECT_TRUE(BadgeShown());
}

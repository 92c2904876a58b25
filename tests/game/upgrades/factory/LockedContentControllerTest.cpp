// Locked controls say so: the lines a tier brings are previewed in the Factory's unlock panel, and
// tapping one shows the "LOCKED_CONTENT" notice without buying anything.

#include <gtest/gtest.h>

#include "FactoryFixture.h"
#include "game/upgrades/factory/LockedContentController.h"

namespace {
class LockedContentControllerTest : public FactoryFixture {};
}  // namespace

TEST_F(LockedContentControllerTest, ATapOnALockedLineShowsTheNotice) {
  StartFactory({100000, {}});
  OpenFactory();
  const std::string name = locks().ATK[1].attSet[0];
  engine::GameObject* slot = Find("FactoryView/lockedItem:" + name);
  ASSERT_NE(slot, nullptr);
  EXPECT_NE(slot->GetComponent<LockedContentController>(), nullptr);
  ASSERT_TRUE(Tap("FactoryView/lockedItem:" + name));
  EXPECT_EQ(Toast::Last(), engine::Localization::Get("LOCKED_CONTENT"));
  Seconds(0.3f);
  EXPECT_TRUE(toast()->IsShown());
  EXPECT_EQ(gm->currentGold, 100000);
  EXPECT_EQ(gm->turretUnlockAtkLevel, 0);
}

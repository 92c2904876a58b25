// The driver's single-field dump: every top-level field comes out as the whole dump has it.

#include <gtest/gtest.h>

#include "HomeFixture.h"

namespace {

class StateFieldTest : public HomeFixture {};

TEST_F(StateFieldTest, EachFieldAloneEqualsTheWholeDumpsField) {
  Start({});
  for (bool inBattle : {false, true}) {
    SCOPED_TRACE(inBattle ? "battle" : "home");
    if (inBattle) {
      ASSERT_TRUE(Tap("battleButton"));
      Frames(30);
    }
    const nlohmann::json whole = GameScene::StateDump(*scene);
    ASSERT_GT(whole.size(), 30u);
    for (const auto& [key, value] : whole.items()) {
      const nlohmann::json one = GameScene::StateDump(*scene, key);
      ASSERT_TRUE(one.contains(key)) << key;
      EXPECT_EQ(one[key], value) << key;
    }
    // A field built on its own comes alone; an unknown one gets the whole dump to search.
    EXPECT_EQ(GameScene::StateDump(*scene, "views").size(), 1u);
    EXPECT_EQ(GameScene::StateDump(*scene, "noSuchField"), whole);
  }
}

}  // namespace

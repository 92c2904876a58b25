// The quests pop-up as drawn: the daily tab with a star bar part filled and its chests in their
// three looks, the achievement list with a tier waiting, and the doubling pop-up over it.
// Set RINGWARDEN_SCREENSHOTS to a folder to keep the pictures.

#include <algorithm>

#include "../ScreenshotFixture.h"
#include "QuestsFixture.h"

namespace {

class QuestsRenderTest : public ScreenshotFixture<QuestsFixture> {
 protected:
  static bool Goldish(engine::Color c) { return c.r > 0.75f && c.g > 0.45f && c.b < 0.35f; }
  static bool Greenish(engine::Color c) { return c.g > 0.55f && c.r < 0.55f && c.b < 0.5f; }
  static bool Greyish(engine::Color c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.2f && c.r > 0.3f;
  }
  // A point on a button's face, clear of its label.
  engine::Color FaceOf(const std::string& path) const {
    engine::Rect r = RectOf(path);
    return Pixel({r.x + 12, r.y + r.h * 0.45f});
  }
};

}  // namespace

TEST_F(QuestsRenderTest, TheDailyTabWithItsStarBarAndChests) {
  // 37 stars: the first chest (20) opened, the second (40) not yet reached; one quest to claim.
  StartQuests({.daily = {{"LOGIN", {1, 1, 1}}, {"KILL_MONSTERS", {120, 0, 0}}, {"WATCH_ADS", {3, 1, 0}}},
               .stars = 37,
               .chests = {true, false, false, false, false}});
  OpenQuests();
  Seconds(1.2f);  // the bars have filled
  Shoot("quests-daily");
  EXPECT_EQ(ChestLook(1), "opened");
  EXPECT_EQ(ChestLook(2), "idle");
  engine::Rect bar = RectOf("dailyQuestsStarsSlider");
  EXPECT_TRUE(Goldish(Pixel({bar.x + bar.w * 0.3f, bar.y + bar.h / 2}))) << "37 of 100 stars fill past 30%";
  EXPECT_FALSE(Goldish(Pixel({bar.x + bar.w * 0.45f, bar.y + bar.h / 2}))) << "and stop before 45%";
  EXPECT_TRUE(Greenish(FaceOf("DailyQuestCell:WATCH_ADS/claimButton")));
  EXPECT_TRUE(Greyish(FaceOf("DailyQuestCell:KILL_MONSTERS/claimButton")));
}

TEST_F(QuestsRenderTest, TheAchievementListAndTheDoublingPopUp) {
  StartQuests({.achievements = {{"KILL_MONSTERS", {1, 130, 0}}, {"KILL_BOSSES", {0, 1, 0}}, {"UNLOCK_WORLD", {0, 1, 0}}}});
  OpenAchievements();
  Seconds(1.2f);
  Shoot("quests-achievements");
  EXPECT_TRUE(Greenish(FaceOf("AchievementCell:KILL_BOSSES/claimButton")));
  EXPECT_TRUE(Greyish(FaceOf("AchievementCell:KILL_MONSTERS/claimButton")));
  // 130 of 500 kills: a quarter of the bar.
  engine::Rect bar = RectOf("AchievementCell:KILL_MONSTERS/progressBar");
  EXPECT_TRUE(Goldish(Pixel({bar.x + bar.w * 0.18f, bar.y + bar.h / 2})));
  EXPECT_FALSE(Goldish(Pixel({bar.x + bar.w * 0.4f, bar.y + bar.h / 2})));

  ASSERT_TRUE(Tap("AchievementCell:KILL_BOSSES/claimButton"));
  Seconds(0.3f);
  Shoot("quests-doubling");
  engine::Rect once = RectOf("claimRewardNormalBtn"), twice = RectOf("claimRewardDoubleBtn");
  EXPECT_TRUE(Greenish(Pixel({once.x + 12, once.y + once.h * 0.45f})));
  EXPECT_GT(once.x, twice.x) << "the doubled claim comes first";
}

/*
 * Checks the shared helpers in Common: level values and prices, triangular sums, chance rolls,
 * countdown texts, rarity colours and the search for the nearest collider. Most tests run a table
 * of cases through a helper and print the case on failure. Chance rolls draw from the engine's
 * global random source, so that test seeds it first. The collider tests build a small scene, since
 * the search works on live transforms.
 */
#include "game/core/Common.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/scene/Scene.h"

namespace {

// One set of inputs with two results, since attack and health take the same arguments and differ
// only in their multiplier term.
struct ValueCase {
  const char* what;
  double startValue, levelUpBase;
  int level;
  double levelUpMulti;
  double attack, health;
};

// Both values are start + base * L plus the multiplier times a triangular number, L(L+1)/2 for
// attack and L(L-1)/2 for health. At level 3 with 10, 2 and 0.5 that is 10 + 6 + 3 = 19 for attack
// and 10 + 6 + 1.5 = 17.5 for health.
TEST(Common, LevelValueFormulas) {
  const ValueCase cases[] = {
      {"level 0 is the start value", 10, 2, 0, 0.5, 10, 10},
      {"level 0 ignores the growth", 7.25, 1e9, 0, -1e9, 7.25, 7.25},
      {"level 1: attack adds one multiplier, health none", 10, 2, 1, 0.5, 12.5, 12},
      {"level 3: triangular terms 6 and 3", 10, 2, 3, 0.5, 19, 17.5},
      {"level 10", 1, 0.1, 10, 0.01, 1 + 10 * 0.1 + 55 * 0.01, 1 + 10 * 0.1 + 45 * 0.01},
      // Left to right: 1e16 + 1 rounds back to 1e16 before the multiplier term is added.
      {"summed in the stated order", 1e16, 1, 1, 1, 1e16, 1e16},
  };
  for (const ValueCase& c : cases) {
    // The comparison is exact, so the order of the additions matters. Adding the two growth terms
    // first would give 1e16 + 2 for attack in the last case, which a double can hold, and the test
    // would fail.
    EXPECT_EQ(Common::CalTurretAttackValue(c.startValue, c.levelUpBase, c.level, c.levelUpMulti), c.attack) << c.what;
    EXPECT_EQ(Common::CalTurretHpValue(c.startValue, c.levelUpBase, c.level, c.levelUpMulti), c.health) << c.what;
  }
}

TEST(Common, LevelPriceFormulas) {
  struct Case {
    const char* what;
    int startPrice, levelUpBasePrice, level, levelUpMultiPrice;
    float expected;
  };
  // Attack and health prices share one formula, start + base * L + multiplier * L(L-1)/2. Level
  // 37837 with multiplier 3 gives 2147401098, still inside the int range, while one level more
  // would give 2147514609 and be held at INT_MAX.
  const Case cases[] = {
      {"level 0 is the start price", 100, 20, 0, 5, 100},
      {"level 0 ignores the growth", 100, INT_MAX, 0, INT_MAX, 100},
      {"level 1 adds one base price", 100, 20, 1, 5, 120},
      {"level 3 uses L(L-1)/2 = 3", 100, 20, 3, 5, 175},
      {"level 50", 10, 3, 50, 2, 10 + 150 + 2 * 1225},
      // Past the int range a price holds at INT_MAX: it never wraps negative (a negative price
      // would pay the player for buying).
      {"held at the int range, not wrapped", INT_MAX, 1, 1, 0, static_cast<float>(INT_MAX)},
      {"a level no career reaches", 20, 6, 1000000, 3, static_cast<float>(INT_MAX)},
      {"the last level inside the range", 0, 0, 37837, 3, static_cast<float>(3 * (37837LL * 37836 / 2))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Common::CalTurretAttackPrice(c.startPrice, c.levelUpBasePrice, c.level, c.levelUpMultiPrice),
              c.expected)
        << c.what;
    EXPECT_EQ(Common::CalTurretHpPrice(c.startPrice, c.levelUpBasePrice, c.level, c.levelUpMultiPrice), c.expected)
        << c.what;
  }
}

TEST(Common, TriangularNumbersAreWholeAndHeldAtTheIntRange) {
  EXPECT_EQ(Common::SumSequence(3), 6);
  EXPECT_EQ(Common::SumSequencePrice(3), 3);
  EXPECT_EQ(Common::SumSequence(0), 0);
  EXPECT_EQ(Common::SumSequencePrice(1), 0);
  EXPECT_EQ(Common::SumSequence(46340), 1073720970);
  // The sum fits an int but the product 65535 * 65536 before halving does not, so the
  // multiplication needs a wider type.
  EXPECT_EQ(Common::SumSequence(65535), 2147450880);
  // The first triangular numbers past INT_MAX hold there instead of wrapping.
  EXPECT_EQ(Common::SumSequence(65536), INT_MAX);
  // SumSequencePrice(n) equals SumSequence(n - 1), so its first held argument is one higher, 65537
  // instead of 65536.
  EXPECT_EQ(Common::SumSequencePrice(65537), INT_MAX);
  EXPECT_EQ(Common::SumSequence(INT_MAX), INT_MAX);
  // A stored level of a million gives a large, positive health, not a negative one.
  EXPECT_GT(Common::CalTurretHpValue(100, 10, 1000000, 0.5), 1e9);
}

// The first two counters must stay at 0: one counts failures at rates of 1 and above, the other
// successes at a negative rate.
TEST(Common, IsRateSucceedsWhenTheDrawIsAtMostTheRate) {
  engine::Random::InitState(7);
  int alwaysFailed = 0, neverSucceeded = 0, quarter = 0;
  for (int i = 0; i < 10000; ++i) {
    alwaysFailed += !Common::IsRate(1);
    alwaysFailed += !Common::IsRate(1.5f);
    neverSucceeded += Common::IsRate(-0.1f);
    quarter += Common::IsRate(0.25f);
  }
  EXPECT_EQ(alwaysFailed, 0);
  EXPECT_EQ(neverSucceeded, 0);
  // The standard deviation for 10000 rolls at 0.25 is about 43, so a margin of 250 leaves ample
  // room for chance while still catching a wrong rate.
  EXPECT_NEAR(quarter, 2500, 250);

  // A draw equal to the rate succeeds; one just above it fails.
  engine::Random::InitState(11);
  const float draw = engine::Random::Value();
  // Seeding again with the same number replays the same draw, so IsRate meets exactly the value
  // read above.
  engine::Random::InitState(11);
  EXPECT_TRUE(Common::IsRate(draw));
  engine::Random::InitState(11);
  // nextafter gives the closest float below the draw, the smallest step that must turn success
  // into failure.
  EXPECT_FALSE(Common::IsRate(std::nextafter(draw, -1.0f)));
}

// Fractions of a second are cut off, not rounded, so 59.9 stays at 59. The minutes form has no
// hours and keeps counting, giving "61m 1s" for 3661 where the other form gives "01:01:01". Its
// hours field has at least two digits and grows to three at 360000 seconds.
TEST(Common, CountdownTexts) {
  struct Case {
    float seconds;
    const char* minutes;
    const char* hours;
  };
  const Case cases[] = {
      {59.9f, "0m 59s", "00:00:59"},      {125.7f, "2m 5s", "00:02:05"},     {0, "0m 0s", "00:00:00"},
      {3661, "61m 1s", "01:01:01"},       {3600, "60m 0s", "01:00:00"},      {86399.5f, "1439m 59s", "23:59:59"},
      {359999, "5999m 59s", "99:59:59"},  {360000, "6000m 0s", "100:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Common::ConvertTimer(c.seconds), c.minutes) << c.seconds;
    EXPECT_EQ(Common::ConvertTimerHour(c.seconds), c.hours) << c.seconds;
  }
  // Converting NaN to an integer is undefined in C++, so it has to be caught before the
  // conversion.
  EXPECT_EQ(Common::ConvertTimer(NAN), "0m 0s");
}

// Rarities 0 to 3 have their own colours, and a number outside that range, on either side, gives
// white.
TEST(Common, CardRarityColours) {
  struct Case {
    int rarity;
    engine::Color colour;
  };
  const Case cases[] = {
      {0, {8 / 255.0f, 169 / 255.0f, 1, 1}}, {1, {200 / 255.0f, 8 / 255.0f, 1, 1}}, {2, {1, 0.96f, 0.03f, 1}},
      {3, {6 / 255.0f, 1, 0, 1}},            {4, {1, 1, 1, 1}},                      {-1, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    const engine::Color got = Common::GetCardTypeColor(c.rarity);
    EXPECT_FLOAT_EQ(got.r, c.colour.r) << c.rarity;
    EXPECT_FLOAT_EQ(got.g, c.colour.g) << c.rarity;
    EXPECT_FLOAT_EQ(got.b, c.colour.b) << c.rarity;
    EXPECT_FLOAT_EQ(got.a, 1) << c.rarity;
  }
}

class FindNearestObject : public ::testing::Test {
 protected:
  engine::Collider2D* Enemy(const char* name, engine::Vector3 position) {
    engine::GameObject* object = scene.CreateObject(name);
    object->transform()->SetPosition(position);
    return object->AddComponent<engine::CircleCollider2D>();
  }

  // Must be declared before center, because members are initialised in this order and center is
  // created inside this scene.
  engine::Scene scene;
  engine::Transform& center = *scene.CreateObject("turret")->transform();
};

TEST_F(FindNearestObject, PicksTheNearestInThePlane) {
  engine::Collider2D* far = Enemy("far", {5, 0, 0});
  engine::Collider2D* near = Enemy("near", {0, 2, 0});
  engine::Collider2D* deep = Enemy("deep", {0, 3, -100});  // z does not count
  EXPECT_EQ(Common::FindNearestObject({far, near, deep}, center), near->gameObject());
  // In the plane deep is 3 away and far is 5. If z counted, deep would be about 100 away and far
  // would win.
  EXPECT_EQ(Common::FindNearestObject({far, deep}, center), deep->gameObject());

  center.SetPosition({5, 1, 0});
  // From (5, 1) far is 1 away while near and deep are both more than 5 away, so the result follows
  // the centre and not the origin or the list order.
  EXPECT_EQ(Common::FindNearestObject({near, deep, far}, center), far->gameObject());
}

// The three colliders lie exactly 3 from the centre, so a later one may replace the current best
// only when it is strictly nearer. Listing them in two orders shows that position in the list
// decides, not the order of creation.
TEST_F(FindNearestObject, EqualDistancesKeepTheEarlier) {
  engine::Collider2D* left = Enemy("left", {-3, 0, 0});
  engine::Collider2D* right = Enemy("right", {3, 0, 0});
  engine::Collider2D* up = Enemy("up", {0, 3, 0});
  EXPECT_EQ(Common::FindNearestObject({right, left, up}, center), right->gameObject());
  EXPECT_EQ(Common::FindNearestObject({up, right, left}, center), up->gameObject());
}

TEST_F(FindNearestObject, OneColliderOrNone) {
  engine::Collider2D* only = Enemy("only", {100, 100, 0});
  // The collider is about 141 units away and is still returned, so the search applies no range
  // limit at that distance.
  EXPECT_EQ(Common::FindNearestObject({only}, center), only->gameObject());
  EXPECT_EQ(Common::FindNearestObject({}, center), nullptr);
}

}  // namespace

// Floating texts: they rise from where something happened, shrink away and go back to the pool,
// coloured by what they tell.

#include "game/ui/battle/FloatingText.h"

#include "BattleScreenFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/EnemyGenerator.h"

namespace {

// Raises the game's signals by hand instead of fighting a battle, then looks at the text object
// each signal brought out of the pool.
class FloatingTextTest : public BattleScreenFixture {
 protected:
  // Finds the first text in use that came from the named template, or null. Both conditions are
  // needed: gift and attack texts are looked up under the same parent, and a text already back in
  // the pool must not count.
  FloatingText* Spawned(const char* templateName) const {
    std::vector<FloatingText*> texts;
    scene->FindObject("FloatingTexts")->GetComponentsInChildren<FloatingText>(texts);
    for (FloatingText* t : texts)
      if (scene->pool().IsSpawned(t->gameObject()) && t->gameObject()->name == templateName) return t;
    return nullptr;
  }
  static engine::Vector2 Position(const FloatingText* t) {
    return engine::RectTransform::Of(t->gameObject())->anchoredPosition;
  }
};

}  // namespace

TEST_F(FloatingTextTest, ARewardTextRisesFromItsPlaceShrinksAwayAndReturnsToThePool) {
  Build();
  gm->giftShown.Emit("+5", GiftItem::TYPE::COIN, {1.2f, 2.4f, 0});
  const char* name = "GiftFloatingText";
  FloatingText* text = Spawned(name);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->contentText->text, "+5");
  EXPECT_EQ(text->contentText->color, text->colorArr[1]) << "coins take the second colour";
  // Without a camera, the default camera's view: 640 px for 9.6 units.
  const engine::Vector2 start = Position(text);
  // One unit is 640 / 9.6 = 66.67 px, so x = 360 + 80 = 440 and y = 640 - 160 = 480. World y is
  // subtracted because it grows upwards while screen y grows downwards.
  EXPECT_NEAR(start.x, 360 + 1.2f * 640 / 9.6f, 0.01f);
  EXPECT_NEAR(start.y, 640 - 2.4f * 640 / 9.6f, 0.01f);
  EXPECT_GE(text->MoveYRange, text->moveYRandomValueStartRange);
  EXPECT_LE(text->MoveYRange, text->moveYRandomValueEndRange);

  // The extra 0.05 s lets the rise finish, so the position can be compared with its end. The waits
  // below add up from there: 0.95 s after the rise the text is still full size, at 1.25 s it is
  // shrinking, at 1.55 s it is gone.
  Seconds(text->moveYRangeDuration + 0.05f);
  EXPECT_NEAR(Position(text).y, start.y - text->MoveYRange, 0.01f) << "up the screen by its rise";
  EXPECT_NEAR(Position(text).x, start.x + text->MoveXRange, 0.01f);
  Seconds(0.9f);
  EXPECT_FLOAT_EQ(text->transform()->localScale.x, 1) << "it stays a second before it shrinks";
  Seconds(0.3f);
  EXPECT_LT(text->transform()->localScale.x, 1);
  EXPECT_LT(text->contentText->fontSize, 34);
  EXPECT_LT(text->gameObject()->GetComponent<engine::CanvasGroup>()->alpha, 1);
  Seconds(0.3f);
  EXPECT_FALSE(text->gameObject()->activeSelf());
  EXPECT_EQ(scene->pool().SpawnedCount(BattleScreenScene::kGiftTextTemplate), 0u);
  // One free object and none in use show that the text was returned rather than destroyed, which
  // the reuse below depends on.
  EXPECT_EQ(scene->pool().FreeCount(BattleScreenScene::kGiftTextTemplate), 1u);

  // The next reward reuses it, with the rise it drew the first time and its full size back.
  const float rise = text->MoveYRange;
  gm->giftShown.Emit("+1", GiftItem::TYPE::GOLD, {0, 0, 0});
  EXPECT_EQ(Spawned(name), text);
  EXPECT_EQ(text->MoveYRange, rise);
  EXPECT_EQ(text->contentText->fontSize, 34);
  EXPECT_EQ(text->contentText->color, text->colorArr[0]) << "gold takes the first colour";
}

TEST_F(FloatingTextTest, EachKindTakesItsColourAndAGemKeepsTheColourItHad) {
  Build();
  struct Case {
    FloatingTextKind kind;
    size_t slot;
  };
  const Case cases[] = {{FloatingTextKind::ATTACK, 3}, {FloatingTextKind::CRIT, 2}, {FloatingTextKind::DEAD_HIT, 4}};
  for (const Case& c : cases) {
    gm->enemyGenerator->damageShown.Emit("12", c.kind, engine::Vector3{0, 0, 0});
    FloatingText* text = Spawned("AttackFloatingText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->contentText->color, text->colorArr[c.slot]) << static_cast<int>(c.kind);
    // Spawned returns the first match, so a text still in use here could be mistaken for the next
    // case's.
    Seconds(2.5f);
  }
  gm->giftShown.Emit("+1", GiftItem::TYPE::CRYSTAL, {0, 0, 0});
  FloatingText* crystal = Spawned("GiftFloatingText");
  EXPECT_EQ(crystal->contentText->color, crystal->colorArr[5]);
  // InitText is called on the text already showing, so the colour it had is slot 5 from the
  // crystal just before.
  crystal->InitText("+2", FloatingText::TYPE::GEM);
  EXPECT_EQ(crystal->contentText->color, crystal->colorArr[5]) << "a gem text keeps its last colour";
  EXPECT_EQ(crystal->contentText->text, "+2");
}

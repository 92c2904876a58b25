// The press effect of menu buttons: shrink and release timing, the tap area, and buttons without it.

#include "game/ui/framework/ClickButtonEffectMenu.h"

#include <gtest/gtest.h>

#include "../../../engine/scene/SceneFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// Drives a button with the press effect through frames at 60 per second and reads back its scale
// and its tap area. The constructor builds a 300 by 100 button on a stretched canvas, Begin starts
// the scene, and the tests then call the pointer handlers directly and count frames. Fields that
// shape the set-up must be changed before Begin.
class ClickButtonEffectMenuTest : public SceneTest {
 protected:
  ClickButtonEffectMenuTest() {
    engine::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>()->SetStretch();
    object = canvas->CreateChild("okBtn");
    object->AddComponent<engine::RectTransform>()->SetFixed({0.5f, 0.5f}, {0, 0}, {300, 100});
    object->AddComponent<engine::Image>();
    button = object->AddComponent<engine::Button>();
    effect = object->AddComponent<Quorvik::ClickButtonEffectMenu>();
  }
  // Kept apart from the constructor so a test can still change the effect's fields before the
  // scene starts; the one frame lets start-up finish.
  void Begin() {
    scene.Begin();
    Frames(1);
  }
  float Scale() const { return object->transform()->localScale.x; }
  engine::Rect HitZone() const { return engine::RectTransform::Of(object->Find("buttonHitZone"))->ScreenRect(); }

  engine::GameObject* object;
  engine::Button* button;
  Quorvik::ClickButtonEffectMenu* effect;
};

}  // namespace

TEST_F(ClickButtonEffectMenuTest, ShrinksWhilePressedAndKeepsTheTapArea) {
  Begin();
  ASSERT_TRUE(effect->isButtonSet);
  ASSERT_NE(object->Find("buttonHitZone"), nullptr);
  EXPECT_EQ(object->transform()->children().front()->gameObject()->name, "buttonHitZone") << "under the other children";
  button->OnPointerDown({360, 640});
  EXPECT_EQ(Scale(), 1);
  Frames(3);
  EXPECT_NEAR(Scale(), 0.95f, 0.001f);
  Frames(3);  // half of 0.2 s
  EXPECT_NEAR(Scale(), 0.9f, 0.0001f);
  EXPECT_NEAR(object->Find("buttonHitZone")->transform()->localScale.x, 1.1f, 0.0001f);
  // The hit zone is scaled up as the button shrinks: 0.9 * 1.1 = 0.99, so 300 px becomes 297.
  EXPECT_NEAR(HitZone().w, 300 * 0.99f, 0.5f) << "the tap area stays (nearly) full size";
  button->OnPointerUp({360, 640});
  Frames(6);
  EXPECT_NEAR(Scale(), 1, 0.0001f);
  EXPECT_NEAR(HitZone().w, 300, 0.01f);
}

TEST_F(ClickButtonEffectMenuTest, AReleaseBeforeTheShrinkEndsStartsFromTheTarget) {
  Begin();
  button->OnPointerDown({360, 640});
  Frames(2);
  ASSERT_GT(Scale(), 0.95f);
  button->OnPointerUp({360, 640});
  // No frame runs between the release and this check, so the scale must jump to 0.9 at once.
  // Growing back then takes the full six frames, however short the press was.
  EXPECT_NEAR(Scale(), 0.9f, 0.0001f);
  Frames(3);
  EXPECT_NEAR(Scale(), 0.95f, 0.001f);
  Frames(3);
  EXPECT_NEAR(Scale(), 1, 0.0001f);
}

TEST_F(ClickButtonEffectMenuTest, NoPercentMeansNoHitZoneAndNoEffect) {
  effect->percentToScaleDown = 0;
  Begin();
  EXPECT_FALSE(effect->isButtonSet);
  EXPECT_EQ(object->Find("buttonHitZone"), nullptr);
  button->OnPointerDown({360, 640});
  Frames(6);
  EXPECT_EQ(Scale(), 1);
}

TEST_F(ClickButtonEffectMenuTest, ALockedButtonDoesNotShrink) {
  Begin();
  // Locked after Begin, so the effect is already set up and the press itself has to be refused.
  button->interactable = false;
  button->OnPointerDown({360, 640});
  Frames(6);
  EXPECT_EQ(Scale(), 1);
}

TEST_F(ClickButtonEffectMenuTest, ComingBackAfterAnEffectStartsAtFullSize) {
  Begin();
  button->OnPointerDown({360, 640});
  Frames(2);
  object->SetActive(false);
  object->SetActive(true);
  // Read before another frame runs, so switching the object off and on must itself restore the
  // scale.
  EXPECT_EQ(Scale(), 1);
  Frames(6);
  EXPECT_EQ(Scale(), 1) << "the interrupted shrink does not resume";
}

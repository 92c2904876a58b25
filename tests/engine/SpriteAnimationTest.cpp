#include "engine/anim/SpriteAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "scene/SceneFixture.h"

using namespace engine;

namespace {

using Motion = SpriteAnimation::Motion;

// An enemy-like object: the animator on the root, the picture on a child "Body" resting at (0, 0.1)
// with a 0.5 x 0.5 picture, and the animation added after the animator.
class SpriteAnimationTest : public SceneTest {
 protected:
  void Build(float rootScaleX = 1) {
    GameObject* root = scene.CreateObject("enemy");
    root->transform()->localScale = {rootScaleX, 1, 1};
    anim = root->AddComponent<Animator>();
    anim->AddState({"Idle", 1, true, "", {}, nullptr});
    anim->AddState({"Walk", 0.6f, true, "", {}, nullptr});
    anim->AddState({"Attack", 0.3f, false, "Idle", {}, nullptr});
    anim->AddState({"Die", 0.9f, false, "", {}, nullptr});
    anim->AddState({"Stun", 1, true, "", {}, nullptr});  // shown without a clip
    anim->AddTransition({"", "Die", "Die", true, true});
    anim->AddTransition({"", "Stun", "Stun", false, true});
    anim->AddTransition({"Idle", "Attack", "Attack", false, true});
    anim->AddTransition({"Walk", "Attack", "Attack", false, true});
    anim->AddTransition({"Idle", "Walk", "Walk", false, true});
    anim->AddTransition({"Stun", "Walk", "Walk", false, true});
    anim->AddTransition({"Walk", "Idle", "Walk", false, false});
    body = root->CreateChild("Body");
    body->transform()->localPosition = {0, 0.1f, 0};
    sprite = body->AddComponent<SpriteRenderer>();
    sprite->sprite = "E";
    sprite->size = {0.5f, 0.5f};
    animation = root->AddComponent<SpriteAnimation>();
    animation->target = sprite;
    animation->lungeDirection = &forward;
    animation->AddClip({"Idle", {"E"}, Motion::None});
    animation->AddClip({"Walk", {"E", "E_Walk2"}, Motion::Walk});
    animation->AddClip({"Attack", {"E_Attack"}, Motion::Lunge});
    animation->AddClip({"Die", {"E"}, Motion::Fall});
    scene.Begin();
    Frames(1);
  }

  // The picture exactly as it rests.
  void ExpectAtRest(const char* when) {
    const Transform* t = body->transform();
    EXPECT_EQ(t->localPosition, (Vector3{0, 0.1f, 0})) << when;
    EXPECT_EQ(t->localRotation, 0) << when;
    EXPECT_EQ(t->localScale, Vector3::one()) << when;
    EXPECT_EQ(sprite->color, Color::White()) << when;
  }

  Animator* anim = nullptr;
  GameObject* body = nullptr;
  SpriteRenderer* sprite = nullptr;
  SpriteAnimation* animation = nullptr;
  Vector3 forward{0, -1, 0};
};

TEST_F(SpriteAnimationTest, FramesFollowTheStateAndItsTime) {
  Build();
  EXPECT_EQ(sprite->sprite, "E");
  anim->SetBool("Walk", true);
  // A 0.6 s walk shows each of its two pictures for 0.3 s, looping; times are since the walk began.
  struct Case {
    int frames;
    const char* picture;
  } walk[] = {{6, "E"}, {17, "E"}, {19, "E_Walk2"}, {35, "E_Walk2"}, {37, "E"}, {55, "E_Walk2"}};
  int at = 0;
  for (const Case& c : walk) {
    Frames(c.frames - at);
    at = c.frames;
    EXPECT_EQ(sprite->sprite, c.picture) << "frame " << c.frames << " of the walk";
  }
  anim->SetBool("Attack", true);
  Frames(1);
  EXPECT_EQ(sprite->sprite, "E_Attack");
  anim->SetBool("Walk", false);
  anim->SetBool("Attack", false);
  Frames(18);  // the 0.3 s attack ends in Idle
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(sprite->sprite, "E");
}

TEST_F(SpriteAnimationTest, EachMotionPeaksMidStateAndIsUndoneWhenTheStateChanges) {
  Build();
  anim->SetBool("Walk", true);
  Frames(9);  // a quarter of the walk: the first step's top, leaning into it
  const Transform* t = body->transform();
  EXPECT_NEAR(t->localPosition.y, 0.1f + 0.04f * 0.5f, 1e-3f);
  EXPECT_NEAR(t->localRotation, 4, 0.1f);
  Frames(18);  // three quarters: the second step leans the other way
  EXPECT_NEAR(t->localPosition.y, 0.1f + 0.04f * 0.5f, 1e-3f);
  EXPECT_NEAR(t->localRotation, -4, 0.1f);

  anim->SetBool("Stun", true);  // a state without a clip shows the picture at rest
  Frames(1);
  ExpectAtRest("after the walk");
  EXPECT_EQ(sprite->sprite, "E");
  anim->SetBool("Stun", false);
  anim->SetBool("Walk", true);
  anim->SetBool("Attack", true);
  Frames(9);  // half the attack: pushed along the lunge direction, swollen
  EXPECT_EQ(anim->currentState(), "Attack");
  EXPECT_NEAR(t->localPosition.x, 0, 1e-5f);
  EXPECT_NEAR(t->localPosition.y, 0.1f - 0.12f * 0.5f, 2e-3f);
  EXPECT_NEAR(t->localScale.x, 1.15f, 2e-3f);
  anim->SetBool("Walk", false);
  anim->SetBool("Attack", false);
  Frames(10);  // the attack runs out into Idle
  EXPECT_EQ(anim->currentState(), "Idle");
  ExpectAtRest("after the attack");
}

TEST_F(SpriteAnimationTest, TheDeadFallBackwardsShrinkAndFadeOverTheDeath) {
  for (float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing > 0 ? "facing right" : "mirrored");
    Build(facing);
    anim->SetTrigger("Die");
    const Transform* t = body->transform();
    float lastAlpha = 1, lastScale = 1;
    for (int step = 0; step < 5; ++step) {
      Frames(10);
      EXPECT_LT(sprite->color.a, lastAlpha);
      EXPECT_LT(t->localScale.y, lastScale);
      lastAlpha = sprite->color.a;
      lastScale = t->localScale.y;
    }
    Frames(5);  // past 0.9 s: fallen flat, 60 % of its size, all but gone
    EXPECT_NEAR(t->localRotation, 90 * facing, 1e-3f) << "the drawn turn is counter-clockwise when unmirrored";
    EXPECT_NEAR(t->localScale.y, 0.6f, 1e-3f);
    EXPECT_NEAR(sprite->color.a, 0, 1e-3f);
    // Turned about its feet (0.25 below the rest position): the centre lies on the ground behind it.
    EXPECT_NEAR(t->localPosition.x, -0.25f * 0.6f, 1e-3f);
    EXPECT_NEAR(t->localPosition.y, 0.1f - 0.25f, 1e-3f);
    EXPECT_EQ(sprite->sprite, "E");
    scene.Destroy(anim->gameObject());
    Frames(1);
  }
}

TEST_F(SpriteAnimationTest, NothingIsTouchedWhileTheAnimatorIsDisabled) {
  Build();
  anim->SetBool("Walk", true);
  anim->SetBool("Attack", true);
  Frames(9);
  ASSERT_NE(body->transform()->localScale, Vector3::one());
  const Vector3 lunged = body->transform()->localPosition;
  anim->SetEnabled(false);
  Frames(1);
  // Undone but for the place, which whoever disabled the animator may be moving from there.
  EXPECT_EQ(body->transform()->localPosition, lunged);
  EXPECT_EQ(body->transform()->localRotation, 0);
  EXPECT_EQ(body->transform()->localScale, Vector3::one());
  EXPECT_EQ(sprite->color, Color::White());
  EXPECT_EQ(sprite->sprite, "E") << "the rest picture";
  // Other code may now move the picture: an explosion scattering the body.
  body->transform()->localPosition = {0.5f, 0.6f, 1};
  anim->SetTrigger("Die");
  Frames(30);
  EXPECT_EQ(body->transform()->localPosition, (Vector3{0.5f, 0.6f, 1}));
  EXPECT_EQ(sprite->color, Color::White());
  EXPECT_EQ(sprite->sprite, "E");
  anim->SetEnabled(true);
  Frames(1);
  EXPECT_LT(sprite->color.a, 1) << "shown again once enabled";
}

TEST_F(SpriteAnimationTest, DeactivatingRestoresTheRestPoseForTheNextUse) {
  Build();
  anim->SetBool("Walk", true);
  Frames(27);
  anim->SetTrigger("Die");
  Frames(20);
  body->transform()->localPosition = {0.4f, 0.4f, 1};  // scattered while dying
  anim->gameObject()->SetActive(false);
  ExpectAtRest("when the object leaves the field");
  EXPECT_EQ(sprite->sprite, "E");
  // Reused: the animator is sent back to walking, and the walk shows from the rest pose.
  anim->Play("Walk");
  anim->gameObject()->SetActive(true);
  Frames(19);
  EXPECT_EQ(sprite->sprite, "E_Walk2");
  EXPECT_EQ(sprite->color, Color::White());
  EXPECT_NEAR(body->transform()->localPosition.x, 0, 1e-6f);
}

}  // namespace

// A stored battle speed of 1e8 once made every frame many millions of cycles long: the cycle count
// overflowed an int and the picture index ran outside the clip.
TEST_F(SpriteAnimationTest, AHugeSpeedKeepsThePictureInsideItsClip) {
  Build();
  anim->SetBool("Walk", true);
  for (float scale : {1e8f, 3e9f, 1e30f}) {
    Time::timeScale = scale;
    for (int i = 0; i < 5; ++i) {
      Frames(1);
      const float t = anim->normalizedTime();
      EXPECT_TRUE(t >= 0 && t <= 1) << "speed " << scale << ": normalised time " << t;
      EXPECT_TRUE(sprite->sprite == "E" || sprite->sprite == "E_Walk2") << "speed " << scale << ": " << sprite->sprite;
    }
  }
  Time::timeScale = 1;
}

// The frame works from a copy of the shown clip's picture count and motion: a clip given to the state
// on screen, or a state that gains pictures, takes effect at the next frame.
TEST_F(SpriteAnimationTest, AClipGivenToTheShownStateShowsAtTheNextFrame) {
  Build();
  anim->SetBool("Stun", true);  // no clip: at rest
  Frames(1);
  ExpectAtRest("stunned without a clip");
  animation->AddClip({"Stun", {"E_Stun1", "E_Stun2"}, Motion::Walk});
  Frames(1);
  EXPECT_EQ(sprite->sprite, "E_Stun1");
  Frames(35);  // past half of the one-second cycle: the second picture, bobbing
  EXPECT_EQ(sprite->sprite, "E_Stun2");
  EXPECT_GT(body->transform()->localPosition.y, 0.1f);
  anim->SetBool("Stun", false);
  anim->SetBool("Walk", true);
  Frames(1);
  EXPECT_EQ(sprite->sprite, "E");
}

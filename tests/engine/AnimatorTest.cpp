#include "engine/anim/Animator.h"

#include "scene/SceneFixture.h"

using namespace engine;

TEST_F(SceneTest, AnimatorFollowsBoolsTriggersAndEvents) {
  Animator* anim = scene.CreateObject("enemy")->AddComponent<Animator>();
  int strikes = 0, deaths = 0;
  anim->AddState({"Walk", 1, true, "", {}, nullptr});
  anim->AddState({"Attack", 0.5f, true, "", {{0.25f, [&] { ++strikes; }}}, nullptr});
  anim->AddState({"Die", 0.5f, false, "", {}, [&] { ++deaths; }});
  anim->AddTransition({"", "Die", "die", true, true});
  anim->AddTransition({"Walk", "Attack", "isAttacking", false, true});
  anim->AddTransition({"Attack", "Walk", "isAttacking", false, false});
  scene.Begin();

  EXPECT_EQ(anim->currentState(), "Walk");
  anim->SetBool("isAttacking", true);
  EXPECT_EQ(anim->currentState(), "Attack");
  Frames(60);  // one second: two cycles, two strikes
  EXPECT_EQ(strikes, 2);
  anim->SetBool("isAttacking", false);
  EXPECT_EQ(anim->currentState(), "Walk");
  anim->SetTrigger("die");
  EXPECT_EQ(anim->currentState(), "Die");
  EXPECT_EQ(deaths, 1);
  anim->SetBool("isAttacking", true);
  EXPECT_EQ(anim->currentState(), "Die") << "no transition leaves the death state";
  Frames(60);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.0f) << "a non-looping state holds its last frame";
}

/*
 * Drives the animator's state machine through a scene object and checks which state is current
 * after each parameter change or run of frames. States and transitions are added first, then the
 * scene begins, and the first state added is the one it starts in. Bools and triggers act within
 * the call that sets them, while event times and the end of a state need frames to pass.
 */
#include "engine/anim/Animator.h"

#include "scene/SceneFixture.h"

using namespace engine;

TEST_F(SceneTest, AnimatorFollowsBoolsTriggersAndEvents) {
  Animator* anim = scene.CreateObject("enemy")->AddComponent<Animator>();
  int strikes = 0, deaths = 0;
  anim->AddState({"Walk", 1, true, "", {}, nullptr});
  anim->AddState({"Attack", 0.5f, true, "", {{0.25f, [&] { ++strikes; }}}, nullptr});
  anim->AddState({"Die", 0.5f, false, "", {}, [&] { ++deaths; }});
  // An empty source matches whatever state is current, so this one trigger leads to Die from Walk
  // as well as from Attack.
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
  // The callback has run inside SetTrigger, as no frame has passed since.
  EXPECT_EQ(deaths, 1);
  anim->SetBool("isAttacking", true);
  EXPECT_EQ(anim->currentState(), "Die") << "no transition leaves the death state";
  // Die lasts 0.5 s and this is a full second, so the time would read 2 if it were not held at the
  // end.
  Frames(60);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.0f) << "a non-looping state holds its last frame";
}

TEST_F(SceneTest, AnimatorResolvesNamesWhateverTheOrderTheyCameIn) {
  Animator* anim = scene.CreateObject("enemy")->AddComponent<Animator>();
  int idles = 0;
  // Transitions before their states, and one to a state that comes later still.
  anim->AddTransition({"", "Die", "Die", true, true});
  anim->AddTransition({"Idle", "Attack", "Attack", false, true});
  anim->AddTransition({"Idle", "Spawn", "Spawn", true, true});
  anim->AddState({"Idle", 1, true, "", {}, [&] { ++idles; }});
  anim->AddState({"Attack", 0.5f, false, "Idle", {}, nullptr});
  anim->AddState({"Die", 0.5f, false, "", {}, nullptr});
  scene.Begin();

  anim->SetBool("Die", true);
  EXPECT_EQ(anim->currentState(), "Idle") << "a bool does not fire the trigger of the same name";
  anim->SetBool("Attack", true);
  EXPECT_EQ(anim->currentState(), "Attack");
  // Cleared before Attack ends; a bool still true could send Idle straight back into Attack.
  anim->SetBool("Attack", false);
  // 40 frames are about 0.67 s, past Attack's 0.5 s.
  Frames(40);
  EXPECT_EQ(anim->currentState(), "Idle") << "a non-looping state goes on to its next";
  // Idle has been current twice, at the start and after Attack, yet its callback has run once in
  // all.
  EXPECT_EQ(idles, 1);

  anim->SetTrigger("Spawn");
  EXPECT_EQ(anim->currentState(), "Idle") << "no such state yet";
  anim->AddState({"Spawn", 1, true, "", {}, nullptr});
  // Setting a bool, even to the value it has, gives a trigger still pending a chance to fire now
  // that Spawn exists.
  anim->SetBool("Attack", false);
  EXPECT_EQ(anim->currentState(), "Idle") << "the trigger was used up by the transition to nowhere";
  anim->SetTrigger("Spawn");
  EXPECT_EQ(anim->currentState(), "Spawn");
  anim->SetTrigger("Die");
  EXPECT_EQ(anim->currentState(), "Die");
}

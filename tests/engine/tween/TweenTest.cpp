#include "engine/tween/TweenManager.h"

#include "../scene/SceneFixture.h"

using namespace engine;

TEST_F(SceneTest, TweenReachesTargetAfterDelayAndCallsCompleteOnce) {
  scene.Begin();
  float value = 0;
  int completed = 0;
  scene.tweens()
      .To([&] { return value; }, [&](float v) { value = v; }, 10, 1.0f)
      ->SetEase(Ease::Linear)
      ->SetDelay(0.5f)
      ->OnComplete([&] { ++completed; });
  Frames(29);
  EXPECT_FLOAT_EQ(value, 0) << "still in its delay";
  Frames(31);
  EXPECT_NEAR(value, 5, 0.2);
  Frames(40);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completed, 1);
}

TEST_F(SceneTest, EasingsStartAndEndOnTheirValues) {
  for (Ease e : {Ease::Linear, Ease::InExpo, Ease::OutQuad, Ease::InOutCubic, Ease::InBounce, Ease::OutBounce}) {
    EXPECT_FLOAT_EQ(Evaluate(e, 0), 0);
    EXPECT_FLOAT_EQ(Evaluate(e, 1), 1);
  }
  EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
  EXPECT_LT(Evaluate(Ease::InExpo, 0.5f), 0.1f);
}

TEST_F(SceneTest, RealTimeTweenIgnoresTimeScale) {
  scene.Begin();
  float scaled = 0, real = 0;
  scene.tweens().FromTo(0, 1, 1, [&](float v) { scaled = v; })->SetEase(Ease::Linear);
  scene.tweens().FromTo(0, 1, 1, [&](float v) { real = v; })->SetEase(Ease::Linear)->SetUpdate(true);
  Time::timeScale = 0.5f;
  Frames(60);
  Time::timeScale = 1;
  EXPECT_FLOAT_EQ(real, 1);
  EXPECT_NEAR(scaled, 0.5f, 0.02f);
}

TEST_F(SceneTest, SequenceAppendsJoinsAndWaits) {
  scene.Begin();
  float a = 0, b = 0;
  bool called = false;
  auto seq = scene.tweens().CreateSequence();
  seq->Append(scene.tweens().FromTo(0, 1, 0.5f, [&](float v) { a = v; }))
      ->Join(scene.tweens().FromTo(0, 1, 0.5f, [&](float v) { b = v; }))
      ->AppendInterval(0.5f)
      ->AppendCallback([&] { called = true; });
  Frames(31);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_FALSE(called);
  Frames(30);
  EXPECT_TRUE(called);
}

TEST_F(SceneTest, PathPassesThroughEveryPointAndEndsOnTheLast) {
  GameObject* o = scene.CreateObject("mover");
  scene.Begin();
  auto path = scene.tweens().Path(o->transform(), {{1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, 1.0f);
  path->SetEase(Ease::Linear);
  Frames(1);
  auto* p = static_cast<PathTween*>(path.get());
  EXPECT_EQ(p->PointAt(0), Vector3(0, 0, 0));
  EXPECT_EQ(p->PointAt(1), Vector3(3, 1, 0));
  // Each waypoint lies on the curve.
  for (Vector3 w : {Vector3{1, 1, 0}, Vector3{2, 0, 0}}) {
    float best = 1e9f;
    for (int i = 0; i <= 1000; ++i) best = std::min(best, Vector3::Distance(p->PointAt(i / 1000.0f), w));
    EXPECT_LT(best, 0.01f);
  }
  Frames(60);
  EXPECT_EQ(o->transform()->position(), Vector3(3, 1, 0));
}

TEST_F(SceneTest, TweenOfADestroyedTargetStops) {
  GameObject* o = scene.CreateObject("target");
  scene.Begin();
  bool completed = false;
  scene.tweens().Move(o->transform(), {5, 0, 0}, 1)->OnComplete([&] { completed = true; });
  Frames(10);
  scene.Destroy(o);
  Frames(60);
  EXPECT_FALSE(completed);
  EXPECT_EQ(scene.tweens().ActiveCount(), 0u);
}

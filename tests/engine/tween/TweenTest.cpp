#include "engine/tween/TweenManager.h"

#include <cmath>
#include <vector>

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

// Through a hold a sequence skips its entries; what comes after the hold, or is placed during it,
// still starts on time.
TEST_F(SceneTest, ASequenceHoldingStillStartsWhatComesNextOnTime) {
  scene.Begin();
  float a = 0, b = 0, c = 0;
  int called = 0;
  auto seq = scene.tweens().CreateSequence();
  seq->Append(scene.tweens().FromTo(0, 1, 0.25f, [&](float v) { a = v; })->SetEase(Ease::Linear)->shared_from_this())
      ->AppendInterval(0.5f)
      ->Append(scene.tweens().FromTo(0, 1, 0.25f, [&](float v) { b = v; })->SetEase(Ease::Linear)->shared_from_this())
      ->AppendCallback([&] { ++called; });
  Frames(20);  // a third of a second: a is done, the hold has begun
  EXPECT_FLOAT_EQ(a, 1);
  seq->Insert(0.4f, scene.tweens().FromTo(0, 1, 0.1f, [&](float v) { c = v; })->SetEase(Ease::Linear)->shared_from_this());
  Frames(3);  // 0.38 s
  EXPECT_FLOAT_EQ(c, 0);
  Frames(9);  // 0.53 s: c ran inside the hold, b waits for its end
  EXPECT_FLOAT_EQ(c, 1);
  EXPECT_FLOAT_EQ(b, 0);
  Frames(16);  // 0.8 s: b a fifth of the way
  EXPECT_NEAR(b, 0.2f, 0.02f);
  EXPECT_EQ(called, 0);
  Frames(13);  // past 1 s
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_EQ(called, 1);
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

// Finished paths hand their lists to the next ones: a path built on lists left by a longer or a
// shorter one follows exactly the curve a path on fresh lists follows.
TEST_F(SceneTest, APathOnListsLeftByOthersFollowsItsOwnCurve) {
  GameObject* o = scene.CreateObject("mover");
  scene.Begin();
  auto curveOf = [&](const std::vector<Vector3>& points) {
    o->transform()->SetPosition({0, 0, 0});
    auto path = scene.tweens().Path(o->transform(), points, 1.0f);
    Frames(1);
    std::vector<Vector3> curve;
    for (int i = 0; i <= 20; ++i) curve.push_back(static_cast<PathTween*>(path.get())->PointAt(i / 20.0f));
    path->Kill();
    Frames(1);  // the killed path leaves the manager, its lists go back
    return curve;
  };
  std::vector<Vector3> lap;
  for (int i = 0; i < 360; ++i) lap.push_back({std::cos(i * 0.0174533f), std::sin(i * 0.0174533f), 0});
  const std::vector<Vector3> shortPath = {{1, 1, 0}, {2, 0, 0}};
  const std::vector<Vector3> firstShort = curveOf(shortPath);
  const std::vector<Vector3> firstLap = curveOf(lap);
  EXPECT_EQ(curveOf(shortPath), firstShort) << "after a long path";
  EXPECT_EQ(curveOf(lap), firstLap) << "after a short path";
  EXPECT_EQ(curveOf(lap), firstLap) << "on the lists of the same path";
  EXPECT_EQ(firstShort.back(), Vector3(2, 0, 0));
  EXPECT_EQ(firstLap.front(), Vector3(0, 0, 0));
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

namespace {
// Starts a tween on its own object and destroys it in the same Update, together with an object
// made earlier (so the frame's batch is not in id order). Its OnDestroy starts one more tween on
// itself and destroys a further object, which the scene flushes as a second batch.
class DoomedInUpdate : public Component {
 public:
  GameObject* earlier = nullptr;
  GameObject* later = nullptr;
  int* stepsAfterDeath = nullptr;
  void Update() override {
    scene().tweens().Move(transform(), {1, 0, 0}, 1)->OnUpdate([s = stepsAfterDeath] { ++*s; });
    scene().Destroy(gameObject());
    scene().Destroy(earlier);
  }
  void OnDestroy() override {
    scene().tweens().Scale(transform(), {2, 2, 2}, 1)->OnUpdate([s = stepsAfterDeath] { ++*s; });
    scene().Destroy(later);
  }
};
}  // namespace

TEST_F(SceneTest, DestroyedTargetsLoseTheirTweensAndOthersPlayOn) {
  GameObject* earlier = scene.CreateObject("earlier");
  GameObject* doomed = scene.CreateObject("doomed");
  GameObject* keeper = scene.CreateObject("keeper");
  GameObject* later = scene.CreateObject("later");
  GameObject* laterChild = later->CreateChild("child");
  auto* component = doomed->AddComponent<DoomedInUpdate>();
  int stepsAfterDeath = 0, earlierSteps = 0, laterSteps = 0, completed = 0;
  component->earlier = earlier;
  component->later = later;
  component->stepsAfterDeath = &stepsAfterDeath;

  TweenManager& tweens = scene.tweens();
  tweens.Move(earlier->transform(), {3, 0, 0}, 1)->OnUpdate([&] { ++earlierSteps; });
  tweens.Move(later->transform(), {3, 0, 0}, 1)->OnUpdate([&] { ++laterSteps; });
  tweens.Scale(laterChild->transform(), {3, 3, 3}, 1)->OnUpdate([&] { ++laterSteps; });
  tweens.Move(keeper->transform(), {4, 0, 0}, 0.5f)->OnComplete([&] { ++completed; });
  tweens.FromTo(0, 1, 0.5f, [](float) {})->OnComplete([&] { ++completed; });
  scene.Begin();

  Frames(1);
  EXPECT_EQ(earlierSteps, 0) << "destroyed by an update, before the tweens stepped";
  EXPECT_EQ(laterSteps, 2) << "destroyed by a destroy hook at the frame's end, after they stepped";
  EXPECT_EQ(stepsAfterDeath, 0) << "a tween whose target died in its first frame never steps";
  EXPECT_EQ(tweens.ActiveCount(), 2u) << "only the keeper's tween and the untargeted one are left";

  Frames(60);
  EXPECT_EQ(earlierSteps, 0);
  EXPECT_EQ(laterSteps, 2);
  EXPECT_EQ(stepsAfterDeath, 0);
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(keeper->transform()->localPosition, Vector3(4, 0, 0));
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SceneTest, ATweenWhoseTargetAnEarlierTweenDestroysNeverStepsAgain) {
  GameObject* o = scene.CreateObject("target");
  scene.Begin();
  int steps = 0;
  scene.tweens().DelayedCall(0, [&] { scene.Destroy(o); });
  scene.tweens().Move(o->transform(), {1, 0, 0}, 1)->OnUpdate([&] { ++steps; });
  Frames(2);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(scene.tweens().ActiveCount(), 0u);
}

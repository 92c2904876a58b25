// The window draws only what changed: on the home screen with nothing moving a frame rasterises
// nothing, and each kind of change (a tween, an animation, particles, a layout or text change, a
// ticking timer, input) draws the next frame.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../HomeFixture.h"
#include "../ScreenshotFixture.h"
#include "engine/Clock.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SpriteAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace {

class IdleRedrawTest : public ScreenshotFixture<HomeFixture> {
 protected:
  void SetUp() override {
    ScreenshotFixture<HomeFixture>::SetUp();
    Start({});
    ASSERT_TRUE(home()->IsShown());
    Draw();
  }
  // One window frame's drawing; true when it rasterised.
  bool Draw(bool force = false) { return engine::SceneRenderer::DrawIfChanged(renderer, force); }
  // Frames of the game with the window's drawing after each; how many of them drew.
  int DrawnIn(int frames) {
    int drawn = 0;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      // The clock moves with the frames, as in the window.
      engine::Clock::Advance(engine::Time::kFrameStep);
      drawn += Draw() ? 1 : 0;
    }
    return drawn;
  }
};

TEST_F(IdleRedrawTest, AFrameWithNothingPendingDrawsNothing) {
  const long before = renderer.FramesDrawn();
  EXPECT_FALSE(Draw());
  EXPECT_EQ(renderer.FramesDrawn(), before);
  // Home at rest: only the free-gems countdown moves, once a second.
  EXPECT_LE(DrawnIn(120), 3);
  // The window system asking (an expose, a resize, input) draws even an unchanged frame.
  const long drawnBefore = renderer.FramesDrawn();
  EXPECT_TRUE(Draw(true));
  EXPECT_EQ(renderer.FramesDrawn(), drawnBefore + 1);
}

TEST_F(IdleRedrawTest, EachKindOfChangeDraws) {
  engine::GameObject* battle = Find("battleButton");
  ASSERT_NE(battle, nullptr);
  auto* label = battle->GetComponentInChildren<engine::Text>();
  ASSERT_NE(label, nullptr);
  auto* picture = battle->GetComponentInChildren<engine::Image>();
  ASSERT_NE(picture, nullptr);
  engine::GameObject* canvas = scene->FindObject("Canvas", true);

  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"tween", [&] { scene->tweens().Scale(battle->transform(), {1.3f, 1.3f, 1}, 0.5f); }},
      {"layout", [&] { engine::RectTransform::Of(battle)->anchoredPosition.y += 40; }},
      {"scale", [&] { battle->transform()->localScale = {0.9f, 0.9f, 1}; }},
      {"text", [&] { label->text = "changed"; }},
      {"colour", [&] { label->color = engine::Color::Hex(0xFF3040); }},
      {"sprite", [&] { picture->sprite = "Sprites/turret"; }},
      // Parts added to an object already on screen (the walk keeps each object's parts).
      {"graphic added", [&] { label->gameObject()->AddComponent<engine::Image>()->color = engine::Color::Hex(0x203040); }},
      {"fade", [&] { battle->AddComponent<engine::CanvasGroup>()->alpha = 0.6f; }},
      {"mask", [&] { battle->AddComponent<engine::RectMask>()->left = 30; }},
      {"hidden", [&] { label->gameObject()->SetActive(false); }},
      {"new object", [&] {
         engine::GameObject* o = scene->CreateObject("extra", canvas);
         auto* rt = o->AddComponent<engine::RectTransform>();
         rt->sizeDelta = {200, 60};
         o->AddComponent<engine::Text>()->text = "hello";
       }},
      {"particles", [&] {
         engine::GameObject* o = scene->CreateObject("sparks");
         auto* particles = o->AddComponent<engine::ParticleSystem>();
         particles->emissionRate = 30;
         particles->loop = true;
         particles->Play();
       }},
      {"sprite animation", [&] {
         engine::GameObject* o = scene->CreateObject("walker");
         auto* sprite = o->AddComponent<engine::SpriteRenderer>();
         sprite->sprite = "Sprites/turret";
         sprite->size = {1, 1};
         o->AddComponent<engine::SpriteAnimation>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames(1);
    Draw();
    c.change();
    EXPECT_GE(DrawnIn(3), 1);
  }
  // The battle screen's animations and moving enemies keep every frame drawing.
  EXPECT_TRUE(Tap("battleButton"));
  EXPECT_GE(DrawnIn(60), 50);
}

TEST_F(IdleRedrawTest, TheTickingTimerDrawsOncePerTick) {
  // Over five seconds the countdown text changes five times, and the frame draws each time.
  const int drawn = DrawnIn(300);
  EXPECT_GE(drawn, 4);
  EXPECT_LE(drawn, 7);
}

}  // namespace

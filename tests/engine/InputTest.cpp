#include "engine/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

class InputTest : public testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, PointerDownAndUpLastOneFrame) {
  Input::InjectPointerDown({10, 20});
  EXPECT_FALSE(Input::GetMouseButtonDown(0));  // queued until the next frame begins
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));

  Input::InjectPointerMove({15, 25});
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(15, 25));

  Input::InjectPointerUp({30, 40});
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(30, 40));

  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(7));
}

TEST_F(InputTest, TapBetweenTwoFramesShowsDownAndUpTogether) {
  Input::InjectPointerDown({5, 5});
  Input::InjectPointerUp({5, 5});
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Input::InjectPointerUp({5, 5});  // a release without a press means nothing
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, InjectedKeyIsDownForOneFrameThenReleased) {
  Input::InjectKey("Space");
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown("Space"));
  EXPECT_TRUE(Input::GetKey("Space"));
  EXPECT_FALSE(Input::GetKeyDown("R"));
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown("Space"));
  EXPECT_FALSE(Input::GetKey("Space"));
  EXPECT_TRUE(Input::GetKeyUp("Space"));
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyUp("Space"));

  // The same key on consecutive frames is pressed again each time.
  Input::InjectKey("G");
  Input::BeginFrame();
  Input::InjectKey("G");
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown("G"));
  EXPECT_TRUE(Input::GetKey("G"));
}

TEST_F(InputTest, UnknownKeyNamesAreReportedOnce) {
  Log::ClearRecent();
  EXPECT_FALSE(Input::IsKeyName("Spacebar"));
  EXPECT_FALSE(Input::GetKeyDown("Spacebar"));
  EXPECT_FALSE(Input::GetKey("Spacebar"));
  Input::InjectKey("Spacebar");
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown("Spacebar"));
  const std::string& log = Log::Recent();
  EXPECT_NE(log.find("Spacebar"), std::string::npos);
  EXPECT_EQ(log.find("Spacebar"), log.rfind("Spacebar"));
  for (const char* name : {"A", "Z", "0", "Escape", "Return", "Space"}) EXPECT_TRUE(Input::IsKeyName(name)) << name;
}

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

TEST_F(InputTest, SdlMouseTouchAndKeyEventsFeedThePointerAndKeys) {
  Renderer renderer;  // off screen, window coordinates are logical ones
  ASSERT_TRUE(renderer.OpenOffscreen());

  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), renderer);
  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT), renderer);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mousePosition(), Vector2(1, 1));
  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 200), renderer);
  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 1, 1, 0, SDL_BUTTON_RIGHT), renderer);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // The first finger is the pointer; the mouse events made from it and a second finger are not.
  Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), renderer);
  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 9, 9, SDL_TOUCH_MOUSEID), renderer);
  Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), renderer);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(360, 320));
  Input::HandleSdlEvent(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f), renderer);
  Input::HandleSdlEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), renderer);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(360, 640));
  Input::HandleSdlEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), renderer);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_a), renderer);
  Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_AC_BACK), renderer);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown("A"));
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_a, 1), renderer);  // auto-repeat is not a new press
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown("A"));
  EXPECT_TRUE(Input::GetKey("A"));
  Input::HandleSdlEvent(Key(SDL_KEYUP, SDLK_a), renderer);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp("A"));
}

TEST_F(InputTest, LosingFocusReleasesWhatIsHeld) {
  Renderer renderer;
  ASSERT_TRUE(renderer.OpenOffscreen());
  Input::InjectPointerDown({50, 50});
  Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_SPACE), renderer);
  Input::BeginFrame();
  ASSERT_TRUE(Input::GetMouseButton(0));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Input::HandleSdlEvent(focus, renderer);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyUp("Space"));
  EXPECT_FALSE(Input::GetKey("Space"));
}

}  // namespace
}  // namespace engine

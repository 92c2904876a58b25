/*
 * Feeds the static Input state with injected calls and SDL events, then checks what a game would
 * read back. Whatever arrives is queued and takes effect at the next Input::BeginFrame, so the
 * tests repeat one cycle: feed, begin a frame, query. Most tests hand events straight to Input;
 * the canvas test instead goes through a real window, SDL's queue and EventPump, because the
 * mapping from window to canvas happens on that path. The state is shared by the whole process,
 * which is why the fixture resets it around each test.
 */
#include "engine/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/render/EventPump.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

class InputTest : public testing::Test {
 protected:
  // Input is static, so a button or key left held by one test would show up in the next without a
  // reset on both sides.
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

  // A frame with no new events ends the release edge. Buttons that were never pressed, 7 included,
  // simply read as false.
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(7));
}

TEST_F(InputTest, TapBetweenTwoFramesShowsDownAndUpTogether) {
  Input::InjectPointerDown({5, 5});
  Input::InjectPointerUp({5, 5});
  // One BeginFrame applies both queued events. The down and up edges are recorded separately from
  // the held state, so a tap shorter than a frame is still seen although the button ends up not
  // held.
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
  // Queued before the frame that would have released the first press. The new press wins, so the
  // key reads as newly down again instead of up.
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
  // First and last occurrence at the same place means the name was logged exactly once, although
  // five calls above used it. The check before it rules out both being npos.
  EXPECT_EQ(log.find("Spacebar"), log.rfind("Spacebar"));
  for (const char* name : {"A", "Z", "0", "Escape", "Return", "Space"}) EXPECT_TRUE(Input::IsKeyName(name)) << name;
}

// The default `which` of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks events that SDL
// makes from touches. Coordinates reach Input as given, since no renderer is involved here.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// x and y are fractions from 0 to 1, not pixels. The touch device is fixed, so fingers differ only
// by `id`.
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
  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  // The right button is index 1 for Input. This event comes last, so its position (1, 1) is the
  // one the frame ends with.
  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mousePosition(), Vector2(1, 1));
  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 200));
  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 1, 1, 0, SDL_BUTTON_RIGHT));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // The first finger is the pointer; the mouse events made from it and a second finger are not.
  Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 9, 9, SDL_TOUCH_MOUSEID));
  Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // Finger 7 at (0.5, 0.25) on the 720 x 1280 canvas gives 0.5 * 720 = 360 and 0.25 * 1280 = 320.
  // Had the touch-made mouse event or finger 8 counted, the position would be different.
  EXPECT_EQ(Input::mousePosition(), Vector2(360, 320));
  // Lifting the second finger must not release the pointer, which still belongs to finger 7; that
  // finger's move then gives y = 0.5 * 1280 = 640.
  Input::HandleSdlEvent(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  Input::HandleSdlEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(360, 640));
  Input::HandleSdlEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_a));
  // SDL's code for the back button of a phone is read as Escape.
  Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_AC_BACK));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown("A"));
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_a, 1));  // auto-repeat is not a new press
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown("A"));
  // Unlike a key from InjectKey, one pressed by an SDL event stays held over frames until its
  // SDL_KEYUP.
  EXPECT_TRUE(Input::GetKey("A"));
  Input::HandleSdlEvent(Key(SDL_KEYUP, SDLK_a));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp("A"));
}

TEST_F(InputTest, LosingFocusReleasesWhatIsHeld) {
  Input::InjectPointerDown({50, 50});
  Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_SPACE));
  Input::BeginFrame();
  ASSERT_TRUE(Input::GetMouseButton(0));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // The key and button releases may go to another window once focus is lost, so this event has to
  // stand in for them. The releases appear as normal up edges on the next frame.
  Input::HandleSdlEvent(focus);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyUp("Space"));
  EXPECT_FALSE(Input::GetKey("Space"));
}

// Through a real SDL window and its event queue: SDL's renderer maps pointer events to the logical
// canvas itself, so a click at a window pixel must land on the logical point drawn there, at every
// window size (not only 720 x 1280, where mapping twice is harmless).
TEST_F(InputTest, AClickInTheWindowLandsOnTheCanvasPointDrawnUnderIt) {
  const char* saved = std::getenv("SDL_VIDEODRIVER");
  // Copied into a string because setenv may invalidate the pointer that getenv returned. nullopt
  // keeps "not set" apart from "set but empty" for the restore at the end.
  const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
  // The dummy driver opens windows without a display. It must be chosen before OpenWindow, as SDL
  // reads the variable when its video part starts.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  struct Case {
    int width, height;
  };
  // One window with the canvas's 9:16 shape, one wider and one narrower, so that the mapping is
  // tried with different scales and offsets.
  for (Case size : {Case{450, 800}, Case{1280, 720}, Case{400, 1000}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Renderer renderer;
    ASSERT_TRUE(renderer.OpenWindow("input", size.width, size.height));
    EventPump::Pump(renderer);  // the window's own start-up events
    Input::Reset();
    for (Vector2 logical : {Vector2(360, 320), Vector2(100, 1200), Vector2(700, 20)}) {
      const Vector2 pixel = renderer.LogicalToWindow(logical);
      SDL_Event down{};
      down.type = SDL_MOUSEBUTTONDOWN;
      // SDL's renderer converts mouse events only for its own window, so without this id the
      // coordinates would stay in window pixels.
      down.button.windowID = renderer.WindowId();
      down.button.button = SDL_BUTTON_LEFT;
      down.button.state = SDL_PRESSED;
      down.button.x = static_cast<Sint32>(pixel.x);
      down.button.y = static_cast<Sint32>(pixel.y);
      SDL_Event up = down;
      up.type = SDL_MOUSEBUTTONUP;
      up.button.state = SDL_RELEASED;
      // SDL_PushEvent returns 1 when the event was queued; 0 means filtered out and a negative
      // value an error.
      ASSERT_EQ(SDL_PushEvent(&down), 1);
      ASSERT_EQ(SDL_PushEvent(&up), 1);
      EventPump::Pump(renderer);
      // Press and release were pumped together, so both edges belong to this one frame.
      Input::BeginFrame();
      EXPECT_TRUE(Input::GetMouseButtonDown(0));
      EXPECT_TRUE(Input::GetMouseButtonUp(0));
      // A window pixel covers up to 1.8 logical px at these sizes, and both ways round down.
      EXPECT_NEAR(Input::mousePosition().x, logical.x, 4.0f);
      EXPECT_NEAR(Input::mousePosition().y, logical.y, 4.0f);
    }
    // A finger comes as 0..1 across the window and leaves SDL as 0..1 across the canvas.
    const Vector2 pixel = renderer.LogicalToWindow({180, 960});
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 3;
    finger.tfinger.fingerId = 1;
    int w = 0, h = 0;  // the window may have been fitted to the display
    SDL_GetWindowSize(SDL_GetWindowFromID(renderer.WindowId()), &w, &h);
    ASSERT_GT(w, 0);
    finger.tfinger.x = pixel.x / static_cast<float>(w);
    finger.tfinger.y = pixel.y / static_cast<float>(h);
    ASSERT_EQ(SDL_PushEvent(&finger), 1);
    EventPump::Pump(renderer);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::mousePosition().x, 180, 4.0f);
    EXPECT_NEAR(Input::mousePosition().y, 960, 4.0f);
    // No SDL_FINGERUP is sent, so the held pointer is let go here before the next window size.
    Input::ReleaseAll();
  }
  if (before) setenv("SDL_VIDEODRIVER", before->c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
}

// The fixture has just called Reset, so the first check already covers the value it sets; the last
// one shows that Reset also undoes an explicit false.
TEST_F(InputTest, DeveloperKeysAreOnUnlessTurnedOffAndResetTurnsThemOn) {
  EXPECT_TRUE(Input::DeveloperKeys());
  Input::SetDeveloperKeys(false);
  EXPECT_FALSE(Input::DeveloperKeys());
  Input::Reset();
  EXPECT_TRUE(Input::DeveloperKeys());
}

}  // namespace
}  // namespace engine

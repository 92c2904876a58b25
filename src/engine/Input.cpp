/*
 * Turns SDL events and injected input into button and key state that changes once per frame.
 * HandleSdlEvent and the Inject methods only append to the queue in the shared InputState;
 * BeginFrame applies it and sets held, down and up, so the getters answer alike throughout a
 * frame. Keys are handled as indices into one array, which KeyIndex derives from a name or an SDL
 * keycode, and unknown ones are dropped before they are queued. Which finger is the pointer is
 * decided when its event arrives, not when the queue is applied. The state has no lock, so calls
 * belong on one thread.
 */
#include "engine/Input.h"

#include <array>
#include <set>
#include <vector>

#include <SDL.h>

#include "engine/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// A name's position here is its key index, and the letters start right after the last one.
constexpr std::string_view kNamedKeys[] = {"Space", "Escape", "Return", "Backspace", "Tab",
                                           "Left",  "Right",  "Up",     "Down"};
// The nine names take 0 to 8, letters 9 to 34 and digits 35 to 44, so "C" is 9 + 2 = 11.
constexpr int kLetterBase = static_cast<int>(std::size(kNamedKeys));
constexpr int kDigitBase = kLetterBase + 26;
constexpr int kKeyCount = kDigitBase + 10;

// down and up record changes within the current frame and can both be set; held is the state after
// the last applied event.
struct ButtonState {
  bool held = false, down = false, up = false;
};

struct Event {
  enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, InjectedKey, ReleaseAll } kind;
  int index = 0;  // button or key
  Vector2 position;
};

struct InputState {
  std::array<ButtonState, Input::kButtons> buttons;
  std::array<ButtonState, kKeyCount> keys;
  std::array<bool, kKeyCount> injectedHeld{};  // released at the next frame
  Vector2 position;
  std::vector<Event> queue;
  // Meaningful only while fingerActive is true.
  SDL_FingerID finger = 0;
  bool fingerActive = false;
  bool developerKeys = true;
  // std::less<> allows a lookup by string_view without building a string.
  std::set<std::string, std::less<>> unknownReported;
};

InputState& State() {
  static InputState state;
  return state;
}

// Single letters match in either case, but longer names must match exactly: "space" gives -1.
int KeyIndex(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'A' && c <= 'Z') return kLetterBase + (c - 'A');
    if (c >= 'a' && c <= 'z') return kLetterBase + (c - 'a');
    if (c >= '0' && c <= '9') return kDigitBase + (c - '0');
    return -1;
  }
  for (int i = 0; i < kLetterBase; ++i) {
    if (kNamedKeys[i] == name) return i;
  }
  return -1;
}

int KeyIndex(SDL_Keycode key) {
  // SDL's letter and digit keycodes are their ASCII codes, so SDLK_c gives 9 + 2 = 11, the same
  // index as the name "C".
  if (key >= SDLK_a && key <= SDLK_z) return kLetterBase + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return kDigitBase + (key - SDLK_0);
  switch (key) {
    case SDLK_SPACE: return KeyIndex("Space");
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyIndex("Escape");
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyIndex("Return");
    case SDLK_BACKSPACE: return KeyIndex("Backspace");
    case SDLK_TAB: return KeyIndex("Tab");
    case SDLK_LEFT: return KeyIndex("Left");
    case SDLK_RIGHT: return KeyIndex("Right");
    case SDLK_UP: return KeyIndex("Up");
    case SDLK_DOWN: return KeyIndex("Down");
    default: return -1;
  }
}

// A misspelt key name would otherwise fail silently forever.
int CheckedKeyIndex(std::string_view name) {
  int index = KeyIndex(name);
  if (index < 0) {
    InputState& s = State();
    // The getters may ask for the same name in every frame, so each unknown name is logged once.
    if (s.unknownReported.find(name) == s.unknownReported.end()) {
      s.unknownReported.emplace(name);
      Log::Warning("Input: unknown key name \"{}\"", name);
    }
  }
  return index;
}

int MouseButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Pressing what is already held changes nothing, so down is not raised a second time.
void Press(ButtonState& b) {
  if (b.held) return;
  b.held = true;
  b.down = true;
}

// A release without a matching press, such as one arriving after ReleaseAll was applied, raises no
// up flag.
void Release(ButtonState& b) {
  if (!b.held) return;
  b.held = false;
  b.up = true;
}

void Push(Event::Kind kind, int index, Vector2 position = {}) {
  State().queue.push_back(Event{kind, index, position});
}

}  // namespace

void Input::BeginFrame() {
  InputState& s = State();
  for (ButtonState& b : s.buttons) b.down = b.up = false;
  for (ButtonState& k : s.keys) k.down = k.up = false;
  // Runs before the queue is applied, so a key injected again for this frame gets up and down
  // together; the other way round, its press would be ignored as already held.
  for (int i = 0; i < kKeyCount; ++i) {
    if (s.injectedHeld[i]) {
      s.injectedHeld[i] = false;
      Release(s.keys[i]);
    }
  }
  for (const Event& e : s.queue) {
    switch (e.kind) {
      case Event::Kind::PointerDown:
        s.position = e.position;
        Press(s.buttons[e.index]);
        break;
      case Event::Kind::PointerUp:
        s.position = e.position;
        Release(s.buttons[e.index]);
        break;
      case Event::Kind::PointerMove:
        s.position = e.position;
        break;
      case Event::Kind::KeyDown:
        Press(s.keys[e.index]);
        break;
      case Event::Kind::KeyUp:
        Release(s.keys[e.index]);
        break;
      case Event::Kind::InjectedKey:
        Press(s.keys[e.index]);
        // Set even if the key was held before the injection, so the next frame releases it in that
        // case too.
        s.injectedHeld[e.index] = true;
        break;
      case Event::Kind::ReleaseAll:
        for (ButtonState& b : s.buttons) Release(b);
        for (ButtonState& k : s.keys) Release(k);
        // A mark left here would release a key in the next frame even if it was pressed anew later
        // in this queue.
        s.injectedHeld.fill(false);
        break;
    }
  }
  s.queue.clear();
}

void Input::HandleSdlEvent(const SDL_Event& event) {
  InputState& s = State();
  auto mouse = [](Sint32 x, Sint32 y) { return Vector2(static_cast<float>(x), static_cast<float>(y)); };
  // Scales 0..1 to logical px: an x of 0.5 becomes half of kWidth.
  auto finger = [](const SDL_TouchFingerEvent& f) {
    return Vector2(f.x * static_cast<float>(Renderer::kWidth), f.y * static_cast<float>(Renderer::kHeight));
  };
  switch (event.type) {
    // Touch screens also send mouse events made from the fingers; the fingers themselves are used.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      int index = MouseButtonIndex(event.button.button);
      // Other buttons must stop here, because BeginFrame indexes the array without a range check.
      if (index < 0) return;
      Push(event.type == SDL_MOUSEBUTTONDOWN ? Event::Kind::PointerDown : Event::Kind::PointerUp, index,
           mouse(event.button.x, event.button.y));
      return;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      Push(Event::Kind::PointerMove, 0, mouse(event.motion.x, event.motion.y));
      return;
    // Only the first finger down is the pointer until it lifts; more fingers are ignored.
    case SDL_FINGERDOWN:
      // SDL_MOUSE_TOUCHID marks touches that SDL made from the mouse, whose clicks are already
      // queued as mouse events.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || s.fingerActive) return;
      s.fingerActive = true;
      s.finger = event.tfinger.fingerId;
      Push(Event::Kind::PointerDown, 0, finger(event.tfinger));
      return;
    case SDL_FINGERMOTION:
      if (!s.fingerActive || event.tfinger.fingerId != s.finger || event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      Push(Event::Kind::PointerMove, 0, finger(event.tfinger));
      return;
    case SDL_FINGERUP:
      if (!s.fingerActive || event.tfinger.fingerId != s.finger || event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      s.fingerActive = false;
      Push(Event::Kind::PointerUp, 0, finger(event.tfinger));
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Press ignores repeats while the key is held, but one arriving after a ReleaseAll would
      // count as a new press.
      if (event.key.repeat) return;
      int index = KeyIndex(event.key.keysym.sym);
      if (index < 0) return;
      Push(event.type == SDL_KEYDOWN ? Event::Kind::KeyDown : Event::Kind::KeyUp, index);
      return;
    }
    // No release arrives for what is held when the app loses focus or goes to the background.
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      ReleaseAll();
      return;
    default:
      return;
  }
}

void Input::InjectPointerDown(Vector2 position) {
  Push(Event::Kind::PointerDown, 0, position);
}

void Input::InjectPointerUp(Vector2 position) {
  Push(Event::Kind::PointerUp, 0, position);
}

void Input::InjectPointerMove(Vector2 position) {
  Push(Event::Kind::PointerMove, 0, position);
}

void Input::InjectKey(const std::string& name) {
  int index = CheckedKeyIndex(name);
  if (index < 0) return;
  Push(Event::Kind::InjectedKey, index);
}

void Input::ReleaseAll() {
  // Cleared at once, not in BeginFrame, so that the next finger down can become the pointer and a
  // late lift of the old finger is ignored.
  State().fingerActive = false;
  Push(Event::Kind::ReleaseAll, 0);
}

// Acts immediately, without waiting for BeginFrame. unknownReported is kept, so names already
// logged stay quiet.
void Input::Reset() {
  InputState& s = State();
  s.buttons = {};
  s.keys = {};
  s.injectedHeld.fill(false);
  s.position = {};
  s.queue.clear();
  s.fingerActive = false;
  s.developerKeys = true;
}

void Input::SetDeveloperKeys(bool enabled) {
  State().developerKeys = enabled;
}

bool Input::DeveloperKeys() {
  return State().developerKeys;
}

// A button outside 0 to kButtons - 1 reads as not pressed.
bool Input::GetMouseButtonDown(int button) {
  return button >= 0 && button < kButtons && State().buttons[button].down;
}

bool Input::GetMouseButton(int button) {
  return button >= 0 && button < kButtons && State().buttons[button].held;
}

bool Input::GetMouseButtonUp(int button) {
  return button >= 0 && button < kButtons && State().buttons[button].up;
}

// The position of the last applied pointer event; letting go of everything does not move it.
Vector2 Input::mousePosition() {
  return State().position;
}

bool Input::GetKeyDown(std::string_view name) {
  int index = CheckedKeyIndex(name);
  return index >= 0 && State().keys[index].down;
}

bool Input::GetKey(std::string_view name) {
  int index = CheckedKeyIndex(name);
  return index >= 0 && State().keys[index].held;
}

bool Input::GetKeyUp(std::string_view name) {
  int index = CheckedKeyIndex(name);
  return index >= 0 && State().keys[index].up;
}

// Goes past CheckedKeyIndex, so testing an unknown name logs nothing.
bool Input::IsKeyName(std::string_view name) {
  return KeyIndex(name) >= 0;
}

}  // namespace engine

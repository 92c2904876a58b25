#pragma once
// Pointer and key state, frame by frame. The mouse and the first finger on a touch screen are the
// same pointer (button 0); positions are logical px.
//
// SDL itself maps pointer events to the renderer's logical canvas (its renderer watches the event
// queue once a logical size is set): mouse positions arrive in logical px, finger positions as
// 0..1 across the letterboxed canvas, bars clamped to its edges. Mapping them again would scale
// every click twice.
//
// Events arrive at any time (from SDL through HandleSdlEvent, or injected by the headless driver and
// tests) and are queued; BeginFrame starts a frame by clearing the one-frame "down" and "up" flags
// and then applying the queue in order. So whatever happened between two frames shows in the next
// one, and a press and release in the same gap give both flags in one frame.
//
// Key names: "A".."Z", "0".."9", "Space", "Escape", "Return", "Backspace", "Tab", "Left", "Right",
// "Up", "Down". Android's back button reads as "Escape".

#include <string>
#include <string_view>

#include "engine/math/Vector.h"

union SDL_Event;

namespace engine {

class Input {
 public:
  static constexpr int kButtons = 3;  // left (and touch), right, middle

  static void BeginFrame();
  // Queues what the event means for the pointer and keys; other events are ignored.
  static void HandleSdlEvent(const SDL_Event& event);

  // The headless driver's pointer (button 0) and keys. An injected key is down for one frame and
  // released in the next.
  static void InjectPointerDown(Vector2 position);
  static void InjectPointerUp(Vector2 position);
  static void InjectPointerMove(Vector2 position);
  static void InjectKey(const std::string& name);
  // Lets go of every button and key (the window lost focus: no release will come).
  static void ReleaseAll();
  // Forgets all state and queued events.
  static void Reset();

  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonUp(int button);    // released this frame
  static Vector2 mousePosition();

  static bool GetKeyDown(std::string_view name);
  static bool GetKey(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool IsKeyName(std::string_view name);

  // The game's developer keys (instant battles, free currencies) answer only when this is on: the
  // headless driver and tests turn it on, a player's window only with --dev. On after Reset.
  static void SetDeveloperKeys(bool enabled);
  static bool DeveloperKeys();
};

}  // namespace engine

#pragma once
// Drains the window's event queue once a frame: feeds pointer and key events to Input and reports
// what the application must react to. Focus loss and going to the background are where a phone may
// kill the app without warning, so that is when the game saves. Without a window (headless) it
// does nothing.

namespace engine {

class Renderer;

struct PlatformEvents {
  bool quit = false;          // window closed, or the system is ending the app
  bool focusLost = false;     // also: about to go to the background
  bool focusGained = false;
  bool hidden = false;        // minimised, hidden, or in the background
  bool shown = false;         // restored or back in the foreground
  bool lowMemory = false;
  // Any event at all (input, expose, resize...): the window draws this frame even if the scene
  // would draw the same as last time, since the window system may have lost the picture.
  bool any = false;
};

class EventPump {
 public:
  static PlatformEvents Pump(const Renderer& renderer);
};

}  // namespace engine

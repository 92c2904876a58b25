#pragma once
// The game's clocks. The simulation always steps a fixed 1/60 s of real time per frame; deltaTime is
// that step scaled by timeScale (the battle speed). Headless runs advance the same way, so real time
// in a script is frames / 60 and every run is reproducible.

namespace engine {

class Time {
 public:
  static constexpr float kFrameStep = 1.0f / 60.0f;

  static inline float timeScale = 1.0f;
  static inline float deltaTime = 0.0f;          // scaled step of the current frame
  static inline float unscaledDeltaTime = 0.0f;  // real step of the current frame
  static inline double time = 0.0;               // scaled time since the scene began
  static inline double unscaledTime = 0.0;       // real time since the scene began
  static inline double realtimeSinceStartup = 0.0;
  static inline long frameCount = 0;

  // Advances every clock by one frame of real time step (seconds).
  static void Advance(float step) {
    unscaledDeltaTime = step;
    deltaTime = step * (timeScale > 0 ? timeScale : 0.0f);
    time += deltaTime;
    unscaledTime += step;
    realtimeSinceStartup += step;
    ++frameCount;
  }
  static void Reset() {
    timeScale = 1.0f;
    deltaTime = unscaledDeltaTime = 0.0f;
    time = unscaledTime = realtimeSinceStartup = 0.0;
    frameCount = 0;
  }
};

}  // namespace engine

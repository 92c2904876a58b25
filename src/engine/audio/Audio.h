#pragma once
// Sound effects and music over SDL2_mixer (44.1 kHz, 16 effect channels). Without a device
// (headless, the dummy driver, or no sound card) it runs silent: clips still load and "play", and
// every play is counted per clip name, so tests can check which sounds a scene made.

#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class Audio {
 public:
  static constexpr int kChannels = 16;

  // silent: never open a device. Returns whether sound is audible. Safe to call again.
  static bool Init(bool silent);
  static void Shutdown();
  static bool IsSilent();

  // resourcePath: "Sounds/hit" (tries .ogg, then .wav) or an absolute file path. Cached; nullptr
  // when missing or unreadable (reported once per path).
  static const AudioClip* LoadClip(const std::string& resourcePath);

  // volume 0..1, scaled by the master volume. A null clip does nothing. When all channels are busy
  // the oldest sound makes way.
  static void PlayOneShot(const AudioClip* clip, float volume = 1);
  static void PlayMusic(const AudioClip* clip, float volume = 1, bool loop = true);
  static void StopMusic();
  static const AudioClip* CurrentMusic();
  static void SetMasterVolume(float volume);
  static float MasterVolume();

  // Plays (effects and music) per clip name since Init or ResetPlayCounts.
  static int PlayCount(const std::string& name);
  static void ResetPlayCounts();
};

}  // namespace engine

#pragma once
// Sound effects and music over SDL2_mixer (44.1 kHz, 16 effect channels). Without a device
// (headless, the dummy driver, or no sound card) it runs silent: clips still load and "play", and
// every play is counted per clip name, so tests can check which sounds a scene made.
//
// Opening a sound device can take a sound server a tenth of a second, so a window opens it after
// its first frame and on a thread of its own (InitDeferred, OpenDeferred, then Poll every frame):
// until it is open clips load without decoding, the music asked for is remembered and effects wait
// in a short queue; once it is open the clips are decoded, that music starts and the waiting effects
// play, so the first sounds are not lost.

#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class Audio {
 public:
  static constexpr int kChannels = 16;

  // silent: never open a device. Returns whether sound is audible. Safe to call again.
  static bool Init(bool silent);
  // As Init(false), but the device opens at OpenDeferred. Until it is open IsSilent() is true.
  static void InitDeferred();
  // Starts opening the device InitDeferred put off, on a thread (nothing after Init, or once it is
  // open); wait: also waits for it and finishes, as Poll does.
  static void OpenDeferred(bool wait = false);
  // Main thread, once a frame: finishes a deferred opening whose thread is done.
  static void Poll();
  // InitDeferred's device is not open yet (or failed to open, once Poll has seen it: then false).
  static bool OpenPending();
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
  // The playing (or the waiting) music's volume 0..1, without restarting it.
  static void SetMusicVolume(float volume);
  static const AudioClip* CurrentMusic();
  static void SetMasterVolume(float volume);
  static float MasterVolume();

  // Plays (effects and music) per clip name since Init or ResetPlayCounts.
  static int PlayCount(const std::string& name);
  static void ResetPlayCounts();
};

}  // namespace engine

#pragma once
// A sound placed in the scene: a clip, a volume and how it plays. Effects play as one-shots
// (overlapping plays are fine); a music source plays on the single streamed music channel, and a
// change of its volume reaches the track that is playing without restarting it. An effect at
// volume 0 is not started at all, so a muted sound costs nothing (and Audio::PlayCount shows what
// was actually heard); a music source at volume 0 keeps playing silently, so unmuting resumes it.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  bool isMusic = false;
  bool loop = false;
  // Starts playing whenever the source becomes enabled on an active object.
  bool playOnAwake = false;

  float volume() const { return currentVolume; }
  // Clamped to 0..1.
  void SetVolume(float value);

  // Nothing while the source is disabled or its object inactive, or without a clip.
  void Play();
  void Stop();
  // Music: whether its track is the one playing. Effects are fire-and-forget: false.
  bool isPlaying() const;

  void OnEnable() override;

 private:
  float currentVolume = 1;
};

}  // namespace engine

#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace engine {

void AudioSource::SetVolume(float value) {
  currentVolume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
  // A playing (or, before the device opens, a waiting) track takes the new volume as it is.
  if (isMusic && isPlaying()) Audio::SetMusicVolume(currentVolume);
}

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  if (isMusic) {
    Audio::PlayMusic(clip, currentVolume, loop);
  } else if (currentVolume > 0) {
    Audio::PlayOneShot(clip, currentVolume);
  }
}

void AudioSource::Stop() {
  if (isMusic && isPlaying()) Audio::StopMusic();
}

bool AudioSource::isPlaying() const {
  return isMusic && clip && Audio::CurrentMusic() == clip;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

}  // namespace engine

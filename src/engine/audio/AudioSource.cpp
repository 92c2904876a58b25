#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <SDL_mixer.h>

#include "engine/audio/Audio.h"

namespace engine {

void AudioSource::SetVolume(float value) {
  currentVolume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
  // Audio only takes a music volume when a track starts, so a playing track is adjusted here.
  if (isMusic && isPlaying() && !Audio::IsSilent())
    Mix_VolumeMusic(static_cast<int>(std::lround(currentVolume * Audio::MasterVolume() * MIX_MAX_VOLUME)));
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

#include "game/services/AudioManager.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/Haptics.h"

const std::vector<AudioManager::SourceField>& AudioManager::SourceFields() {
  static const std::vector<SourceField> fields = {
      {"turretShotSfx", &AudioManager::turretShotSfx}, {"enemyDeathSfx", &AudioManager::enemyDeathSfx},
      {"enemyAppearSfx", &AudioManager::enemyAppearSfx}, {"btnClickSfx", &AudioManager::btnClickSfx},
      {"upgradeSfx", &AudioManager::upgradeSfx},         {"gameOverSfx", &AudioManager::gameOverSfx},
      {"goldRWSfx", &AudioManager::goldRWSfx},           {"tickSfx", &AudioManager::tickSfx},
      {"rwPopupSfx", &AudioManager::rwPopupSfx},         {"flyingCoinSfx", &AudioManager::flyingCoinSfx},
      {"swordAtkSfx", &AudioManager::swordAtkSfx},       {"backgroundMusic", &AudioManager::backgroundMusic},
  };
  return fields;
}

void AudioManager::Awake() {
  if (instance && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  // The game has one scene, so living across scene loads needs nothing more.
  instance = this;
  CreateMissingSources();
}

void AudioManager::CreateMissingSources() {
  bool fillSoundList = soundList.empty();
  for (const SourceField& f : SourceFields()) {
    engine::AudioSource*& source = this->*(f.field);
    bool music = f.field == &AudioManager::backgroundMusic;
    if (!source) {
      engine::GameObject* child = gameObject()->CreateChild(f.name);
      source = child->AddComponent<engine::AudioSource>();
      source->clip = engine::Audio::LoadClip(std::string("Sounds/") + f.name);
      source->isMusic = music;
      source->loop = music;
      source->playOnAwake = music;
      source->SetVolume(music ? kInitialMusicVolume : kInitialSoundVolume);
      // Its enable hook ran as it was added, before it had a clip: start the music here.
      if (source->playOnAwake) source->Play();
    }
    if (fillSoundList && !music) soundList.push_back(source);
  }
}

void AudioManager::Start() {
  if (instance != this) return;
  isVibration = true;
  isAlarm = true;
}

void AudioManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AudioManager::SetMusic(float volume) {
  if (backgroundMusic) backgroundMusic->SetVolume(volume);
}

void AudioManager::SetSound(float volume) {
  for (engine::AudioSource* source : soundList)
    if (source) source->SetVolume(volume);
}

void AudioManager::ToogleMusic(bool toogle) {
  SetMusic(toogle ? 1.0f : 0.0f);
}

void AudioManager::ToogleSound(bool toogle) {
  SetSound(toogle ? 1.0f : 0.0f);
}

void AudioManager::PlayBoss1() {
  SetMusic(0);
}

void AudioManager::PlayWin() {
  SetMusic(0);
}

void AudioManager::LightImpact() {
  if (isVibration) engine::Haptics::Pulse(engine::Haptics::Impact::Light);
}

void AudioManager::MediumImpact() {
  if (isVibration) engine::Haptics::Pulse(engine::Haptics::Impact::Medium);
}

void AudioManager::Play(engine::AudioSource* AudioManager::*source) {
  if (!instance || !source) return;
  if (engine::AudioSource* s = instance->*source) s->Play();
}

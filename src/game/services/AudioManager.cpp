/*
 * Holds one audio source per sound and keeps the volumes of music and effects apart. Awake claims
 * instance and makes the sources the scene left empty, filling an empty soundList as it goes.
 * Start then applies the stored settings, and it has to come second because SetSound reaches the
 * effects through soundList. Game events start the two music tracks, while an effect is played
 * through the static Play, which looks the source up on instance. The sources themselves hold the
 * current volumes, so SaveSettings reads them back from there.
 */
#include "game/services/AudioManager.h"

#include <cmath>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Haptics.h"
#include "game/core/GameManager.h"

namespace {
// A volume the game could not have written (not a number, outside 0..1) reads as the default.
float StoredVolume(const char* key, float fallback) {
  if (!engine::Prefs::HasKey(key)) return fallback;
  const float v = engine::Prefs::GetFloat(key, fallback);
  // NaN and the infinities fail here, and both ends of the range count as volumes: 0 and 1 are
  // kept, while a stored 1.5 gives the warning and the fallback.
  if (std::isfinite(v) && v >= 0 && v <= 1) return v;
  engine::Log::Warning("\"{}\" holds {}, which is no volume; using {}", key, v, fallback);
  return fallback;
}

// Switches are stored as 1 or 0; anything else reads as the default.
bool StoredSwitch(const char* key, bool fallback) {
  if (!engine::Prefs::HasKey(key)) return fallback;
  // The test below needs the full 64-bit value: 4294967297 cut to 32 bits would be 1 and pass as
  // on.
  const int64_t v = engine::Prefs::GetInt64(key, fallback ? 1 : 0);
  if (v == 0 || v == 1) return v == 1;
  engine::Log::Warning("\"{}\" holds {}, which is no switch; using {}", key, v, fallback ? "on" : "off");
  return fallback;
}
}  // namespace

const std::vector<AudioManager::SourceField>& AudioManager::SourceFields() {
  // Built once, on the first call. The entries point to members, not to sources, so one table
  // serves any instance. The name is also the clip's file name, so changing it changes which clip
  // is loaded.
  static const std::vector<SourceField> fields = {
      {"turretShotSfx", &AudioManager::turretShotSfx}, {"enemyDeathSfx", &AudioManager::enemyDeathSfx},
      {"enemyAppearSfx", &AudioManager::enemyAppearSfx}, {"btnClickSfx", &AudioManager::btnClickSfx},
      {"upgradeSfx", &AudioManager::upgradeSfx},         {"gameOverSfx", &AudioManager::gameOverSfx},
      {"goldRWSfx", &AudioManager::goldRWSfx},           {"tickSfx", &AudioManager::tickSfx},
      {"rwPopupSfx", &AudioManager::rwPopupSfx},         {"flyingCoinSfx", &AudioManager::flyingCoinSfx},
      {"swordAtkSfx", &AudioManager::swordAtkSfx},       {"backgroundMusic", &AudioManager::backgroundMusic},
      {"battleMusic", &AudioManager::battleMusic},
  };
  return fields;
}

bool AudioManager::IsMusic(engine::AudioSource* AudioManager::*field) {
  return field == &AudioManager::backgroundMusic || field == &AudioManager::battleMusic;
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
  // Taken before the loop, because the loop itself fills the list: asking again on each round
  // would stop after the first effect.
  bool fillSoundList = soundList.empty();
  for (const SourceField& f : SourceFields()) {
    // A reference to the member itself, so the assignment below fills the field.
    engine::AudioSource*& source = this->*(f.field);
    const bool music = IsMusic(f.field);
    if (!source) {
      engine::GameObject* child = gameObject()->CreateChild(f.name);
      source = child->AddComponent<engine::AudioSource>();
      source->clip = engine::Audio::LoadClip(std::string("Sounds/") + f.name);
      source->isMusic = music;
      source->loop = music;
      // Home is where the game starts.
      source->playOnAwake = f.field == &AudioManager::backgroundMusic;
      source->SetVolume(music ? kInitialMusicVolume : kInitialSoundVolume);
      // Its enable hook ran as it was added, before it had a clip: start the music here.
      if (source->playOnAwake) source->Play();
    }
    // Sources the scene provided join the list as well as those made above. A list that already
    // had entries is left as it was.
    if (fillSoundList && !music) soundList.push_back(source);
  }
}

void AudioManager::Start() {
  // A duplicate can still get here before its destruction; it made no sources and must not apply
  // settings.
  if (instance != this) return;
  LoadSettings();
}

void AudioManager::LoadSettings() {
  SetMusic(StoredVolume(kMusicVolumeKey, kInitialMusicVolume));
  SetSound(StoredVolume(kSoundVolumeKey, kInitialSoundVolume));
  isVibration = StoredSwitch(kVibrationKey, true);
  isAlarm = StoredSwitch(kAlarmKey, true);
}

void AudioManager::SaveSettings() const {
  engine::Prefs::Transaction transaction;
  // The volumes come from the sources, so a volume of 0 set by ToogleMusic is stored as 0 and read
  // back as a valid volume.
  engine::Prefs::SetFloat(kMusicVolumeKey, MusicVolume());
  engine::Prefs::SetFloat(kSoundVolumeKey, SoundVolume());
  engine::Prefs::SetInt(kVibrationKey, isVibration ? 1 : 0);
  engine::Prefs::SetInt(kAlarmKey, isAlarm ? 1 : 0);
  transaction.Commit();
}

void AudioManager::ListenTo(GameManager& gm) {
  // The handlers capture this, so the connections are kept in links, whose life ends with the
  // component.
  links.push_back(gm.battleStarting.Connect([this] { PlayBattleMusic(); }));
  links.push_back(gm.backHome.Connect([this] { PlayHomeMusic(); }));
}

void AudioManager::PlayHomeMusic() {
  if (backgroundMusic && !backgroundMusic->isPlaying()) backgroundMusic->Play();
}

void AudioManager::PlayBattleMusic() {
  if (battleMusic && !battleMusic->isPlaying()) battleMusic->Play();
}

float AudioManager::MusicVolume() const { return backgroundMusic ? backgroundMusic->volume() : 0; }

// SetSound gives the listed sources one common volume, so the first one that is not null speaks
// for the rest. With no source to ask, the initial volume is the answer.
float AudioManager::SoundVolume() const {
  for (engine::AudioSource* source : soundList)
    if (source) return source->volume();
  return kInitialSoundVolume;
}

void AudioManager::OnDestroy() {
  // A duplicate is destroyed too, and must not clear the pointer to the manager that stays.
  if (instance == this) instance = nullptr;
}

void AudioManager::SetMusic(float volume) {
  if (backgroundMusic) backgroundMusic->SetVolume(volume);
  if (battleMusic) battleMusic->SetVolume(volume);
}

void AudioManager::SetSound(float volume) {
  for (engine::AudioSource* source : soundList)
    if (source) source->SetVolume(volume);
}

// On means full volume, not the initial 0.6 or the volume set before. Nothing is stored until
// SaveSettings runs.
void AudioManager::ToogleMusic(bool toogle) {
  SetMusic(toogle ? 1.0f : 0.0f);
}

void AudioManager::ToogleSound(bool toogle) {
  SetSound(toogle ? 1.0f : 0.0f);
}

// Starts no track: both music sources are turned down to 0 but not stopped.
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
  // The field is read from instance at the moment of the call, so a caller needs no manager of its
  // own, and a field that is still null is skipped.
  if (engine::AudioSource* s = instance->*source) s->Play();
}

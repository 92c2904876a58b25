#pragma once
// The game's sounds: the background music and one source per sound effect, the music and effect
// volumes the settings change, and the vibration switch that gates haptic pulses. Nothing here is
// stored: every launch starts from the initial volumes with vibration on.
//
// Sources the scene does not provide are created in Awake as children named after their field,
// playing the clip "Sounds/<field>"; soundList, when left empty, becomes every effect source.

#include <string>
#include <vector>

#include "engine/Signal.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}

class AudioManager : public engine::Component {
 public:
  // The connections the scene builder made for sounds of other parts' events; they go with it.
  std::vector<engine::Connection> links;

  static inline AudioManager* instance = nullptr;

  static constexpr float kInitialMusicVolume = 0.6f;
  static constexpr float kInitialSoundVolume = 1.0f;

  engine::AudioSource* turretShotSfx = nullptr;
  engine::AudioSource* enemyDeathSfx = nullptr;
  engine::AudioSource* enemyAppearSfx = nullptr;
  engine::AudioSource* btnClickSfx = nullptr;
  engine::AudioSource* upgradeSfx = nullptr;
  engine::AudioSource* gameOverSfx = nullptr;
  engine::AudioSource* goldRWSfx = nullptr;
  engine::AudioSource* tickSfx = nullptr;
  engine::AudioSource* rwPopupSfx = nullptr;
  engine::AudioSource* flyingCoinSfx = nullptr;
  engine::AudioSource* swordAtkSfx = nullptr;
  engine::AudioSource* backgroundMusic = nullptr;

  // The effect sources whose volume the sound setting controls.
  std::vector<engine::AudioSource*> soundList;
  bool isVibration = true;
  // Shown and switched by the settings; nothing else reads it.
  bool isAlarm = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetMusic(float volume);
  void SetSound(float volume);
  void ToogleMusic(bool toogle);
  void ToogleSound(bool toogle);
  void PlayBoss1();
  void PlayWin();

  // Haptic pulses, played only while isVibration is on: a light one for an upgrade bought, a medium
  // one for an enemy's attack.
  void LightImpact();
  void MediumImpact();

  // Plays one of the sources of instance, e.g. AudioManager::Play(&AudioManager::btnClickSfx); does
  // nothing when there is no AudioManager or no such source (tests of other parts run without one).
  static void Play(engine::AudioSource* AudioManager::*source);

  struct SourceField {
    const char* name;
    engine::AudioSource* AudioManager::*field;
  };
  // Every source field with its name, the music last.
  static const std::vector<SourceField>& SourceFields();

 private:
  void CreateMissingSources();
};

#pragma once
// The game's sounds: the music of home and of the battle and one source per sound effect, the
// music and effect volumes the settings change, and the vibration switch that gates every haptic
// pulse. The player's settings (the two volumes, vibration and the alarm switch) are stored when
// the settings change them and read back at start; a damaged stored value reads as its default.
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
class GameManager;

class AudioManager : public engine::Component {
 public:
  // The connections the scene builder made for sounds of other parts' events; they go with it.
  std::vector<engine::Connection> links;

  static inline AudioManager* instance = nullptr;

  static constexpr float kInitialMusicVolume = 0.6f;
  static constexpr float kInitialSoundVolume = 1.0f;
  static constexpr const char* kMusicVolumeKey = "SettingsMusicVolume";
  static constexpr const char* kSoundVolumeKey = "SettingsSoundVolume";
  static constexpr const char* kVibrationKey = "SettingsVibration";
  static constexpr const char* kAlarmKey = "SettingsAlarm";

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
  engine::AudioSource* backgroundMusic = nullptr;  // home
  engine::AudioSource* battleMusic = nullptr;

  // The effect sources whose volume the sound setting controls.
  std::vector<engine::AudioSource*> soundList;
  bool isVibration = true;
  // Shown and switched by the settings; nothing else reads it.
  bool isAlarm = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The home music while at home, the battle music during a battle.
  void ListenTo(GameManager& gm);
  void PlayHomeMusic();
  void PlayBattleMusic();

  void SetMusic(float volume);
  void SetSound(float volume);
  float MusicVolume() const;
  float SoundVolume() const;
  // The settings as the player left them: the volumes the music and soundList play at, vibration
  // and the alarm switch. Load reads them (defaults for what is missing or damaged).
  void SaveSettings() const;
  void LoadSettings();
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
  // Every source field with its name, the two music sources last.
  static const std::vector<SourceField>& SourceFields();
  static bool IsMusic(engine::AudioSource* AudioManager::*field);

 private:
  void CreateMissingSources();
};

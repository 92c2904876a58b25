#pragma once
// The settings: music and sound volumes (heard at once, stored), the vibration and alarm switches
// with their on and off faces (stored; vibration gates every haptic pulse), the language button that
// steps through the localisation table's languages and has every view re-read its texts, the review
// button that opens the store page, and quit: at home the game saves and ends; over a battle the
// battle ends on the result screen, which pays what it earned. Opened from the home screens and
// from the battle screen; over a battle it holds the battle while open.

#include <string>
#include <vector>

#include "game/ui/framework/BaseView.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

class SettingView : public BaseView {
 public:
  // Scene-set.
  engine::Text* langTxt = nullptr;
  engine::Image* langImg = nullptr;
  std::vector<std::string> langSprList;  // the flags, in SettingLanguages' order
  engine::GameObject* virOn = nullptr;
  engine::GameObject* virOff = nullptr;
  engine::GameObject* alarmOn = nullptr;
  engine::GameObject* alarmOff = nullptr;
  engine::Slider* musicSlider = nullptr;
  engine::Slider* soundSlider = nullptr;
  engine::Text* settingTxt = nullptr;
  engine::Text* alarmTxt = nullptr;
  engine::Text* soundTxt = nullptr;
  engine::Text* musicTxt = nullptr;
  engine::Text* vibrationTxt = nullptr;
  engine::Text* rateTxt = nullptr;
  engine::Text* quitGameTxt = nullptr;
  engine::Text* languageTxt = nullptr;
  // The store page: the store's address followed by the game's identifier there.
  std::string storeBaseUrl = "https://play.google.com/store/apps/details?id=";
  std::string applicationId = "com.quorvik.ringwarden";

  void Start() override;
  void Update() override;
  void InitView() override;
  void SetLangText() override;
  void ShowView() override;
  void HideView() override;

  void SetMusic();
  void SetSound();
  void ToggleVir();
  void ToggleAlarm();
  void SwitchLang();
  void Rate();
  void QuitGame();
  void closeClicked();

  // The sliders and switches as the audio manager holds them now.
  void ShowSettings();
  // Volumes change many times a drag; they are stored once the finger lifts (or the view closes).
  void SaveVolumes();

 private:
  void SetFlag();
  bool pausedBattle = false;
  bool volumesDirty = false;
  bool showingSettings = false;
};

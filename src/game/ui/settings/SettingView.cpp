/*
 * Shows the settings held by the audio manager and the localisation table, and writes the player's
 * changes back. A dragged volume is applied at once but only marked in volumesDirty; Update,
 * HideView and QuitGame save it later, while the switches save immediately. ShowView pauses a
 * running battle and notes that in pausedBattle, and HideView resumes it on the strength of that
 * note. QuitGame depends on the same pair, changing the game state before it hides the view so
 * that the battle is not resumed.
 */
#include "game/ui/settings/SettingView.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/QuitRequest.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/battleend/ResultView.h"
#include "game/ui/framework/LocalizedLabel.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/settings/SettingLanguages.h"

namespace {
// Volumes in whole percents: a finger cannot aim finer, and a stored 0.5 stays 0.5.
float Percent(float value) { return std::round(value * 100) / 100; }

}  // namespace

void SettingView::Start() { InitView(); }

void SettingView::InitView() {
  if (langTxt) langTxt->text = SettingLanguages::ShownName(engine::Localization::CurrentLanguage());
  SetFlag();
  ShowSettings();
}

void SettingView::SetFlag() {
  const int index = SettingLanguages::FlagIndex(engine::Localization::CurrentLanguage());
  // The sprite list is filled by the scene and may be shorter than the flag table, so the index is
  // checked against its real size.
  if (langImg && index >= 0 && index < static_cast<int>(langSprList.size()))
    langImg->sprite = langSprList[static_cast<size_t>(index)];
}

void SettingView::ShowSettings() {
  const AudioManager* audio = AudioManager::instance;
  if (!audio) return;
  // Setting a slider calls back into SetMusic / SetSound: nothing changed, nothing to store.
  showingSettings = true;
  if (musicSlider) musicSlider->SetValue(audio->MusicVolume());
  if (soundSlider) soundSlider->SetValue(audio->SoundVolume());
  // From here on a slider's callback counts as the player's change again.
  showingSettings = false;
  ui::SetActive(virOn, audio->isVibration);
  ui::SetActive(virOff, !audio->isVibration);
  ui::SetActive(alarmOn, audio->isAlarm);
  ui::SetActive(alarmOff, !audio->isAlarm);
}

void SettingView::Update() {
  // A drag is stored on the first update that finds the button up, which makes one save instead of
  // one for each movement.
  if (volumesDirty && !engine::Input::GetMouseButton(0)) SaveVolumes();
}

void SettingView::SaveVolumes() {
  // Cleared even when there is no audio manager, so Update does not try again every frame.
  volumesDirty = false;
  if (AudioManager::instance) AudioManager::instance->SaveSettings();
}

void SettingView::SetLangText() {
  ui::SetLocalizedText(settingTxt, "SETTING_TITLE");
  ui::SetLocalizedText(alarmTxt, "SETTING_ALARM");
  ui::SetLocalizedText(soundTxt, "SETTING_SOUND");
  ui::SetLocalizedText(musicTxt, "SETTING_MUSIC");
  ui::SetLocalizedText(vibrationTxt, "SETTING_VIBRATE");
  ui::SetLocalizedText(rateTxt, "SETTING_REVIEW");
  ui::SetLocalizedText(quitGameTxt, "QUIT_GAME");
  ui::SetLocalizedText(languageTxt, "SETTING_LANGUAGE");
  LocalizedLabel::RefreshAll(gameObject());
  // This name comes from SettingLanguages and not from a localisation key, so it is set
  // separately.
  if (langTxt) langTxt->text = SettingLanguages::ShownName(engine::Localization::CurrentLanguage());
}

void SettingView::ShowView() {
  // Over whichever screen or pop-up opened it.
  transform()->SetAsLastSibling();
  gameObject()->SetActive(true);
  BaseView::ShowView();
  SetLangText();
  ShowSettings();
  GameManager* gm = GameManager::instance;
  // A battle that something else has already paused is not in PLAYING, so it is not claimed here
  // and stays paused when this view closes. The flag keeps a second ShowView from pausing again.
  if (gm && gm->currentState == GAME_STATE::PLAYING && !pausedBattle) {
    gm->PauseGame();
    pausedBattle = true;
  }
}

void SettingView::HideView() {
  // Closing in mid-drag would otherwise leave the last volume unsaved.
  if (volumesDirty) SaveVolumes();
  BaseView::HideView();
  gameObject()->SetActive(false);
  GameManager* gm = GameManager::instance;
  // Only what this view held is resumed: the battle may have ended meanwhile.
  if (pausedBattle) {
    // Cleared whether or not the battle is resumed, so the next opening starts afresh.
    pausedBattle = false;
    if (gm && gm->currentState == GAME_STATE::PAUSING) gm->ResumeGame();
  }
}

void SettingView::closeClicked() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  HideView();
}

void SettingView::SetMusic() {
  // Without the showingSettings test, merely opening the view would write rounded volumes back and
  // mark them for saving.
  if (showingSettings || !musicSlider || !AudioManager::instance) return;
  // A slider at 0.347 becomes 34.7, rounds to 35 and is set as 0.35.
  AudioManager::instance->SetMusic(Percent(musicSlider->value()));
  volumesDirty = true;
}

void SettingView::SetSound() {
  if (showingSettings || !soundSlider || !AudioManager::instance) return;
  AudioManager::instance->SetSound(Percent(soundSlider->value()));
  volumesDirty = true;
}

void SettingView::ToggleVir() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  AudioManager* audio = AudioManager::instance;
  if (!audio) return;
  audio->isVibration = !audio->isVibration;
  audio->SaveSettings();
  // Redrawn from the audio manager's own value, so the on and off faces follow what was just
  // saved. The sliders are set again too, without counting as a change.
  ShowSettings();
}

void SettingView::ToggleAlarm() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  AudioManager* audio = AudioManager::instance;
  if (!audio) return;
  // Flipped, saved and redrawn in the same order as the vibration switch.
  audio->isAlarm = !audio->isAlarm;
  audio->SaveSettings();
  ShowSettings();
}

void SettingView::SwitchLang() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  const std::string next = SettingLanguages::Next(engine::Localization::CurrentLanguage());
  // The language must be current before SetFlag and UpdateLang run, since SetFlag looks up the
  // current language and not next.
  engine::Localization::SetCurrentLanguage(next);
  SettingLanguages::StoreChoice(next);
  if (langTxt) langTxt->text = SettingLanguages::ShownName(next);
  SetFlag();
  GameManager* gm = GameManager::instance;
  if (gm && gm->uiManager) gm->uiManager->UpdateLang();
}

void SettingView::Rate() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  engine::UrlOpener::Open(storeBaseUrl + applicationId);
}

void SettingView::QuitGame() {
  GameManager* gm = GameManager::instance;
  // The plain quit below never reaches HideView, so a pending volume has to be stored here.
  if (volumesDirty) SaveVolumes();
  if (gm) gm->SaveAllData();
  // Only a battle in PAUSING goes on to the result screen. In any other state, or without a game
  // manager, the application is asked to quit.
  if (!gm || gm->currentState != GAME_STATE::PAUSING) {
    engine::QuitRequest::Request();
    return;
  }
  // Over a held battle: the battle ends as a defeat does, on the result screen, which pays the
  // battle's gold and gems and then goes home.
  gm->currentState = GAME_STATE::GAME_OVER;
  // ResumeGame is not called by HideView on this path, so normal speed is set here.
  engine::Time::timeScale = 1;
  AudioManager::Play(&AudioManager::gameOverSfx);
  // HideView finds GAME_OVER instead of PAUSING, so it drops its hold without resuming the battle.
  // Hiding before the state change would set the battle going again.
  HideView();
  if (gm->uiManager && gm->uiManager->resultView) gm->uiManager->resultView->ShowView();
}

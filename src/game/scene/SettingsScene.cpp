/*
 * Lays out the settings dialog and wires its controls straight to SettingView methods, so a tap or
 * a slider move needs no code in between. Build finds the canvas, has BuildView make the dialog,
 * publishes it as ui.settingView and then adds the home button that opens it. That button hangs
 * under ui.homeView and is handed to the research and cards views, so the UIManager must hold
 * those three before Build runs. ViewStates and Dump copy the current state of the view, the
 * language and the audio manager into JSON.
 */
#include "game/scene/SettingsScene.h"

#include <cmath>
#include <string>
#include <tuple>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/scene/ShadedView.h"
#include "game/services/AudioManager.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/cards/CardsViewController.h"
#include "game/ui/home/HomeView.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/research/ResearchViewController.h"
#include "game/ui/settings/SettingLanguages.h"
#include "game/ui/settings/SettingView.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;

namespace {

// The dialog, in px of the 720 x 1280 screen (y down).
constexpr float kCardX = 36, kCardY = 150, kCardW = 720 - 2 * kCardX, kCardH = 1000;
// Widths on the card are reckoned from 648 - 6 = 642 px, not from kCardW.
constexpr float kInnerW = kCardW - 6;
// Rows step by 112 + 8 = 120 px: row 0 starts at y 118, row 4 at 598 and ends at 710. A sixth row
// would end at 830, so the buttons below, placed for five rows, would have to move.
constexpr float kRowX = 28, kRowY = 118, kRowH = 112, kRowGap = 8;
// Controls end 28 px before the inner right edge: they start at 642 - 280 - 28 = 334 and end at
// 614.
constexpr float kControlW = 280, kControlX = kInnerW - kControlW - 28;
constexpr float kWideButtonH = 112;

Text* LeftLabel(GameObject* parent, const std::string& name, int size, Color color) {
  Text* label = UiKit::Label(parent, name, "", size, color, true);
  label->options.align = engine::TextAlign::Left;
  return label;
}

// A row: its icon and label on the left; returns the row for its control on the right.
GameObject* Row(GameObject* card, const std::string& name, int index, const std::string& icon, const std::string& symbol,
                Text** label) {
  GameObject* row = UiKit::Node(card, name);
  UiKit::At(row, 0, kRowY + static_cast<float>(index) * (kRowH + kRowGap), kInnerW, kRowH);
  // Made before the icon and the label so that it is drawn behind them. It spans the width the
  // control sits on, so it stays out of the tap test.
  Image* back = UiKit::Panel(row, "back", UiKit::kPanelLight, 22);
  back->raycastTarget = false;
  UiKit::At(back->gameObject(), 16, 0, kInnerW - 32, kRowH);
  Image* badge = UiKit::Icon(row, "icon", icon, UiKit::kCyan, symbol);
  UiKit::At(badge->gameObject(), kRowX + 8, (kRowH - 64) / 2, 64, 64);
  *label = LeftLabel(row, name + "Txt", UiKit::kBodySize, UiKit::kText);
  // The label starts at x 116 and is 334 - 28 - 96 = 210 px wide, so it ends at 326, 8 px before
  // the controls.
  UiKit::At((*label)->gameObject(), kRowX + 88, 0, kControlX - kRowX - 96, kRowH);
  return row;
}

engine::Slider* VolumeSlider(GameObject* row, const std::string& name) {
  // A progress bar turned into a slider by making it interactable; the caller still has to set
  // onValueChanged.
  engine::Slider* slider = UiKit::ProgressBar(row, name, UiKit::kTeal);
  slider->interactable = true;
  UiKit::At(slider->gameObject(), kControlX, (kRowH - 48) / 2, kControlW, 48);
  return slider;
}

// A switch: one button with an "on" and an "off" face, one of them shown.
std::pair<GameObject*, GameObject*> Switch(GameObject* row, const std::string& name, engine::Button** button) {
  UiKit::KitButton kit = UiKit::Button(row, name, UiKit::ButtonStyle::Grey, "");
  // Aligned with the right end of the sliders: 334 + 280 - 200 = 414, and 200 px more reach 614.
  UiKit::At(kit.object, kControlX + kControlW - 200, (kRowH - 84) / 2, 200, 84);
  *button = kit.button;
  auto face = [&kit](const std::string& faceName, Color color, const std::string& key) {
    Image* panel = UiKit::Panel(kit.object, faceName, color, 22);
    // The faces cover the button, so they let taps through to it whichever of them is shown.
    panel->raycastTarget = false;
    UiKit::Stretch(panel->gameObject(), 0, 0, 0, 8);
    Text* text = UiKit::Localized(panel->gameObject(), "label", key, UiKit::kBodySize, UiKit::kText, true);
    UiKit::Stretch(text->gameObject(), 8, 4, 8, 4);
    return panel->gameObject();
  };
  // A name other than "toggleVirBtn" gets the alarm's face names, so a third switch needs a case
  // of its own here.
  GameObject* on = face(name == "toggleVirBtn" ? "virOn" : "alarmOn", UiKit::kGreen, "SETTING_ON");
  GameObject* off = face(name == "toggleVirBtn" ? "virOff" : "alarmOff", UiKit::kPanelEdge, "SETTING_OFF");
  // The switch starts on its "on" face. Whoever changes the state must set both objects, or both
  // faces or neither would show.
  off->SetActive(false);
  return {on, off};
}

SettingView* BuildView(GameObject* canvas) {
  auto* view = ShadedView<SettingView>(canvas, "SettingView", false);
  GameObject* root = view->gameObject();
  // The order counts, since flags are picked by index: entry 1, English, is the language button's
  // first picture below.
  for (const char* flag : {"Dutch", "English", "French", "German", "Japanese", "Korean", "Norwegian", "Portuguese",
                           "Spanish", "Vietnamese", "Chinese"})
    view->langSprList.push_back(std::string("Sprites/Flags/Flag_") + flag);

  GameObject* card = UiKit::Card(root, "settingCard", kCardX, kCardY, kCardW, kCardH);
  Image* gear = UiKit::Icon(card, "settingIcon", "Sprites/UI/Icon_Settings", UiKit::kCyan, "⚙");
  UiKit::At(gear->gameObject(), 28, 26, 60, 60);
  view->settingTxt = LeftLabel(card, "settingTxt", UiKit::kTitleSize - 6, UiKit::kText);
  UiKit::At(view->settingTxt->gameObject(), 100, 20, kInnerW - 220, 72);
  UiKit::KitButton close = UiKit::RoundButton(card, "closeBtn", UiKit::ButtonStyle::Grey, "Sprites/UI/Icon_Close", "✕");
  UiKit::At(close.object, kInnerW - 24 - 84, 16, 84, 84);
  close.button->AddListener([view] { view->closeClicked(); });

  GameObject* music = Row(card, "music", 0, "Sprites/UI/Icon_Music", "♪", &view->musicTxt);
  view->musicSlider = VolumeSlider(music, "musicSlider");
  // The new value is dropped because SetMusic takes no argument; the slider is stored in the view
  // before the callback is set.
  view->musicSlider->onValueChanged = [view](float) { view->SetMusic(); };
  GameObject* sound = Row(card, "sound", 1, "Sprites/UI/Icon_Sound", "♫", &view->soundTxt);
  view->soundSlider = VolumeSlider(sound, "soundSlider");
  view->soundSlider->onValueChanged = [view](float) { view->SetSound(); };

  // Shared by both switches: the second Switch call overwrites it, so the vibration listener must
  // be added before the alarm row is built.
  engine::Button* toggle = nullptr;
  GameObject* vibration = Row(card, "vibration", 2, "Sprites/UI/Icon_Vibration", "≋", &view->vibrationTxt);
  std::tie(view->virOn, view->virOff) = Switch(vibration, "toggleVirBtn", &toggle);
  toggle->AddListener([view] { view->ToggleVir(); });
  GameObject* alarm = Row(card, "alarm", 3, "Sprites/UI/Icon_Timer", "◷", &view->alarmTxt);
  std::tie(view->alarmOn, view->alarmOff) = Switch(alarm, "toggleAlarmBtn", &toggle);
  toggle->AddListener([view] { view->ToggleAlarm(); });

  // The language button: the flag and the language's own name.
  GameObject* language = Row(card, "language", 4, "Sprites/UI/Icon_Info", "A", &view->languageTxt);
  UiKit::KitButton lang = UiKit::Button(language, "switchLangBtn", UiKit::ButtonStyle::Blue, "");
  // Wider than the other controls to fit flag and name: it starts at 294 and is 320 px wide, so it
  // still ends at 614.
  UiKit::At(lang.object, kControlX - 40, (kRowH - 96) / 2, kControlW + 40, 96);
  lang.button->AddListener([view] { view->SwitchLang(); });
  view->langImg = UiKit::Picture(lang.object, "langImg", view->langSprList[1], UiKit::kPanelLight, 6);
  view->langImg->raycastTarget = false;
  UiKit::At(view->langImg->gameObject(), 16, 14, 87, 60);
  view->langTxt = UiKit::Label(lang.object, "langTxt", "", UiKit::kBodySize, UiKit::kText, true);
  // The flag ends at 16 + 87 = 103; the name runs from 110 to 310, inside the 320 px button.
  UiKit::At(view->langTxt->gameObject(), 110, 6, kControlW - 80, 74);

  // 118 + 5 * 120 + 24 = 742 for the review button. The quit button follows at 742 + 112 + 20 =
  // 874 and ends at 986, within the card's 1000 px.
  const float buttonsY = kRowY + 5 * (kRowH + kRowGap) + 24;
  UiKit::KitButton rate = UiKit::Button(card, "rateBtn", UiKit::ButtonStyle::Orange, " ", "Sprites/UI/Icon_Star", "★",
                                        UiKit::kHeadingSize - 4);
  UiKit::At(rate.object, 40, buttonsY, kInnerW - 80, kWideButtonH);
  rate.button->AddListener([view] { view->Rate(); });
  view->rateTxt = rate.label;
  UiKit::KitButton quit = UiKit::Button(card, "quitGameBtn", UiKit::ButtonStyle::Grey, " ", "Sprites/UI/Icon_Close", "✕",
                                        UiKit::kHeadingSize - 4);
  UiKit::At(quit.object, 40, buttonsY + kWideButtonH + 20, kInnerW - 80, kWideButtonH);
  quit.button->AddListener([view] { view->QuitGame(); });
  view->quitGameTxt = quit.label;
  return view;
}

// The home screen's settings button, at the top right under the currency bar.
GameObject* BuildHomeButton(GameObject* home, SettingView* view) {
  UiKit::KitButton button = UiKit::RoundButton(home, "settingsButton", UiKit::ButtonStyle::Blue, "Sprites/UI/Icon_Settings", "⚙");
  UiKit::At(button.object, 720 - 24 - 80, 112, 80, 80);
  // The button lives under the home screen but keeps a raw pointer to the view on the canvas, so
  // the view must exist as long as the button can be tapped.
  button.button->AddListener([view] {
    AudioManager::Play(&AudioManager::btnClickSfx);
    view->ShowView();
  });
  return button.object;
}

}  // namespace

void SettingsScene::Build(engine::Scene& scene, GameManager& gm, UIManager& ui) {
  GameObject* canvas = scene.FindObject("Canvas", true);
  if (!canvas) {
    // Without a canvas nothing below runs, so ui.settingView stays as it was and the stored
    // language is not applied either.
    engine::Log::Error("SettingsScene: the scene has no \"Canvas\" object; the settings are not built");
    return;
  }
  SettingView* view = BuildView(canvas);
  view->SetLangText();
  // Switched off only after the tree is built and its texts are set.
  view->gameObject()->SetActive(false);
  ui.settingView = view;

  // On the home screen itself: over the other tab screens a button would cover their pop-ups'
  // close buttons. The tab screens that hide it over a battle get it all the same.
  if (GameObject* home = ui.homeView ? ui.homeView->gameObject() : nullptr) {
    GameObject* button = BuildHomeButton(home, view);
    // Either screen may be absent; the button then simply isn't handed to it.
    if (ui.researchView) ui.researchView->settingsButton = button;
    if (ui.cardsView) ui.cardsView->settingsButton = button;
  } else {
    engine::Log::Warning("SettingsScene: no home screen; it has no settings button");
  }

  // The language chosen in an earlier run, once the game controller has set the device's, before
  // any screen reads a text.
  view->links.push_back(gm.savedDataLoaded.Connect([] { SettingLanguages::ApplyStoredChoice(); }));
}

void SettingsScene::ViewStates(nlohmann::json& views) {
  // The key is written only if a SettingView is in the list; with several, the last one would win.
  for (BaseView* view : BaseView::All())
    if (dynamic_cast<SettingView*>(view)) views["SettingView"] = view->IsShown();
}

void SettingsScene::Dump(nlohmann::json& d) {
  d["language"] = engine::Localization::CurrentLanguage();
  const AudioManager* audio = AudioManager::instance;
  // In whole percents, as the sliders set them.
  auto percent = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
  // A volume of 0.7f widens to about 0.69999999; times 100 and rounded it is 70, so the dump shows
  // 0.7. With no audio manager the volumes read 0 and the switches false.
  d["musicVolume"] = audio ? percent(audio->MusicVolume()) : 0.0;
  d["soundVolume"] = audio ? percent(audio->SoundVolume()) : 0.0;
  d["vibration"] = audio ? audio->isVibration : false;
  d["alarm"] = audio ? audio->isAlarm : false;
}

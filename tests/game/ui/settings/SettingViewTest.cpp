// The settings on the real scene: volumes heard at once and kept across a restart, the switches and
// the vibration gate, the language cycle (its wrap, every open view re-reading its texts, a stored
// language the table lacks, --lang over the stored choice), the review link, and quit at home and
// over a battle.

#include <gtest/gtest.h>

#include "../HomeFixture.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/Haptics.h"
#include "engine/services/QuitRequest.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/services/AudioManager.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/battleend/ResultView.h"
#include "game/ui/settings/SettingLanguages.h"
#include "game/ui/settings/SettingView.h"
#include "game/ui/framework/UiKit.h"

namespace {

// Nothing starts in the fixture itself: each test calls StartGame when its stored preferences are
// ready, then acts through real taps and drags where it can. The accessors look the view and the
// audio manager up anew on each call, so they still hold good after Restart.
class SettingViewTest : public HomeFixture {
 protected:
  // Kept out of a SetUp so that a test can write preferences first; the start is what reads them.
  void StartGame() { Start({{5}, 31, false, false, 0}); }
  // The old scene goes before the new one is built, and the preferences are left alone. What the
  // second start shows therefore comes from storage, not from objects that lived on. Pointers
  // taken from the old scene must not be used afterwards.
  void Restart() {
    scene.reset();
    StartGame();
  }
  // The short wait gives the view time to open before it is checked. An ASSERT here leaves only
  // this helper, so the calling test still runs its next lines after a failure.
  void OpenSettings() {
    ASSERT_TRUE(Tap("HomeView/settingsButton"));
    Seconds(0.3f);
    ASSERT_TRUE(settings()->IsShown());
  }
  // A finger drags the slider to a fraction of its width and lifts.
  void Drag(const std::string& path, float fraction) {
    // Fractions are measured from the left edge in screen space: a slider 200 wide at x 100,
    // dragged to 0.25, ends at x 150. The swipe starts at the slider's middle and keeps to its
    // centre line, so the finger goes down on the control itself.
    engine::Rect r = engine::RectTransform::Of(Find(path))->ScreenRect();
    const engine::Vector2 at{r.x + r.w * fraction, r.y + r.h / 2};
    Swipe({r.x + r.w / 2, at.y}, at, 3);
    Frames(1);
  }
  SettingView* settings() const { return ui->settingView; }
  AudioManager* audio() const { return AudioManager::instance; }
  // Asks for activity through all parents, so an active object under a hidden view reads false. An
  // object that isn't found reads false too, which is why the switch checks below also look for
  // the opposite icon being shown.
  bool Active(const std::string& path) const {
    engine::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
};

// A small table in place of the game's: three languages, a few texts, French missing one.
constexpr const char* kTable =
    "ID,EnumID,English,French,German\n"
    "HOME_BATTLE,0,BATTLE,COMBAT,KAMPF\n"
    "SETTING_TITLE,1,Settings,Réglages,Einstellungen\n"
    "TAB_STORE,2,Store,Boutique,Laden\n"
    "SETTING_MUSIC,3,Music,,Musik\n";

}  // namespace

TEST_F(SettingViewTest, VolumesAreHeardAtOnceAndKeptAcrossARestart) {
  StartGame();
  OpenSettings();
  Drag("SettingView/musicSlider", 0.25f);
  // One slider drives both music sources, including the battle's, though no battle is running. The
  // tolerance is there because a drag lands near a fraction, not exactly on it.
  EXPECT_NEAR(audio()->backgroundMusic->volume(), 0.25f, 0.02f);
  EXPECT_NEAR(audio()->battleMusic->volume(), 0.25f, 0.02f);
  Drag("SettingView/soundSlider", 0.75f);
  for (engine::AudioSource* s : audio()->soundList) EXPECT_NEAR(s->volume(), 0.75f, 0.02f);
  // The fallback of -1 lies far from 0.25, so a key that was never written fails here instead of
  // passing by luck.
  EXPECT_NEAR(engine::Prefs::GetFloat(AudioManager::kMusicVolumeKey, -1), 0.25f, 0.02f) << "stored once the finger lifted";

  Restart();
  EXPECT_NEAR(audio()->MusicVolume(), 0.25f, 0.02f);
  EXPECT_NEAR(audio()->SoundVolume(), 0.75f, 0.02f);
  OpenSettings();
  EXPECT_NEAR(settings()->musicSlider->value(), 0.25f, 0.02f);
  EXPECT_NEAR(settings()->soundSlider->value(), 0.75f, 0.02f);
}

TEST_F(SettingViewTest, DamagedStoredSettingsReadAsTheirDefaults) {
  // Each key is damaged in its own way: a volume of 7.5, text where a number belongs, and switches
  // holding 2 and -1. They must be written before StartGame, and one bad value must not disturb
  // the reading of the others.
  engine::Prefs::SetFloat(AudioManager::kMusicVolumeKey, 7.5f);
  engine::Prefs::SetString(AudioManager::kSoundVolumeKey, "loud");
  engine::Prefs::SetInt(AudioManager::kVibrationKey, 2);
  engine::Prefs::SetInt(AudioManager::kAlarmKey, -1);
  StartGame();
  EXPECT_FLOAT_EQ(audio()->MusicVolume(), AudioManager::kInitialMusicVolume);
  EXPECT_FLOAT_EQ(audio()->SoundVolume(), AudioManager::kInitialSoundVolume);
  EXPECT_TRUE(audio()->isVibration);
  EXPECT_TRUE(audio()->isAlarm);
}

TEST_F(SettingViewTest, VibrationOffStopsEveryPulseAndStaysOffAfterARestart) {
  StartGame();
  OpenSettings();
  EXPECT_TRUE(Active("SettingView/virOn"));
  ASSERT_TRUE(Tap("SettingView/toggleVirBtn"));
  ASSERT_TRUE(Tap("SettingView/toggleAlarmBtn"));
  EXPECT_FALSE(audio()->isVibration);
  EXPECT_TRUE(Active("SettingView/virOff"));
  EXPECT_FALSE(Active("SettingView/virOn"));
  EXPECT_TRUE(Active("SettingView/alarmOff"));
  // Clears the counts so that the sum below covers just the two direct calls, not pulses from the
  // taps before.
  engine::Haptics::Reset();
  audio()->LightImpact();
  audio()->MediumImpact();
  EXPECT_EQ(engine::Haptics::Count(engine::Haptics::Impact::Light) + engine::Haptics::Count(engine::Haptics::Impact::Medium), 0);

  Restart();
  EXPECT_FALSE(audio()->isVibration);
  EXPECT_FALSE(audio()->isAlarm);
  // The counter isn't reset after the restart, so a pulse during the start itself would also show
  // up here.
  audio()->LightImpact();
  EXPECT_EQ(engine::Haptics::Count(engine::Haptics::Impact::Light), 0);
  OpenSettings();
  ASSERT_TRUE(Tap("SettingView/toggleVirBtn"));
  audio()->LightImpact();
  // Exactly 1: the direct call pulses again, and the tap that switched vibration back on adds no
  // light pulse of its own.
  EXPECT_EQ(engine::Haptics::Count(engine::Haptics::Impact::Light), 1);
  EXPECT_TRUE(Active("SettingView/virOn"));
}

TEST_F(SettingViewTest, TheLanguageButtonCyclesTheTableAndEveryOpenViewReadsItsTextsAtOnce) {
  StartGame();
  // Replaces the table after the start, so the expected texts don't depend on the shipped
  // translations. Setting English next fixes where the cycle begins.
  engine::Localization::LoadCsv(kTable);
  engine::Localization::SetCurrentLanguage("English");
  OpenSettings();
  // The texts of a step stand in the order battle button, settings title, store tab, music label.
  // Three taps over three languages make one full round, ending where it began.
  const std::vector<std::pair<std::string, std::vector<std::string>>> steps = {
      {"French", {"COMBAT", "Réglages", "Boutique", "Music"}},  // an empty cell shows the English text
      {"German", {"KAMPF", "Einstellungen", "Laden", "Musik"}},
      {"English", {"BATTLE", "Settings", "Store", "Music"}},  // from the last back to the first
  };
  for (const auto& [language, texts] : steps) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(Tap("SettingView/switchLangBtn"));
    EXPECT_EQ(engine::Localization::CurrentLanguage(), language);
    EXPECT_EQ(engine::Prefs::GetString(SettingLanguages::kChosenKey, ""), language);
    // The home view and the tabs lie behind the settings and get no tap, so their new texts prove
    // that the change reached them as well.
    EXPECT_EQ(home()->battleTxt->text, texts[0]);
    EXPECT_EQ(settings()->settingTxt->text, texts[1]);
    EXPECT_EQ(tabs()->storeTxt->text, texts[2]);
    EXPECT_EQ(settings()->musicTxt->text, texts[3]);
    EXPECT_EQ(settings()->langTxt->text, language);
  }
  EXPECT_EQ(settings()->langImg->sprite, "Sprites/Flags/Flag_English");
}

TEST_F(SettingViewTest, FlagsAndShownNamesFollowTheTable) {
  // These lookups run before StartGame because they need no scene. The flag index gives -1 for a
  // name it doesn't know.
  EXPECT_EQ(SettingLanguages::ShownName("ChineseTraditional"), "Chinese");
  EXPECT_EQ(SettingLanguages::ShownName("Korean"), "Korean");
  EXPECT_EQ(SettingLanguages::FlagIndex("Dutch"), 0);
  EXPECT_EQ(SettingLanguages::FlagIndex("ChineseTraditional"), 10);
  EXPECT_EQ(SettingLanguages::FlagIndex("Klingon"), -1);
  StartGame();
  for (const std::string& flag : settings()->langSprList) EXPECT_TRUE(UiKit::HasSprite(flag)) << flag;
  // A language outside the table keeps the flag shown; the next one is the table's second.
  engine::Localization::SetCurrentLanguage("Klingon");
  const std::string before = settings()->langImg->sprite;
  settings()->InitView();
  EXPECT_EQ(settings()->langImg->sprite, before);
  // An unknown language moves on as if it stood at index 0, so the button still leads back into
  // the table.
  EXPECT_EQ(SettingLanguages::Next("Klingon"), engine::Localization::Languages().at(1));
}

TEST_F(SettingViewTest, TheChosenLanguageIsKeptUnlessLangNamesOneAndAnUnknownOneGivesEnglish) {
  engine::Localization::SetDeviceLanguageOverride("");
  engine::Prefs::SetString(SettingLanguages::kChosenKey, "German");
  StartGame();
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "German");

  engine::Prefs::SetString(SettingLanguages::kChosenKey, "Klingon");
  // Without this, messages from the first start could be counted below; exactly one is expected
  // from the restart.
  engine::Log::ClearRecent();
  Restart();
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
  EXPECT_EQ(CountInLog("which the localisation table lacks"), 1);

  // --lang names the language of this run, over the stored choice.
  engine::Prefs::SetString(SettingLanguages::kChosenKey, "German");
  engine::Localization::SetDeviceLanguageOverride("French");
  Restart();
  EXPECT_EQ(engine::Localization::CurrentLanguage(), "French");
}

TEST_F(SettingViewTest, TheReviewButtonOpensTheStorePage) {
  StartGame();
  OpenSettings();
  ASSERT_TRUE(Tap("SettingView/rateBtn"));
  EXPECT_EQ(engine::UrlOpener::OpenCount(), 1);
  // The address is the two fields joined in this order; the opener's own record is read to check
  // it.
  EXPECT_EQ(engine::UrlOpener::LastUrl(), settings()->storeBaseUrl + settings()->applicationId);
}

TEST_F(SettingViewTest, QuitAtHomeSavesAndAsksTheAppToEnd) {
  StartGame();
  // Changed in memory without a save call, so the 321 read back at the end shows that quitting
  // stored it.
  gm->currentGold = 321;
  OpenSettings();
  ASSERT_TRUE(Tap("SettingView/quitGameBtn"));
  // Quitting only raises a request, which is why the test can go on and read the preferences.
  EXPECT_TRUE(engine::QuitRequest::Pending());
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Gold", 0), 321);
}

TEST_F(SettingViewTest, OverABattleTheSettingsHoldItAndQuitEndsItOnTheResultScreen) {
  StartGame();
  EXPECT_TRUE(audio()->backgroundMusic->isPlaying());
  home()->GoBattle();
  Seconds(1);
  EXPECT_TRUE(audio()->battleMusic->isPlaying()) << "the battle has its own music";
  ASSERT_TRUE(Tap("GameView/settingsButton"));
  Seconds(0.3f);
  EXPECT_EQ(gm->currentState, GAME_STATE::PAUSING);
  ASSERT_TRUE(Tap("SettingView/closeBtn"));
  Seconds(0.3f);
  EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING) << "closing resumes what it held";

  ASSERT_TRUE(Tap("GameView/settingsButton"));
  Seconds(0.3f);
  // Gives the battle a known sum to pay out. The permanent balance is noted before quitting, since
  // that is what the payment is later measured against.
  gm->goldInGame = 120;
  const float gold = gm->currentGold;
  ASSERT_TRUE(Tap("SettingView/quitGameBtn"));
  Seconds(0.5f);
  EXPECT_FALSE(engine::QuitRequest::Pending()) << "a battle ends, not the game";
  EXPECT_EQ(gm->currentState, GAME_STATE::GAME_OVER);
  EXPECT_FALSE(settings()->IsShown());
  ResultView* result = ui->resultView;
  ASSERT_TRUE(result->IsShown());
  // Claiming pays the battle's gold and leads home; the wait lets both finish before the state and
  // the balance are read.
  result->Claim();
  Seconds(1.5f);
  EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);
  EXPECT_TRUE(audio()->backgroundMusic->isPlaying());
  // At least, not exactly, 120 more: with a balance of 50 before, 170 or above passes.
  EXPECT_GE(gm->currentGold, gold + 120) << "the battle's gold is paid, nothing lost";
  EXPECT_EQ(engine::Prefs::GetFloat("Gold", 0), gm->currentGold);
}

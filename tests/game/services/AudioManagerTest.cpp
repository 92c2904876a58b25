/*
 * Checks the sound manager against its own field table: each source is an object named after its
 * field, holds the clip of that name and follows either the music or the sound volume. Every test
 * begins with one manager that has run a frame and has already started the home music, so that
 * clip's play count stands at one. Playing goes through the static Play, which finds the manager
 * by its instance pointer. The tests judge what sounded by the engine's play counts and the
 * volumes on the sources.
 */
#include "game/services/AudioManager.h"

#include "GameServicesFixture.h"
#include "engine/audio/AudioSource.h"

using engine::Audio;
using engine::Haptics;

class AudioManagerTest : public GameServicesFixture {
 protected:
  void SetUp() override {
    GameServicesFixture::SetUp();
    audio = Add<AudioManager>("AudioManager");
    scene->Begin();
    Frames(1);
  }

  // Clip names are resource paths without an extension: btnClickSfx becomes Sounds/btnClickSfx.
  static std::string Clip(const char* field) { return std::string("Sounds/") + field; }

  // The scene owns the manager, so this pointer is stale once a test destroys the object or resets
  // the scene.
  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, EverySourceHasItsOwnSoundFile) {
  ASSERT_EQ(AudioManager::instance, audio);
  for (const auto& f : AudioManager::SourceFields()) {
    SCOPED_TRACE(f.name);
    engine::AudioSource* source = audio->*(f.field);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr) << "assets/Sounds/" << f.name << ".wav is missing";
    EXPECT_EQ(source->clip->name, Clip(f.name));
    EXPECT_EQ(source->gameObject()->name, f.name);
  }
  // An effect added to the table but left out of soundList fails here, because the sound setting
  // would not reach it.
  EXPECT_EQ(audio->soundList.size(), AudioManager::SourceFields().size() - 2) << "every effect, not the two musics";
  EXPECT_TRUE(audio->backgroundMusic->isPlaying()) << "home is where the game starts";
  EXPECT_FALSE(audio->battleMusic->isPlaying());
  EXPECT_EQ(Audio::PlayCount(Clip("backgroundMusic")), 1);
  EXPECT_TRUE(audio->isVibration);
  EXPECT_TRUE(audio->isAlarm);
}

TEST_F(AudioManagerTest, EachSourcePlaysItsOwnClip) {
  for (const auto& f : AudioManager::SourceFields()) {
    // Music is skipped only as the thing played. Its clips still enter the sum below, so an effect
    // that set music going would be caught.
    if (AudioManager::IsMusic(f.field)) continue;
    SCOPED_TRACE(f.name);
    // Without this, plays from earlier rounds would count as other clips.
    Audio::ResetPlayCounts();
    AudioManager::Play(f.field);
    AudioManager::Play(f.field);
    EXPECT_EQ(Audio::PlayCount(Clip(f.name)), 2);
    int others = 0;
    for (const auto& other : AudioManager::SourceFields())
      if (other.field != f.field) others += Audio::PlayCount(Clip(other.name));
    EXPECT_EQ(others, 0) << "no other clip plays";
  }
}

TEST_F(AudioManagerTest, VolumeOperations) {
  // The two numbers are the volumes expected after op, so the channel an operation should leave
  // alone must still hold its initial value.
  struct Case {
    const char* what;
    std::function<void(AudioManager&)> op;
    float music;
    float sound;
  };
  const float m0 = AudioManager::kInitialMusicVolume;
  const float s0 = AudioManager::kInitialSoundVolume;
  // Switching on does not bring back the earlier level: after SetMusic(0.2f), ToogleMusic(true)
  // gives 1. The boss and win calls silence the music but leave the effects as they were.
  const std::vector<Case> cases = {
      {"SetMusic", [](AudioManager& a) { a.SetMusic(0.25f); }, 0.25f, s0},
      {"SetSound", [](AudioManager& a) { a.SetSound(0.4f); }, m0, 0.4f},
      {"SetSound clamps", [](AudioManager& a) { a.SetSound(1.7f); }, m0, 1.0f},
      {"ToogleMusic off", [](AudioManager& a) { a.ToogleMusic(false); }, 0, s0},
      {"ToogleMusic on", [](AudioManager& a) { a.SetMusic(0.2f); a.ToogleMusic(true); }, 1, s0},
      {"ToogleSound off", [](AudioManager& a) { a.ToogleSound(false); }, m0, 0},
      {"ToogleSound on", [](AudioManager& a) { a.SetSound(0.3f); a.ToogleSound(true); }, m0, 1},
      {"PlayBoss1", [](AudioManager& a) { a.PlayBoss1(); }, 0, s0},
      {"PlayWin", [](AudioManager& a) { a.PlayWin(); }, 0, s0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one manager, so both volumes go back first; otherwise a mute would leak into
    // the next row.
    audio->SetMusic(m0);
    audio->SetSound(s0);
    c.op(*audio);
    EXPECT_FLOAT_EQ(audio->backgroundMusic->volume(), c.music);
    EXPECT_FLOAT_EQ(audio->battleMusic->volume(), c.music) << "one music volume for home and battle";
    for (engine::AudioSource* s : audio->soundList) EXPECT_FLOAT_EQ(s->volume(), c.sound) << s->gameObject()->name;
  }
  // The one play is the start in SetUp, before any of the cases ran.
  EXPECT_EQ(Audio::PlayCount(Clip("backgroundMusic")), 1) << "volume changes never restart the music";
  EXPECT_TRUE(audio->backgroundMusic->isPlaying()) << "muted music keeps its place";
}

TEST_F(AudioManagerTest, MutedEffectsAreNotPlayedAndOnlySoundListFollowsTheSoundSetting) {
  // The scene decides which effects the sound setting controls.
  audio->soundList = {audio->btnClickSfx};
  // Only the click is in the list now, so the turret shot keeps its volume and still plays, while
  // the muted click is not even started.
  audio->ToogleSound(false);
  AudioManager::Play(&AudioManager::btnClickSfx);
  AudioManager::Play(&AudioManager::turretShotSfx);
  EXPECT_EQ(Audio::PlayCount(Clip("btnClickSfx")), 0);
  EXPECT_EQ(Audio::PlayCount(Clip("turretShotSfx")), 1);
  audio->SetSound(0.5f);
  AudioManager::Play(&AudioManager::btnClickSfx);
  // One, not two: the request made while muted was dropped, not kept for later.
  EXPECT_EQ(Audio::PlayCount(Clip("btnClickSfx")), 1);
}

TEST_F(AudioManagerTest, HapticsFollowTheVibrationSwitch) {
  audio->LightImpact();
  audio->MediumImpact();
  audio->MediumImpact();
  EXPECT_EQ(Haptics::Count(Haptics::Impact::Light), 1);
  EXPECT_EQ(Haptics::Count(Haptics::Impact::Medium), 2);
  EXPECT_EQ(CountInLog("Haptics: medium impact"), 1) << "a pulse a strike is counted, only the first logged";

  audio->isVibration = false;
  audio->LightImpact();
  audio->MediumImpact();
  EXPECT_EQ(Haptics::Count(Haptics::Impact::Light), 1);
  EXPECT_EQ(Haptics::Count(Haptics::Impact::Medium), 2);
}

TEST_F(AudioManagerTest, ASecondManagerDestroysItselfAndPlayingWithoutOneIsHarmless) {
  Add<AudioManager>("AudioManager (2)");
  Frames(1);
  EXPECT_EQ(AudioManager::instance, audio);
  EXPECT_EQ(scene->FindObject("AudioManager (2)", true), nullptr);
  // A duplicate that started the music before destroying itself would make this two.
  EXPECT_EQ(Audio::PlayCount(Clip("backgroundMusic")), 1);

  scene->Destroy(audio->gameObject());
  Frames(1);
  EXPECT_EQ(AudioManager::instance, nullptr);
  AudioManager::Play(&AudioManager::btnClickSfx);
  EXPECT_EQ(Audio::PlayCount(Clip("btnClickSfx")), 0);
}

TEST_F(AudioManagerTest, SourcesSetByTheSceneAreKept) {
  // The scene from SetUp goes first, taking its manager with it; while that one held the instance,
  // a new manager would destroy itself.
  scene.reset();
  scene = std::make_unique<engine::Scene>();
  engine::GameObject* root = scene->CreateObject("AudioManager");
  auto* click = root->CreateChild("click")->AddComponent<engine::AudioSource>();
  // The clip differs from the field's name on purpose, so a source replaced by the default one
  // would show in the counts.
  click->clip = Audio::LoadClip("Sounds/tickSfx");
  auto* manager = root->AddComponent<AudioManager>();
  // The field is filled before Begin, as a scene file would have it, so the manager meets it
  // already set.
  manager->btnClickSfx = click;
  scene->Begin();
  EXPECT_EQ(manager->btnClickSfx, click);
  Audio::ResetPlayCounts();
  AudioManager::Play(&AudioManager::btnClickSfx);
  EXPECT_EQ(Audio::PlayCount("Sounds/tickSfx"), 1);
  EXPECT_EQ(Audio::PlayCount("Sounds/btnClickSfx"), 0);
}

#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A short 16-bit mono tone.
std::string Wav(int samples) {
  // WAV fields are little-endian, so the low byte goes first: 22050 (0x5622) is appended as 22 56
  // 00 00.
  auto u32 = [](std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF); };
  auto u16 = [](std::string& s, uint16_t v) { s += char(v & 0xFF); s += char(v >> 8); };
  std::string data;
  // The step through int16_t matters: converting a negative double straight to an unsigned type is
  // undefined, while int16_t to uint16_t keeps the bit pattern.
  for (int i = 0; i < samples; ++i) u16(data, uint16_t(int16_t(8000 * std::sin(i * 0.1))));
  std::string w = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36. With 2205 samples that is 36 + 4410 = 4446.
  u32(w, 36 + uint32_t(data.size()));
  w += "WAVEfmt ";
  // Format length 16, PCM, one channel, 22050 samples per second, 22050 * 2 = 44100 bytes per
  // second, 2 bytes per frame, 16 bits.
  u32(w, 16); u16(w, 1); u16(w, 1); u32(w, 22050); u32(w, 44100); u16(w, 2); u16(w, 16);
  w += "data";
  u32(w, uint32_t(data.size()));
  return w + data;
}

class AudioTest : public testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because a later setenv may invalidate the pointer from getenv; the
    // optional keeps "unset" apart from "set but empty".
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previousDriver = old;
    // The process id keeps test processes running in parallel out of each other's files.
    dir = fs::temp_directory_path() / ("ringwarden-audio-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it. 2205 samples last 0.1 seconds.
    std::ofstream(dir / "hit.wav", std::ios::binary) << Wav(2205);
    std::ofstream(dir / "broken.wav", std::ios::binary) << "RIFF not really";
  }
  void TearDown() override {
    // Comes before the directory is removed, since the disk driver's output file lies in it.
    Audio::Shutdown();
    if (previousDriver) setenv("SDL_AUDIODRIVER", previousDriver->c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string File(const char* name) const { return (dir / name).string(); }

  fs::path dir;
  std::optional<std::string> previousDriver;
};

TEST_F(AudioTest, SilentClipsStillPlayAndCount) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(Audio::Init(false));
  EXPECT_TRUE(Audio::IsSilent());
  const AudioClip* hit = Audio::LoadClip(File("hit"));  // extension found by itself
  ASSERT_NE(hit, nullptr);
  // The same path gives the same clip object.
  EXPECT_EQ(Audio::LoadClip(File("hit")), hit);
  Audio::PlayOneShot(hit, 0.5f);
  Audio::PlayOneShot(hit);
  // A null clip is accepted and adds nothing to the counts.
  Audio::PlayOneShot(nullptr);
  EXPECT_EQ(Audio::PlayCount(File("hit")), 2);
  EXPECT_EQ(Audio::PlayCount("Sounds/other"), 0);

  Audio::PlayMusic(hit, 0.8f, true);
  EXPECT_EQ(Audio::CurrentMusic(), hit);
  // Music counts as a play too: two effects plus this one.
  EXPECT_EQ(Audio::PlayCount(File("hit")), 3);
  Audio::StopMusic();
  EXPECT_EQ(Audio::CurrentMusic(), nullptr);
  Audio::ResetPlayCounts();
  EXPECT_EQ(Audio::PlayCount(File("hit")), 0);
}

TEST_F(AudioTest, MissingAndBrokenClipsAreReportedOnce) {
  // The disk driver is a real device writing to a file, so clips are decoded as on a phone.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", File("out.raw").c_str(), 1);
  bool audible = Audio::Init(false);
  for (const char* name : {"Sounds/NoSuchSound", "absent", "broken.wav"}) {
    // Only the first name starts with 'S' and stays a relative path; the others point into the
    // temporary directory.
    std::string path = name[0] == 'S' ? name : File(name);
    if (!audible && std::string(name) == "broken.wav") continue;  // undecodable only with a device
    Log::ClearRecent();
    EXPECT_EQ(Audio::LoadClip(path), nullptr) << path;
    EXPECT_EQ(Audio::LoadClip(path), nullptr) << path;
    // Two failed loads must leave a single log line, so the failure is remembered per path.
    EXPECT_EQ(std::count(Log::Recent().begin(), Log::Recent().end(), '\n'), 1) << Log::Recent();
  }
}

TEST_F(AudioTest, DeviceMixesMoreSoundsThanChannels) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", File("out.raw").c_str(), 1);
  if (!Audio::Init(false)) GTEST_SKIP() << "no disk audio driver in this SDL";
  const AudioClip* hit = Audio::LoadClip(File("hit.wav"));
  ASSERT_NE(hit, nullptr);
  ASSERT_NE(hit->chunk, nullptr);
  Log::ClearRecent();
  for (int i = 0; i < Audio::kChannels + 4; ++i) Audio::PlayOneShot(hit, 0.3f);
  EXPECT_EQ(Log::Recent(), "");  // the oldest sounds made way, none failed
  EXPECT_EQ(Audio::PlayCount(File("hit.wav")), Audio::kChannels + 4);
  Audio::SetMasterVolume(2);
  EXPECT_FLOAT_EQ(Audio::MasterVolume(), 1);
  Audio::PlayMusic(hit, 1, true);
  EXPECT_EQ(Audio::CurrentMusic(), hit);
}

TEST_F(AudioTest, DeferredDeviceHearsWhatWasPlayedBeforeItOpened) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", File("out.raw").c_str(), 1);
  Audio::InitDeferred();
  EXPECT_TRUE(Audio::IsSilent());
  const AudioClip* hit = Audio::LoadClip(File("hit.wav"));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->chunk, nullptr);  // nothing decoded before the device is there
  Audio::PlayMusic(hit, 1, true);
  Audio::SetMusicVolume(0.25f);  // the settings' music volume, set while waiting
  Audio::PlayOneShot(hit, 0.4f);
  EXPECT_EQ(Audio::CurrentMusic(), hit);
  Audio::Poll();  // not started yet: nothing happens
  EXPECT_TRUE(Audio::OpenPending());

  Audio::OpenDeferred();
  // Waits at most about two seconds; Poll has to be called for the open to complete.
  for (int i = 0; i < 2000 && Audio::OpenPending(); ++i) {
    SDL_Delay(1);
    Audio::Poll();
  }
  EXPECT_FALSE(Audio::OpenPending());
  if (Audio::IsSilent()) GTEST_SKIP() << "no disk audio driver in this SDL";
  // The clip loaded earlier is filled in place, so pointers handed out before the open stay
  // usable.
  ASSERT_NE(hit->chunk, nullptr);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // An argument of -1 reads the volume without changing it.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  EXPECT_GE(Mix_Playing(-1), 1);  // the effect that waited
  EXPECT_EQ(Audio::PlayCount(File("hit.wav")), 2);  // each play counted once
}

TEST_F(AudioTest, DeferredDeviceThatCannotOpenRunsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio::InitDeferred();
  const AudioClip* hit = Audio::LoadClip(File("hit.wav"));
  Audio::PlayOneShot(hit);
  Audio::OpenDeferred(true);
  // Checked with no Poll in between: with true, the open has finished, here by failing, when the
  // call returns.
  EXPECT_FALSE(Audio::OpenPending());
  EXPECT_TRUE(Audio::IsSilent());
  Audio::PlayOneShot(hit);
  EXPECT_EQ(Audio::PlayCount(File("hit.wav")), 2);
}

}  // namespace
}  // namespace engine

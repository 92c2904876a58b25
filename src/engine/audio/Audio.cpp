#include "engine/audio/Audio.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Longer files are music: decoding them whole would hold minutes of samples in memory, so they are
// streamed instead, and only decoded if someone plays them as an effect.
constexpr std::uintmax_t kDecodeLimitBytes = 2 * 1024 * 1024;

struct PendingShot {
  const AudioClip* clip;
  float volume;
};

struct AudioState {
  bool initialised = false;
  bool audible = false;
  bool openPending = false;  // InitDeferred: the device opens at OpenDeferred
  // The deferred opening's thread; openerOpened is its answer, read once openerDone is set.
  std::thread opener;
  std::atomic<bool> openerDone{false};
  bool openerOpened = false;
  std::vector<PendingShot> pendingShots;  // effects played before it opened, oldest first
  bool musicLoop = true;
  bool sdlAudioStarted = false;
  float master = 1;
  float musicVolume = 1;
  std::array<float, Audio::kChannels> channelVolumes{};
  // A null clip remembers a path that failed, so it is reported once.
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips;
  std::unordered_map<std::string, int> playCounts;
  const AudioClip* music = nullptr;
};

AudioState& State() {
  static AudioState state;
  return state;
}

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

std::string ResolveFile(const std::string& path) {
  if (!fs::path(path).is_absolute()) return Resources::Resolve(path, {".ogg", ".wav"});
  if (fs::path(path).has_extension() && IsFile(path)) return path;
  for (const char* ext : {".ogg", ".wav"}) {
    if (IsFile(path + ext)) return path + ext;
  }
  Log::Warning("Audio: missing sound {}", path);
  return "";
}

// Audio owns every clip it hands out, so filling in its decoded data later is safe.
AudioClip& Owned(const AudioClip* clip) {
  return const_cast<AudioClip&>(*clip);
}

Mix_Chunk* Samples(const AudioClip* clip) {
  AudioClip& c = Owned(clip);
  if (!c.chunk && !c.file.empty()) {
    c.chunk = Mix_LoadWAV(c.file.c_str());
    if (!c.chunk) {
      Log::Warning("Audio: cannot read {}: {}", c.file, Mix_GetError());
      c.file.clear();  // do not try (and report) again
    }
  }
  return c.chunk;
}

void Count(const AudioClip* clip) {
  AudioState& s = State();
  auto it = s.playCounts.find(clip->name);
  if (it != s.playCounts.end()) ++it->second;
  else s.playCounts.emplace(clip->name, 1);
}

// The sound libraries under SDL (ALSA's, a sound server's client) print their own failures
// straight to the process's standard error, a page per attempt to find a device. While the device
// is opened, standard error goes to a temporary file instead; its lines then go to debug.log, and
// the player's terminal gets our one line about running silent.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    file = std::tmpfile();
    if (!file) return;
    saved = dup(STDERR_FILENO);
    if (saved < 0 || dup2(fileno(file), STDERR_FILENO) < 0) Restore();
  }
  ~StderrCapture() { Finish(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts standard error back and logs what was caught, one info line per line.
  void Finish() {
    if (!file) return;
    const bool captured = saved >= 0;
    Restore();
    if (captured) {
      std::rewind(file);
      char line[512];
      while (std::fgets(line, sizeof line, file)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (text.empty()) continue;
        // The game's own log lines (another thread's, while a deferred device opens) are already
        // in debug.log: they only go on to the terminal they were meant for.
        if (text.rfind("[info] ", 0) == 0 || text.rfind("[warning] ", 0) == 0 || text.rfind("[error] ", 0) == 0) {
          std::fprintf(stderr, "%s\n", text.c_str());
          continue;
        }
        Log::Info("Audio: {}", text);
      }
    }
    std::fclose(file);
    file = nullptr;
  }

 private:
  void Restore() {
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    saved = -1;
  }

  std::FILE* file = nullptr;
  int saved = -1;
};

void StartShot(const AudioClip* clip, float volume) {
  AudioState& s = State();
  Mix_Chunk* chunk = Samples(clip);
  if (!chunk) return;
  int channel = -1;
  for (int i = 0; i < Audio::kChannels && channel < 0; ++i) {
    if (!Mix_Playing(i)) channel = i;
  }
  if (channel < 0) {
    channel = std::max(0, Mix_GroupOldest(-1));
    Mix_HaltChannel(channel);
  }
  // The volume is set before the sound starts, so its first samples are not heard too loud.
  s.channelVolumes[channel] = std::clamp(volume, 0.0f, 1.0f);
  Mix_Volume(channel, MixVolume(volume * s.master));
  if (Mix_PlayChannel(channel, chunk, 0) < 0) Log::Warning("Audio: cannot play {}: {}", clip->name, Mix_GetError());
}

void StartMusic(const AudioClip* clip, float volume, bool loop) {
  AudioState& s = State();
  s.music = clip;
  s.musicVolume = volume;
  AudioClip& c = Owned(clip);
  if (!c.music && !c.musicFailed) {
    c.music = Mix_LoadMUS(c.file.c_str());
    if (!c.music) {
      c.musicFailed = true;
      Log::Warning("Audio: cannot stream {}: {}", c.file, Mix_GetError());
    }
  }
  if (!c.music) return;
  Mix_VolumeMusic(MixVolume(s.musicVolume * s.master));
  if (Mix_PlayMusic(c.music, loop ? -1 : 1) != 0) Log::Warning("Audio: cannot play {}: {}", c.name, Mix_GetError());
}

void FreeClips() {
  AudioState& s = State();
  for (auto& [path, clip] : s.clips) {
    if (!clip) continue;
    if (clip->chunk) Mix_FreeChunk(clip->chunk);
    if (clip->music) Mix_FreeMusic(clip->music);
  }
  s.clips.clear();
}

}  // namespace

namespace {
// Starting SDL's audio and opening the mixer's device are two steps: the first is quick and stays on
// the main thread, where SDL's subsystems start; the second may wait on a sound server, so a
// deferred opening runs it on a thread of its own while the game goes on.
bool StartAudioSubsystem() {
  AudioState& s = State();
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (driver && std::strcmp(driver, "dummy") == 0) return false;
  StderrCapture capture;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    capture.Finish();
    Log::Warning("Audio: no sound ({}); running silent", SDL_GetError());
    return false;
  }
  s.sdlAudioStarted = true;
  return true;
}

// Touches only the mixer (which nothing else uses until it is open) and the log.
bool OpenMixer() {
  StderrCapture capture;
  // Ogg support may also be built in; a failure here is only worth a note.
  const bool ogg = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
  const std::string oggError = ogg ? std::string() : Mix_GetError();
  const bool opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  capture.Finish();
  if (!ogg) Log::Info("Audio: no Ogg decoder library: {}", oggError);
  if (!opened) {
    Log::Warning("Audio: cannot open the sound device ({}); running silent", Mix_GetError());
    Mix_Quit();
    return false;
  }
  Mix_AllocateChannels(Audio::kChannels);
  return true;
}

// The main thread's half after OpenMixer.
void MixerOpened(bool opened) {
  AudioState& s = State();
  if (!opened) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.sdlAudioStarted = false;
    return;
  }
  s.audible = true;
}

// A deferred opening is done: what was asked for meanwhile is heard now.
void FinishDeferred(bool opened) {
  AudioState& s = State();
  s.openPending = false;
  MixerOpened(opened);
  std::vector<PendingShot> shots;
  shots.swap(s.pendingShots);
  if (!opened) return;
  // What loading would have decoded had the device been open: short clips, now, so their first
  // play does not stutter; a broken one is reported here and stays silent.
  for (auto& [path, clip] : s.clips) {
    std::error_code ec;
    if (clip && fs::file_size(clip->file, ec) <= kDecodeLimitBytes && !ec) Samples(clip.get());
  }
  if (s.music) StartMusic(s.music, s.musicVolume, s.musicLoop);
  for (const PendingShot& shot : shots) StartShot(shot.clip, shot.volume);
}

void ResetState() {
  AudioState& s = State();
  if (s.initialised) Audio::Shutdown();
  s.initialised = true;
  s.playCounts.clear();
  s.master = 1;
}
}  // namespace

bool Audio::Init(bool silent) {
  ResetState();
  if (silent || !StartAudioSubsystem()) return false;
  const bool opened = OpenMixer();
  MixerOpened(opened);
  return opened;
}

void Audio::InitDeferred() {
  ResetState();
  State().openPending = true;
}

bool Audio::OpenPending() {
  return State().openPending;
}

void Audio::OpenDeferred(bool wait) {
  AudioState& s = State();
  if (!s.openPending) return;
  if (!s.opener.joinable()) {
    if (!StartAudioSubsystem()) {
      FinishDeferred(false);
      return;
    }
    s.openerDone = false;
    s.opener = std::thread([&s] {
      s.openerOpened = OpenMixer();
      s.openerDone = true;
    });
  }
  if (wait) {
    s.opener.join();
    FinishDeferred(s.openerOpened);
  }
}

void Audio::Poll() {
  AudioState& s = State();
  if (!s.openPending || !s.opener.joinable() || !s.openerDone) return;
  s.opener.join();
  FinishDeferred(s.openerOpened);
}

void Audio::Shutdown() {
  AudioState& s = State();
  if (s.opener.joinable()) OpenDeferred(true);  // the device thread must be done before closing
  if (s.audible) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  FreeClips();
  s.music = nullptr;
  s.openPending = false;
  s.pendingShots.clear();
  if (s.audible) {
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (s.sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.sdlAudioStarted = false;
  s.audible = false;
  s.initialised = false;
}

bool Audio::IsSilent() {
  return !State().audible;
}

const AudioClip* Audio::LoadClip(const std::string& resourcePath) {
  AudioState& s = State();
  auto it = s.clips.find(resourcePath);
  if (it != s.clips.end()) return it->second.get();

  std::unique_ptr<AudioClip> clip;
  std::string file = ResolveFile(resourcePath);  // reports a missing file itself
  if (!file.empty()) {
    clip = std::make_unique<AudioClip>();
    clip->name = resourcePath;
    clip->file = file;
    std::error_code ec;
    std::uintmax_t bytes = fs::file_size(file, ec);
    // Decoding now, not at the first play, keeps a stutter out of the game and reports a broken
    // file at load. Silent, nothing can be decoded: the mixer needs an open device.
    if (s.audible && !ec && bytes <= kDecodeLimitBytes && !Samples(clip.get())) clip.reset();
  }
  return s.clips.emplace(resourcePath, std::move(clip)).first->second.get();
}

void Audio::PlayOneShot(const AudioClip* clip, float volume) {
  if (!clip) return;
  Count(clip);
  AudioState& s = State();
  if (s.openPending) {
    // Waits for the device; with more waiting than channels the oldest makes way, as it would.
    if (s.pendingShots.size() >= static_cast<size_t>(kChannels)) s.pendingShots.erase(s.pendingShots.begin());
    s.pendingShots.push_back({clip, volume});
    return;
  }
  if (!s.audible) return;
  StartShot(clip, volume);
}

void Audio::PlayMusic(const AudioClip* clip, float volume, bool loop) {
  if (!clip) return;
  Count(clip);
  AudioState& s = State();
  s.music = clip;
  s.musicVolume = std::clamp(volume, 0.0f, 1.0f);
  s.musicLoop = loop;
  if (!s.audible) return;
  StartMusic(clip, s.musicVolume, loop);
}

void Audio::StopMusic() {
  AudioState& s = State();
  s.music = nullptr;
  if (s.audible) Mix_HaltMusic();
}

const AudioClip* Audio::CurrentMusic() {
  AudioState& s = State();
  if (s.audible && s.music && !Mix_PlayingMusic()) s.music = nullptr;  // a single play has ended
  return s.music;
}

void Audio::SetMusicVolume(float volume) {
  AudioState& s = State();
  s.musicVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (s.audible && s.music) Mix_VolumeMusic(MixVolume(s.musicVolume * s.master));
}

void Audio::SetMasterVolume(float volume) {
  AudioState& s = State();
  s.master = std::clamp(volume, 0.0f, 1.0f);
  if (!s.audible) return;
  Mix_VolumeMusic(MixVolume(s.musicVolume * s.master));
  for (int i = 0; i < kChannels; ++i) Mix_Volume(i, MixVolume(s.channelVolumes[i] * s.master));
}

float Audio::MasterVolume() {
  return State().master;
}

int Audio::PlayCount(const std::string& name) {
  const AudioState& s = State();
  auto it = s.playCounts.find(name);
  return it == s.playCounts.end() ? 0 : it->second;
}

void Audio::ResetPlayCounts() {
  State().playCounts.clear();
}

}  // namespace engine

#include "engine/audio/Audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>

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

struct AudioState {
  bool initialised = false;
  bool audible = false;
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
        if (!text.empty()) Log::Info("Audio: {}", text);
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

bool Audio::Init(bool silent) {
  AudioState& s = State();
  if (s.initialised) Shutdown();
  s.initialised = true;
  s.playCounts.clear();
  s.master = 1;
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (silent || (driver && std::strcmp(driver, "dummy") == 0)) return false;

  StderrCapture capture;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    capture.Finish();
    Log::Warning("Audio: no sound ({}); running silent", SDL_GetError());
    return false;
  }
  s.sdlAudioStarted = true;
  // Ogg support may also be built in; a failure here is only worth a note.
  const bool ogg = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
  const std::string oggError = ogg ? std::string() : Mix_GetError();
  const bool opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  capture.Finish();
  if (!ogg) Log::Info("Audio: no Ogg decoder library: {}", oggError);
  if (!opened) {
    Log::Warning("Audio: cannot open the sound device ({}); running silent", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.sdlAudioStarted = false;
    return false;
  }
  Mix_AllocateChannels(kChannels);
  s.audible = true;
  return true;
}

void Audio::Shutdown() {
  AudioState& s = State();
  if (s.audible) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  FreeClips();
  s.music = nullptr;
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
  if (!s.audible) return;
  Mix_Chunk* chunk = Samples(clip);
  if (!chunk) return;
  int channel = -1;
  for (int i = 0; i < kChannels && channel < 0; ++i) {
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

void Audio::PlayMusic(const AudioClip* clip, float volume, bool loop) {
  if (!clip) return;
  Count(clip);
  AudioState& s = State();
  s.music = clip;
  s.musicVolume = std::clamp(volume, 0.0f, 1.0f);
  if (!s.audible) return;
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

// Build step: rasterises the pictures of a first start into the seed folder beside the game
// (TextureCache reads it when a data folder has nothing kept yet), at every size step a window
// between MIN_SCALE and MAX_SCALE of the canvas asks for.
//
//   ringwarden_sprite_seed OUT_FOLDER [MIN_SCALE MAX_SCALE]   (default 0.5 0.78)
//
// It plays the game's first frames twice on SDL's dummy video driver, as a new player and as a
// returning one (each in a scratch data folder, the second in a child process so that each start
// is a fresh process), in a window of half the canvas, so every picture's size is known at pixel
// scale 0.5 exactly. From each picture and size it works out the logical size the game asked for
// and every size step that size takes at scales in [MIN_SCALE, MAX_SCALE], rasterises those on
// several threads and writes them to OUT_FOLDER, replacing what was there. A window of 450 x 800
// is scale 0.625, 1280 x 720 and 400 x 1000 about 0.56, 720 x 1280 fitted to a 1024- or
// 1080-pixel-high screen 0.74 or 0.78: the default range holds them all in about 13 MB, where
// going on to 1.0 would take 28 MB (the map and the world tiles one size step up).
//
// The files are named by the SVG's bytes, so a changed picture simply misses and is rasterised by
// the game as before; a build where the game cannot run here only loses the head start, so that
// is a warning, not a failed build.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <SDL.h>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace fs = std::filesystem;

namespace {

// Half the canvas: the dummy display (1024 x 768) fits it whole, so the pixel scale is exactly this.
constexpr float kRecordScale = 0.5f;

// One start's first frames, the pictures it asked for written to requestsFile as "size path file"
// lines. Returns the game's exit status.
int RecordStart(const fs::path& scratch, bool returning, const fs::path& requestsFile) {
  app::Options options;
  options.windowWidth = static_cast<int>(engine::Renderer::kWidth * kRecordScale);
  options.windowHeight = static_cast<int>(engine::Renderer::kHeight * kRecordScale);
  options.dataDir = (scratch / (returning ? "returning" : "new")).string();
  options.dataDirSet = true;
  options.scriptPath = (scratch / "first-frames.txt").string();
  // A second of play: the first screen and what fades in on it.
  std::ofstream(options.scriptPath) << "frames 60\n";
  if (std::string error = app::ResolveDataDir(options); !error.empty()) {
    std::cerr << "ringwarden_sprite_seed: " << error << std::endl;
    return 1;
  }
  if (returning) {
    // The tutorial done: a returning player's first screen.
    engine::Prefs::Open((fs::path(options.dataDir) / "prefs.sqlite").string());
    engine::Prefs::SetInt("tutorialStepReached", 31);
    engine::Prefs::SetInt("FirstData", 1);
    engine::Prefs::Close();
  }
  engine::TextureCache::RequestLog log;
  engine::TextureCache::RecordRequests(&log);
  const int status = app::RunGame(options);
  engine::TextureCache::RecordRequests(nullptr);
  std::ofstream out(requestsFile, std::ios::app);
  for (const auto& [file, requests] : log)
    for (int size : requests.sizesPx) out << size << ' ' << requests.path << '\n' << file << '\n';
  return status;
}

struct Job {
  std::string path, file;
  int bucket;
};

}  // namespace

int main(int argc, char** argv) {
  if ((argc != 2 && argc != 4) || argv[1][0] == '\0') {
    std::cerr << "usage: ringwarden_sprite_seed OUT_FOLDER [MIN_SCALE MAX_SCALE]" << std::endl;
    return 2;
  }
  float minScale = 0.5f, maxScale = 0.78f;
  if (argc == 4) {
    char* end1 = nullptr;
    char* end2 = nullptr;
    minScale = std::strtof(argv[2], &end1);
    maxScale = std::strtof(argv[3], &end2);
    if (*end1 != '\0' || *end2 != '\0' || !(minScale > 0) || !(maxScale >= minScale) || maxScale > 8) {
      std::cerr << "ringwarden_sprite_seed: the scales must be numbers with 0 < MIN_SCALE <= MAX_SCALE <= 8"
                << std::endl;
      return 2;
    }
  }
  const fs::path out = fs::absolute(argv[1]);
  const fs::path scratch = fs::path(out.string() + ".run");
  const fs::path requestsFile = scratch / "requests.txt";
  std::error_code ec;
  fs::remove_all(scratch, ec);
  fs::create_directories(scratch, ec);

  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Only what the game asks for goes in the seed, not what an older seed would have served; and the
  // seed is written whole, whatever a data folder's cap.
  engine::TextureCache::SetSeedFolder("");
  engine::TextureCache::SetDiskCap(0);

  // The returning player's start in a child: the game's state is per process.
  int status = 1;
  const pid_t child = fork();
  if (child == 0) _exit(RecordStart(scratch, true, scratch / "returning.txt"));
  const int newStatus = RecordStart(scratch, false, requestsFile);
  int childStatus = 0;
  const bool childOk = child > 0 && waitpid(child, &childStatus, 0) == child && WIFEXITED(childStatus) &&
                       WEXITSTATUS(childStatus) == 0;
  status = newStatus == 0 || childOk ? 0 : newStatus;
  if (childOk) {
    std::ifstream returning(scratch / "returning.txt");
    std::ofstream(requestsFile, std::ios::app) << returning.rdbuf();
  }

  // Every (picture, size step) once.
  std::set<std::pair<std::string, int>> seen;
  std::vector<Job> jobs;
  std::ifstream requests(requestsFile);
  std::string line, file;
  while (std::getline(requests, line) && std::getline(requests, file)) {
    std::istringstream fields(line);
    int size = 0;
    std::string path;
    if (!(fields >> size) || !std::getline(fields >> std::ws, path)) continue;
    for (int bucket : engine::TextureCache::SeedBuckets(size, kRecordScale, minScale, maxScale))
      if (seen.emplace(path, bucket).second) jobs.push_back({path, file, bucket});
  }

  fs::remove_all(out, ec);
  fs::create_directories(out, ec);
  std::atomic<size_t> next{0};
  std::atomic<int> seeded{0};
  std::atomic<uint64_t> bytes{0};
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      const Job& job = jobs[i];
      size_t size = 0;
      void* data = SDL_LoadFile(job.file.c_str(), &size);
      if (!data) continue;
      const std::string_view svg(static_cast<const char*>(data), size);
      if (SDL_Surface* surface = engine::TextureCache::Rasterise(svg, job.bucket)) {
        const std::string target = engine::TextureCache::DiskFile(out.string(), job.path, svg, job.bucket);
        if (engine::TextureCache::WriteDisk(target, svg, job.bucket, surface)) {
          ++seeded;
          bytes += static_cast<uint64_t>(surface->w) * static_cast<uint64_t>(surface->h) * 4;
        }
        SDL_FreeSurface(surface);
      }
      SDL_free(data);
    }
  };
  // The build runs beside other work: a few threads, not the whole machine.
  std::vector<std::thread> threads;
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 3u);
  for (unsigned t = 0; t < count; ++t) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
  fs::remove_all(scratch, ec);

  if (seeded == 0) {
    std::cerr << "ringwarden_sprite_seed: warning: no pictures rasterised (the game exited " << status
              << "); a first start rasterises them itself" << std::endl;
  } else {
    std::cout << "ringwarden_sprite_seed: " << seeded << " of " << jobs.size() << " pictures, "
              << (bytes >> 20) << " MB of pixels, scales " << minScale << " to " << maxScale << ", in "
              << out.string() << std::endl;
  }
  return 0;
}

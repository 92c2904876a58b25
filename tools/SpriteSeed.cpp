// Build step: rasterises the pictures of a first start at the default window's sizes into the seed
// folder beside the game (TextureCache reads it when a data folder has nothing kept yet).
//
//   ringwarden_sprite_seed OUT_FOLDER
//
// It plays the game's first frames in a window on SDL's dummy video driver (same layout, same
// sizes as a real window of the default size) in a scratch data folder, then moves what that start
// rasterised into OUT_FOLDER, replacing what was there. The files are named by the SVG's bytes, so
// a changed picture simply misses and is rasterised by the game as before; a build where the game
// cannot run here only loses the head start, so that is a warning, not a failed build.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/render/TextureCache.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::cerr << "usage: ringwarden_sprite_seed OUT_FOLDER" << std::endl;
    return 2;
  }
  const fs::path out = fs::absolute(argv[1]);
  const fs::path scratch = fs::path(out.string() + ".run");
  std::error_code ec;
  fs::remove_all(scratch, ec);
  fs::create_directories(scratch, ec);

  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  app::Options options;  // the default window size
  options.dataDir = (scratch / "data").string();
  options.dataDirSet = true;
  options.scriptPath = (scratch / "first-frames.txt").string();
  std::ofstream(options.scriptPath) << "frames 3\n";
  // Only what this start rasterises goes in the seed, not what an older seed would have served.
  engine::TextureCache::SetSeedFolder("");

  int status = 1;
  if (std::string error = app::ResolveDataDir(options); !error.empty()) {
    std::cerr << "ringwarden_sprite_seed: " << error << std::endl;
  } else {
    status = app::RunGame(options);
  }

  const fs::path kept = fs::path(options.dataDir) / "cache" / "sprites";
  fs::remove_all(out, ec);
  fs::create_directories(out, ec);
  int seeded = 0;
  if (status == 0) {
    for (const auto& entry : fs::directory_iterator(kept, ec)) {
      if (entry.path().extension() != ".px") continue;
      fs::rename(entry.path(), out / entry.path().filename(), ec);
      if (!ec) ++seeded;
    }
  }
  fs::remove_all(scratch, ec);
  if (seeded == 0) {
    std::cerr << "ringwarden_sprite_seed: warning: no pictures rasterised (the game exited " << status
              << "); a first start rasterises them itself" << std::endl;
  } else {
    std::cout << "ringwarden_sprite_seed: " << seeded << " pictures in " << out.string() << std::endl;
  }
  return 0;
}

#pragma once
// Loads pictures onto the renderer once and keeps them: PNG at their own size, SVG rasterised at the
// size they will be drawn at (rounded up to a few size steps, one texture per step). A missing or
// broken file is reported once and gives nullptr from then on. Internal to the render layer.
//
// Rasterising an SVG is the slow part of a first frame, so with a disk folder set the pixels of each
// rasterised picture are kept there, named by the picture's path, the SVG's bytes, the size step and
// the rasteriser's version: a changed picture or size is a different file and is rasterised afresh. A damaged,
// truncated or foreign file there reads as a miss (and is rewritten), never as a picture.
//
// A first start has nothing kept yet, so the build rasterises the first screens' pictures at every
// size step a window between half and full canvas scale asks for into a seed folder beside the
// binary (tools/SpriteSeed.cpp). A picture missing from the disk folder is looked up there by the
// same name and the same checks.
//
// The disk folder is pruned as it is written: a picture's older versions at the same size step go
// when its new one is kept, and past a size cap the least recently used files go first.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // path: a resource path ("Sprites/turret", extension optional) or an absolute file path.
  // sizePx: the largest dimension the picture will be drawn at, in output pixels (0: its own size).
  const Texture* Load(const std::string& path, int sizePx);
  void Clear();

  // The rasterisation size for a requested size: the next step of a roughly x1.4 ladder, so a
  // picture drawn at many sizes keeps a handful of textures.
  static int SizeBucket(int sizePx);

  // The folder rasterised SVGs are kept in for later starts ("" keeps nothing on disk, the
  // default). Read when a picture is first rasterised, so it is set before the renderer opens.
  static void SetDiskFolder(const std::string& folder);
  static const std::string& DiskFolder();

  // The folder of pictures rasterised at build time, read when the disk folder misses ("" reads
  // none). By default "sprite-cache" beside the running program.
  static void SetSeedFolder(const std::string& folder);
  static const std::string& SeedFolder();
  static constexpr const char* kSeedFolderName = "sprite-cache";

  // Where the first frames' picture time goes, since the process started (start-up breakdown).
  struct Stats {
    int rasterised = 0;      // SVGs rasterised here (cache miss or no cache)
    int fromDisk = 0;        // SVGs read back from the disk folder
    int fromSeed = 0;        // SVGs read from the build's seed folder
    int decoded = 0;         // PNGs decoded
    double rasteriseMs = 0;  // time in each of the three
    double diskMs = 0;
    double seedMs = 0;
    double decodeMs = 0;
    double uploadMs = 0;  // handing pixels to the renderer
  };
  static const Stats& GetStats();

  // The disk file for a picture (its path as Load is given it, and its SVG's bytes) at a size step,
  // and reading and writing it. Exposed for the tests and the seed: Read gives nullptr for a
  // missing, damaged or mismatching file. The name starts with the path's hash, so the versions of
  // one picture can be told apart from the others (StaleVersions).
  static std::string DiskFile(const std::string& folder, const std::string& path, std::string_view svgBytes,
                              int bucket);
  static SDL_Surface* ReadDisk(const std::string& file, std::string_view svgBytes, int bucket);
  // Writing prunes the file's folder as keeping a picture does (PruneDisk, under DiskCap).
  static bool WriteDisk(const std::string& file, std::string_view svgBytes, int bucket, SDL_Surface* surface);
  // Rasterises SVG bytes with the longer side at bucket pixels (nullptr if they cannot be). Safe
  // on several threads at once: the seed rasterises its pictures in parallel.
  static SDL_Surface* Rasterise(std::string_view svgBytes, int bucket);

  // The size steps a picture asked for at recordedPx output pixels under a pixel scale of
  // recordedScale is asked for at any pixel scale in [minScale, maxScale]: the seed rasterises
  // these, so a window of any size in that range finds its pictures there.
  static std::vector<int> SeedBuckets(int recordedPx, float recordedScale, float minScale, float maxScale);

  // The disk folder's size cap (bytes of kept pictures); 0 keeps everything.
  static void SetDiskCap(uint64_t bytes);
  static uint64_t DiskCap();
  static constexpr uint64_t kDefaultDiskCap = 64ull << 20;
  // What pruning does after a file is kept (run on the writer's thread; exposed for the tests):
  // removes the older versions of the same picture at the same step and half-written files of
  // earlier runs, then, while the folder is over cap, the files least recently used (kept or read)
  // except keep itself. Returns the files removed.
  static int PruneDisk(const std::string& folder, const std::string& keep, uint64_t capBytes);

  // The SVG sizes asked for while recording (the seed's build step): resolved file -> the path
  // Load was given and the sizes in output pixels. nullptr stops recording.
  struct Requests {
    std::string path;
    std::set<int> sizesPx;
  };
  using RequestLog = std::map<std::string, Requests>;
  static void RecordRequests(RequestLog* log);

 private:
  struct Entry {
    std::string path;  // as Load was given it
    std::string file;  // "" when the path could not be resolved or loaded
    bool svg = false;
    bool failed = false;
    std::vector<std::pair<int, std::unique_ptr<Texture>>> sizes;  // bucket -> texture
  };

  Entry& Resolve(const std::string& path);
  std::unique_ptr<Texture> Create(const Entry& entry, int bucket);
  std::unique_ptr<Texture> Upload(SDL_Surface* surface);

  SDL_Renderer* renderer;
  std::unordered_map<std::string, Entry> entries;
};

}  // namespace engine

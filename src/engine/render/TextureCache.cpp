#include "engine/render/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/TexelBounds.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool EndsWithIgnoreCase(const std::string& s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
  }
  return true;
}

// Tools and tests name files directly; the game names resources.
std::string ResolveAbsolute(const std::string& path) {
  if (fs::path(path).has_extension() && IsFile(path)) return path;
  for (const char* ext : {".svg", ".png"}) {
    std::string candidate = path + ext;
    if (IsFile(candidate)) return candidate;
  }
  Log::Warning("Renderer: missing picture {}", path);
  return "";
}

constexpr int kMaxTextureSize = 4096;

// SDL_image leaks the parsed picture of an SVG that has no size, so files without an <svg> element
// that states one are turned away before it sees them.
bool SvgHasSize(std::string_view svg) {
  size_t start = svg.find("<svg");
  if (start == std::string_view::npos) return false;
  std::string_view tag = svg.substr(start, svg.find('>', start) - start);
  return tag.find("viewBox") != std::string_view::npos ||
         (tag.find("width") != std::string_view::npos && tag.find("height") != std::string_view::npos);
}

// The disk copies of rasterised SVGs. A file is a fixed header and the pixels, ARGB8888 rows
// without padding; every field of the header must match what is asked for, and the pixels their
// hash, or the file is a miss.
constexpr char kDiskMagic[4] = {'R', 'W', 'P', 'X'};
constexpr uint32_t kDiskFormat = 1;

struct DiskHeader {
  char magic[4];
  uint32_t format;
  uint32_t rasteriser;  // SDL_image's version: another rasteriser may draw the same file differently
  uint32_t bucket;
  uint64_t svgHash;
  uint64_t svgSize;
  uint32_t width;
  uint32_t height;
  uint64_t pixelHash;
};
static_assert(sizeof(DiskHeader) == 48);

// A fast 64-bit hash (word at a time, multiply and rotate): it names files and catches damage,
// it guards nothing against a forger, who could as well edit the SVG itself.
uint64_t Hash64(const void* data, size_t size, uint64_t seed) {
  constexpr uint64_t kMul1 = 0x9E3779B97F4A7C15ull, kMul2 = 0xC2B2AE3D27D4EB4Full;
  auto rotl = [](uint64_t v, int r) { return (v << r) | (v >> (64 - r)); };
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = seed ^ (static_cast<uint64_t>(size) * kMul1);
  while (size >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = rotl(h ^ (w * kMul2), 31) * kMul1;
    p += 8;
    size -= 8;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p, size);
  h = rotl(h ^ (tail * kMul2), 31) * kMul1;
  h ^= h >> 33;
  h *= kMul2;
  h ^= h >> 29;
  return h;
}

uint32_t RasteriserVersion() {
  const SDL_version* v = IMG_Linked_Version();
  return (static_cast<uint32_t>(v->major) << 16) | (static_cast<uint32_t>(v->minor) << 8) | v->patch;
}

using Millis = std::chrono::duration<double, std::milli>;
double Since(std::chrono::steady_clock::time_point start) {
  return Millis(std::chrono::steady_clock::now() - start).count();
}

std::string& DiskFolderSetting() {
  static std::string folder;
  return folder;
}

struct SeedSetting {
  std::string folder;
  bool set = false;
};

SeedSetting& SeedFolderSetting() {
  static SeedSetting seed;
  return seed;
}

TextureCache::Stats& MutableStats() {
  static TextureCache::Stats stats;
  return stats;
}

std::atomic<uint64_t>& DiskCapSetting() {
  static std::atomic<uint64_t> cap{TextureCache::kDefaultDiskCap};
  return cap;
}

TextureCache::RequestLog*& RequestLogSetting() {
  static TextureCache::RequestLog* log = nullptr;
  return log;
}

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A kept file's name is "<path hash, 8 hex>-<content key, 16 hex>-<size step>.px". Two names are
// versions of one picture at one step when their first and last fields agree.
bool KeptName(const std::string& name, std::string_view& path, std::string_view& step) {
  const size_t first = name.find('-'), last = name.rfind('-');
  if (first != 8 || last != first + 17 || !EndsWith(name, ".px")) return false;
  path = std::string_view(name).substr(0, first);
  step = std::string_view(name).substr(last);
  return true;
}

}  // namespace

void TextureCache::SetDiskFolder(const std::string& folder) {
  DiskFolderSetting() = folder;
}

const std::string& TextureCache::DiskFolder() {
  return DiskFolderSetting();
}

void TextureCache::SetSeedFolder(const std::string& folder) {
  SeedFolderSetting() = {folder, true};
}

const std::string& TextureCache::SeedFolder() {
  SeedSetting& seed = SeedFolderSetting();
  if (!seed.set) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    seed.folder = ec ? std::string() : (exe.parent_path() / kSeedFolderName).string();
    seed.set = true;
  }
  return seed.folder;
}

const TextureCache::Stats& TextureCache::GetStats() {
  return MutableStats();
}

std::string TextureCache::DiskFile(const std::string& folder, const std::string& path, std::string_view svgBytes,
                                   int bucket) {
  const uint64_t key = Hash64(svgBytes.data(), svgBytes.size(), RasteriserVersion());
  const auto pathKey = static_cast<uint32_t>(Hash64(path.data(), path.size(), 0));
  return (fs::path(folder) / fmt::format("{:08x}-{:016x}-{}.px", pathKey, key, bucket)).string();
}

SDL_Surface* TextureCache::Rasterise(std::string_view svgBytes, int bucket) {
  SDL_RWops* rw = SDL_RWFromConstMem(svgBytes.data(), static_cast<int>(svgBytes.size()));
  if (!rw) return nullptr;
  // Both bounds the same: the picture's longer side becomes bucket, keeping its shape.
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, bucket, bucket);
  SDL_RWclose(rw);
  return surface;
}

void TextureCache::SetDiskCap(uint64_t bytes) {
  DiskCapSetting() = bytes;
}

uint64_t TextureCache::DiskCap() {
  return DiskCapSetting();
}

void TextureCache::RecordRequests(RequestLog* log) {
  RequestLogSetting() = log;
}

int TextureCache::PruneDisk(const std::string& folder, const std::string& keep, uint64_t capBytes) {
  struct Kept {
    fs::path file;
    uint64_t size;
    fs::file_time_type used;
  };
  std::vector<Kept> kept;
  const std::string keepName = fs::path(keep).filename().string();
  std::string_view keepPath, keepStep;
  const bool keepNamed = KeptName(keepName, keepPath, keepStep);
  const std::string ownTemp = fmt::format(".{}.tmp", getpid());
  int removed = 0;
  auto remove = [&removed](const fs::path& file) {
    std::error_code ec;
    if (fs::remove(file, ec)) ++removed;
  };
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& file = it->path();
    const std::string name = file.filename().string();
    std::string_view path, step;
    if (EndsWith(name, ".tmp")) {
      // One game per data folder: another run's half-written file is left from a run that stopped.
      if (!EndsWith(name, ownTemp)) remove(file);
    } else if (!EndsWith(name, ".px")) {
      continue;  // not ours
    } else if (!KeptName(name, path, step)) {
      remove(file);  // an older naming, which nothing reads any more
    } else if (name != keepName && keepNamed && path == keepPath && step == keepStep) {
      remove(file);  // an older version of the picture just kept
    } else {
      std::error_code sizeError, timeError;
      const uint64_t size = fs::file_size(file, sizeError);
      const fs::file_time_type used = fs::last_write_time(file, timeError);
      if (!sizeError && !timeError) kept.push_back({file, size, used});
    }
  }
  if (capBytes == 0) return removed;
  uint64_t total = 0;
  for (const Kept& k : kept) total += k.size;
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
  for (const Kept& k : kept) {
    if (total <= capBytes) break;
    if (k.file.filename() == keepName) continue;
    std::error_code removeError;
    if (fs::remove(k.file, removeError)) {
      ++removed;
      total -= k.size;
    }
  }
  return removed;
}

SDL_Surface* TextureCache::ReadDisk(const std::string& file, std::string_view svgBytes, int bucket) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return nullptr;  // not kept yet
  SDL_Surface* surface = nullptr;
  DiskHeader h{};
  const bool headerOk =
      std::fread(&h, sizeof h, 1, in) == 1 && std::memcmp(h.magic, kDiskMagic, 4) == 0 && h.format == kDiskFormat &&
      h.rasteriser == RasteriserVersion() && h.bucket == static_cast<uint32_t>(bucket) && h.svgSize == svgBytes.size() &&
      h.svgHash == Hash64(svgBytes.data(), svgBytes.size(), 0) && h.width > 0 && h.height > 0 &&
      h.width <= static_cast<uint32_t>(kMaxTextureSize) && h.height <= static_cast<uint32_t>(kMaxTextureSize);
  if (headerOk) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.width), static_cast<int>(h.height), 32,
                                             SDL_PIXELFORMAT_ARGB8888);
  }
  const size_t bytes = static_cast<size_t>(h.width) * h.height * 4;
  bool ok = surface && surface->pitch == static_cast<int>(h.width * 4) &&
            std::fread(surface->pixels, 1, bytes, in) == bytes && std::fgetc(in) == EOF &&
            Hash64(surface->pixels, bytes, 0) == h.pixelHash;
  std::fclose(in);
  if (!ok) {
    if (surface) SDL_FreeSurface(surface);
    Log::Info("Renderer: kept picture {} is damaged or out of date; rasterising it again", file);
    return nullptr;
  }
  return surface;
}

namespace {

// A picture to keep: the header and the pixels, copied out of the surface so the write needs nothing
// of the renderer's.
struct DiskJob {
  std::string file;
  DiskHeader header{};
  std::vector<unsigned char> pixels;
};

bool MakeJob(DiskJob& job, const std::string& file, std::string_view svgBytes, int bucket, SDL_Surface* surface) {
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return false;
  job.file = file;
  DiskHeader& h = job.header;
  std::memcpy(h.magic, kDiskMagic, 4);
  h.format = kDiskFormat;
  h.rasteriser = RasteriserVersion();
  h.bucket = static_cast<uint32_t>(bucket);
  h.svgHash = Hash64(svgBytes.data(), svgBytes.size(), 0);
  h.svgSize = svgBytes.size();
  h.width = static_cast<uint32_t>(argb->w);
  h.height = static_cast<uint32_t>(argb->h);
  const size_t row = static_cast<size_t>(argb->w) * 4;
  job.pixels.resize(row * static_cast<size_t>(argb->h));
  const bool locked = SDL_LockSurface(argb) == 0;
  if (locked) {
    for (int y = 0; y < argb->h; ++y)
      std::memcpy(job.pixels.data() + row * static_cast<size_t>(y),
                  static_cast<const unsigned char*>(argb->pixels) + y * argb->pitch, row);
    SDL_UnlockSurface(argb);
  }
  if (argb != surface) SDL_FreeSurface(argb);
  return locked;
}

bool WriteJob(DiskJob& job) {
  job.header.pixelHash = Hash64(job.pixels.data(), job.pixels.size(), 0);
  std::error_code ec;
  const fs::path folder = fs::path(job.file).parent_path();
  fs::create_directories(folder, ec);
  // Written whole under a temporary name, then renamed: a game stopped mid-write leaves no half file
  // under the real name (and one would only read as a miss).
  const std::string temp = fmt::format("{}.{}.tmp", job.file, getpid());
  bool ok = false;
  if (std::FILE* out = std::fopen(temp.c_str(), "wb")) {
    ok = std::fwrite(&job.header, sizeof job.header, 1, out) == 1 &&
         std::fwrite(job.pixels.data(), 1, job.pixels.size(), out) == job.pixels.size();
    ok = std::fclose(out) == 0 && ok;
  }
  if (ok) {
    fs::rename(temp, job.file, ec);
    ok = !ec;
  }
  if (ok) TextureCache::PruneDisk(folder.string(), job.file, TextureCache::DiskCap());
  if (!ok) {
    fs::remove(temp, ec);
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true))
      Log::Info("Renderer: cannot keep rasterised pictures in {}; each start rasterises them", folder.string());
  }
  return ok;
}

// Keeping pictures is not on the way to the first frame: one thread writes them while the game
// goes on. TextureCache's end (the renderer closing) waits for what is queued.
class DiskWriter {
 public:
  ~DiskWriter() { Finish(); }

  void Queue(DiskJob job) {
    std::lock_guard<std::mutex> lock(mutex);
    jobs.push_back(std::move(job));
    if (!worker.joinable()) worker = std::thread([this] { Work(); });
    wake.notify_one();
  }

  void Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (!worker.joinable()) return;
      stopping = true;
      wake.notify_one();
    }
    worker.join();
    std::lock_guard<std::mutex> lock(mutex);
    worker = std::thread();
    stopping = false;
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stopping || !jobs.empty(); });
      if (jobs.empty()) return;  // stopping, and everything written
      DiskJob job = std::move(jobs.front());
      jobs.pop_front();
      lock.unlock();
      WriteJob(job);
      lock.lock();
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<DiskJob> jobs;
  std::thread worker;
  bool stopping = false;
};

DiskWriter& Writer() {
  static DiskWriter writer;
  return writer;
}

}  // namespace

bool TextureCache::WriteDisk(const std::string& file, std::string_view svgBytes, int bucket, SDL_Surface* surface) {
  DiskJob job;
  return MakeJob(job, file, svgBytes, bucket, surface) && WriteJob(job);
}

TextureCache::TextureCache(SDL_Renderer* sdlRenderer) : renderer(sdlRenderer) {}

TextureCache::~TextureCache() {
  Clear();
  Writer().Finish();
}

void TextureCache::Clear() {
  for (auto& [path, entry] : entries) {
    for (auto& [bucket, texture] : entry.sizes) SDL_DestroyTexture(texture->handle);
  }
  entries.clear();
}

int TextureCache::SizeBucket(int sizePx) {
  if (sizePx <= 0) return 0;
  int bucket = 16;
  bool half = false;
  // 16, 24, 32, 48, 64, 96, ...: each step at most 1.5x the previous.
  while (bucket < sizePx && bucket < kMaxTextureSize) {
    bucket = half ? bucket / 3 * 4 : bucket / 2 * 3;
    half = !half;
  }
  return std::min(bucket, kMaxTextureSize);
}

std::vector<int> TextureCache::SeedBuckets(int recordedPx, float recordedScale, float minScale, float maxScale) {
  if (recordedPx <= 0) return {0};  // drawn at its own size, at any scale
  // The renderer asks for max(1, round(hint x scale)) pixels of a whole logical hint; the hints
  // that round to recordedPx, then the pixels they take across the range, a pixel wider each way
  // for the float rounding.
  const double lowHint = std::max(1.0, std::ceil((recordedPx - 0.5) / recordedScale));
  const double highHint = std::max(lowHint, std::ceil((recordedPx + 0.5) / recordedScale) - 1);
  const int lowPx = std::max(1, static_cast<int>(std::floor(lowHint * minScale - 0.5)));
  const int highPx = std::max(lowPx, static_cast<int>(std::ceil(highHint * maxScale + 0.5)));
  std::vector<int> buckets;
  for (int bucket = SizeBucket(lowPx);; bucket = SizeBucket(bucket + 1)) {
    buckets.push_back(bucket);
    if (bucket >= SizeBucket(highPx)) break;
  }
  return buckets;
}

TextureCache::Entry& TextureCache::Resolve(const std::string& path) {
  auto it = entries.find(path);
  if (it != entries.end()) return it->second;
  Entry entry;
  entry.path = path;
  entry.file = fs::path(path).is_absolute() ? ResolveAbsolute(path) : Resources::Resolve(path, {".svg", ".png"});
  // Resources::Resolve has already reported a missing resource; this entry keeps it from asking again.
  entry.failed = entry.file.empty();
  entry.svg = EndsWithIgnoreCase(entry.file, ".svg");
  return entries.emplace(path, std::move(entry)).first->second;
}

const Texture* TextureCache::Load(const std::string& path, int sizePx) {
  if (!renderer) return nullptr;
  Entry& entry = Resolve(path);
  if (entry.failed) return nullptr;
  int bucket = entry.svg ? SizeBucket(sizePx) : 0;
  if (RequestLog* log = RequestLogSetting(); log && entry.svg) {
    Requests& requests = (*log)[entry.file];
    requests.path = path;
    requests.sizesPx.insert(sizePx);
  }
  for (auto& [size, texture] : entry.sizes) {
    if (size == bucket) return texture.get();
  }
  std::unique_ptr<Texture> texture = Create(entry, bucket);
  if (!texture) {
    entry.failed = true;
    return nullptr;
  }
  entry.sizes.emplace_back(bucket, std::move(texture));
  return entry.sizes.back().second.get();
}

std::unique_ptr<Texture> TextureCache::Create(const Entry& entry, int bucket) {
  SDL_Surface* surface = nullptr;
  Stats& stats = MutableStats();
  const auto started = std::chrono::steady_clock::now();
  if (entry.svg) {
    size_t size = 0;
    void* data = SDL_LoadFile(entry.file.c_str(), &size);
    if (!data) {
      Log::Warning("Renderer: cannot read picture {}: {}", entry.file, SDL_GetError());
      return nullptr;
    }
    if (!SvgHasSize(std::string_view(static_cast<const char*>(data), size))) {
      Log::Warning("Renderer: cannot load picture {}: no <svg> element with a width and height or a viewBox",
                   entry.file);
      SDL_free(data);
      return nullptr;
    }
    const std::string_view bytes(static_cast<const char*>(data), size);
    const std::string diskFile =
        DiskFolder().empty() ? std::string() : DiskFile(DiskFolder(), entry.path, bytes, bucket);
    if (!diskFile.empty()) surface = ReadDisk(diskFile, bytes, bucket);
    if (surface) {
      // Marked as used, so the size cap removes pictures no start has read for the longest.
      std::error_code ec;
      fs::last_write_time(diskFile, fs::file_time_type::clock::now(), ec);
      ++stats.fromDisk;
      stats.diskMs += Since(started);
    } else if (!SeedFolder().empty() &&
               (surface = ReadDisk(DiskFile(SeedFolder(), entry.path, bytes, bucket), bytes, bucket))) {
      // Not copied to the disk folder: the seed serves every start as fast as a copy would.
      ++stats.fromSeed;
      stats.seedMs += Since(started);
    } else {
      surface = Rasterise(bytes, bucket);
      if (DiskJob job; surface && !diskFile.empty() && MakeJob(job, diskFile, bytes, bucket, surface))
        Writer().Queue(std::move(job));
      ++stats.rasterised;
      stats.rasteriseMs += Since(started);
    }
    SDL_free(data);
  } else {
    surface = IMG_Load(entry.file.c_str());
    ++stats.decoded;
    stats.decodeMs += Since(started);
  }
  if (!surface) {
    Log::Warning("Renderer: cannot load picture {}: {}", entry.file, IMG_GetError());
    return nullptr;
  }
  const auto uploadStarted = std::chrono::steady_clock::now();
  std::unique_ptr<Texture> texture = Upload(surface);
  SDL_FreeSurface(surface);
  stats.uploadMs += Since(uploadStarted);
  if (!texture) Log::Warning("Renderer: cannot upload picture {}: {}", entry.file, SDL_GetError());
  return texture;
}

namespace {
bool FullyOpaque(SDL_Surface* surface) {
  if (!surface->format->Amask) return true;
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return false;
  bool opaque = true;
  if (SDL_LockSurface(argb) == 0) {
    for (int y = 0; y < argb->h && opaque; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < argb->w; ++x)
        if ((row[x] >> 24) != 0xFF) {
          opaque = false;
          break;
        }
    }
    SDL_UnlockSurface(argb);
  } else {
    opaque = false;
  }
  if (argb != surface) SDL_FreeSurface(argb);
  return opaque;
}
}  // namespace

std::unique_ptr<Texture> TextureCache::Upload(SDL_Surface* surface) {
  SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer, surface);
  if (!handle) return nullptr;
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
  auto texture = std::make_unique<Texture>();
  texture->width = surface->w;
  texture->height = surface->h;
  texture->handle = handle;
  texture->opaque = FullyOpaque(surface);
  FindVisibleTexels(*texture, surface);
  return texture;
}

}  // namespace engine

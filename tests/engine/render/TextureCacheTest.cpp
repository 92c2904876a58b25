#include "engine/render/TextureCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Two colours side by side, so a picture read back the wrong way round or half empty shows.
const char* kHalves =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"32\">"
    "<rect x=\"0\" y=\"0\" width=\"32\" height=\"32\" fill=\"#ff0000\"/>"
    "<rect x=\"32\" y=\"0\" width=\"32\" height=\"32\" fill=\"#0000ff\" fill-opacity=\"0.5\"/></svg>";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A software renderer on a surface (no display needed) and a scratch folder with an SVG and the
// disk folder for rasterised pictures.
class TextureCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ringwarden-texcache-" + std::to_string(getpid()) + "-" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    svg = (dir / "halves.svg").string();
    WriteAll(svg, kHalves);
    disk = (dir / "cache" / "sprites").string();
    TextureCache::SetDiskFolder(disk);
    TextureCache::SetSeedFolder("");  // not the one beside the test binary
    canvas = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(canvas);
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override {
    TextureCache::SetDiskFolder("");
    TextureCache::SetDiskCap(TextureCache::kDefaultDiskCap);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(canvas);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Loads the SVG through a fresh cache (as a new start would) and reports where it came from:
  // "disk", "seed", "rasterised" or "failed", with its pixels as rasterised at bucket size.
  std::string LoadFresh(int sizePx, std::vector<Uint32>* pixels = nullptr) {
    const TextureCache::Stats before = TextureCache::GetStats();
    TextureCache cache(renderer);
    const Texture* texture = cache.Load(svg, sizePx);
    if (!texture) return "failed";
    if (pixels) {
      // Drawn 1:1 on a cleared target and read back.
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
      SDL_RenderClear(renderer);
      SDL_SetTextureBlendMode(texture->handle, SDL_BLENDMODE_NONE);
      SDL_Rect to{0, 0, texture->width, texture->height};
      SDL_RenderCopy(renderer, texture->handle, nullptr, &to);
      pixels->assign(static_cast<size_t>(texture->width * texture->height), 0);
      SDL_Rect all{0, 0, texture->width, texture->height};
      SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, pixels->data(), texture->width * 4);
    }
    const TextureCache::Stats& after = TextureCache::GetStats();
    if (after.fromDisk > before.fromDisk) return "disk";
    if (after.fromSeed > before.fromSeed) return "seed";
    if (after.rasterised > before.rasterised) return "rasterised";
    return "neither";
  }

  // Rewrites the picture under the same file name with its red half turned green.
  void TurnRedToGreen() const {
    std::string changed = kHalves;
    changed.replace(changed.find("#ff0000"), 7, "#00ff00");
    WriteAll(svg, changed);
  }

  std::vector<fs::path> DiskFiles() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(disk, ec)) files.push_back(e.path());
    return files;
  }

  fs::path dir;
  std::string svg, disk;
  SDL_Surface* canvas = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(TextureCacheTest, RasterisedOnceThenReadBackTheSame) {
  std::vector<Uint32> rasterised, readBack;
  EXPECT_EQ(LoadFresh(40, &rasterised), "rasterised");
  ASSERT_EQ(DiskFiles().size(), 1u);
  EXPECT_EQ(LoadFresh(40, &readBack), "disk");
  ASSERT_FALSE(rasterised.empty());
  EXPECT_EQ(readBack, rasterised);
  // Same size step (40 and 48 are both 48): the same file serves.
  EXPECT_EQ(LoadFresh(48), "disk");
  EXPECT_EQ(DiskFiles().size(), 1u);
}

TEST_F(TextureCacheTest, ChangedPictureOrSizeIsRasterisedAfresh) {
  ASSERT_EQ(LoadFresh(40), "rasterised");
  EXPECT_EQ(LoadFresh(100), "rasterised");  // another size step
  EXPECT_EQ(DiskFiles().size(), 2u);
  // The same file name with other content: the old pixels must not come back.
  TurnRedToGreen();
  std::vector<Uint32> pixels;
  EXPECT_EQ(LoadFresh(40, &pixels), "rasterised");
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(pixels[0] & 0x00FFFFFFu, 0x0000FF00u);  // the new green, not the kept red
  EXPECT_EQ(LoadFresh(40), "disk");
  // The red version at that step can never be read again: keeping the green one removed it.
  EXPECT_EQ(DiskFiles().size(), 2u);
}

TEST_F(TextureCacheTest, DamagedKeptFilesReadAsMissesAndAreRewritten) {
  struct Damage {
    const char* name;
    std::function<std::string(std::string)> apply;
  };
  const std::vector<Damage> damages = {
      {"empty", [](std::string) { return std::string(); }},
      {"header only", [](std::string b) { return b.substr(0, 48); }},
      {"truncated pixels", [](std::string b) { return b.substr(0, b.size() - 7); }},
      {"extra bytes", [](std::string b) { return b + "x"; }},
      {"a pixel changed", [](std::string b) { b[b.size() / 2 + 20] ^= 0x5A; return b; }},
      {"another format", [](std::string b) { b[0] = 'X'; return b; }},
      {"absurd size", [](std::string b) { b[36] = '\xff'; b[37] = '\xff'; return b; }},
      {"not ours at all", [](std::string) { return std::string("PNG? no, just text\n"); }},
  };
  ASSERT_EQ(LoadFresh(40), "rasterised");
  const fs::path file = DiskFiles().at(0);
  const std::string good = ReadAll(file);
  for (const Damage& damage : damages) {
    WriteAll(file, damage.apply(good));
    Log::ClearRecent();
    EXPECT_EQ(LoadFresh(40), "rasterised") << damage.name;
    EXPECT_NE(Log::Recent().find("damaged"), std::string::npos) << damage.name;
    EXPECT_EQ(ReadAll(file), good) << damage.name << ": rewritten whole";
    EXPECT_EQ(LoadFresh(40), "disk") << damage.name;
  }
}

TEST_F(TextureCacheTest, AFolderThatCannotBeWrittenOnlyCostsTime) {
  // A file where the folder should be: nothing can be kept, every load rasterises.
  WriteAll(dir / "cache", "in the way");
  EXPECT_EQ(LoadFresh(40), "rasterised");
  EXPECT_EQ(LoadFresh(40), "rasterised");
  TextureCache::SetDiskFolder("");
  EXPECT_EQ(LoadFresh(40), "rasterised");
}

TEST_F(TextureCacheTest, BuildSeedServesAFirstStartWithTheSameChecks) {
  // The build's step: a start that keeps its pictures in what becomes the seed folder.
  std::vector<Uint32> rasterised, seeded;
  ASSERT_EQ(LoadFresh(40, &rasterised), "rasterised");
  const std::string seed = (dir / "sprite-cache").string();
  fs::rename(disk, seed);
  TextureCache::SetSeedFolder(seed);
  // A first start: a data folder with nothing kept reads the seed, pixel for pixel.
  EXPECT_EQ(LoadFresh(40, &seeded), "seed");
  EXPECT_EQ(seeded, rasterised);
  EXPECT_EQ(LoadFresh(100), "rasterised");  // a size the build did not rasterise
  EXPECT_EQ(LoadFresh(100), "disk");

  // A damaged seed file is a miss, and the picture is kept in the data folder instead.
  const fs::path seedFile = TextureCache::DiskFile(seed, svg, kHalves, TextureCache::SizeBucket(40));
  ASSERT_TRUE(fs::is_regular_file(seedFile));
  std::string bytes = ReadAll(seedFile);
  bytes[bytes.size() / 2 + 20] ^= 0x5A;
  WriteAll(seedFile, bytes);
  EXPECT_EQ(LoadFresh(40), "rasterised");
  EXPECT_EQ(LoadFresh(40), "disk");

  // A picture changed since the build: the seed's pixels of the old one never show.
  fs::remove_all(disk);
  TurnRedToGreen();
  std::vector<Uint32> pixels;
  EXPECT_EQ(LoadFresh(40, &pixels), "rasterised");
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(pixels[0] & 0x00FFFFFFu, 0x0000FF00u);
}

TEST_F(TextureCacheTest, PruningKeepsTheNewestUnderTheCap) {
  fs::create_directories(disk);
  // Kept files of 1,000 bytes, each used a minute after the one before.
  auto kept = [&](const std::string& name, int minute) {
    const fs::path file = fs::path(disk) / name;
    WriteAll(file, std::string(1000, 'x'));
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1) + std::chrono::minutes(minute));
    return file;
  };
  const fs::path oldest = kept("aaaaaaaa-0000000000000001-48.px", 0);
  const fs::path older = kept("bbbbbbbb-0000000000000002-48.px", 1);
  const fs::path otherStep = kept("cccccccc-0000000000000003-96.px", 2);
  const fs::path staleVersion = kept("cccccccc-0000000000000004-48.px", 3);
  const fs::path newest = kept("dddddddd-0000000000000005-48.px", 4);
  const fs::path justKept = kept("cccccccc-0000000000000006-48.px", -30);  // an old time: the cap spares it anyway
  const fs::path oldNaming = kept("0000000000000007-48.px", 5);
  const fs::path halfWritten = kept("eeeeeeee-0000000000000008-48.px.999999.tmp", 6);
  const fs::path foreign = kept("notes.txt", 7);

  // Over a 3,500-byte cap: the stale version, the old naming and the half-written file go whatever
  // the cap, then the least recently used until the rest fits; the file just kept stays.
  EXPECT_EQ(TextureCache::PruneDisk(disk, justKept.string(), 3500), 5);
  for (const fs::path& gone : {staleVersion, oldNaming, halfWritten, oldest, older})
    EXPECT_FALSE(fs::exists(gone)) << gone.filename();
  for (const fs::path& stays : {justKept, otherStep, newest, foreign}) EXPECT_TRUE(fs::exists(stays)) << stays.filename();

  // No cap: only what can never be read goes.
  kept("ffffffff-0000000000000009-48.px", 8);
  EXPECT_EQ(TextureCache::PruneDisk(disk, newest.string(), 0), 0);
  EXPECT_EQ(DiskFiles().size(), 5u);
}

TEST_F(TextureCacheTest, TheCapHoldsWhilePicturesAreKept) {
  // Room for the 32- and 64-pixel steps of the 2:1 picture (a 48-byte header each), not for the
  // 24 too: a start that rasterises the three in that order keeps the last two.
  TextureCache::SetDiskCap((48 + 32 * 16 * 4) + (48 + 64 * 32 * 4) + 50);
  EXPECT_EQ(LoadFresh(20), "rasterised");
  EXPECT_EQ(LoadFresh(30), "rasterised");
  EXPECT_EQ(LoadFresh(60), "rasterised");
  TextureCache::SetDiskCap(TextureCache::kDefaultDiskCap);
  EXPECT_EQ(DiskFiles().size(), 2u);
  EXPECT_EQ(LoadFresh(60), "disk");
  EXPECT_EQ(LoadFresh(20), "rasterised");
}

TEST(TextureCacheSeed, ASeededSizeStepServesEveryWindowScaleInItsRange) {
  // The seed records sizes at scale 0.5; a window at any scale in the range must find the step it
  // asks for among the seeded ones (the renderer's own rounding of a whole logical hint).
  constexpr float kMin = 0.5f, kMax = 0.78f;
  for (int hint = 1; hint <= 2600; hint += (hint < 64 ? 1 : 7)) {
    const int recorded = std::max(1, static_cast<int>(std::lround(static_cast<float>(hint) * 0.5f)));
    const std::vector<int> seeded = TextureCache::SeedBuckets(recorded, 0.5f, kMin, kMax);
    ASSERT_FALSE(seeded.empty());
    EXPECT_LE(seeded.size(), 3u) << hint;  // a range of x1.56 spans two or three steps, not more
    for (float scale = kMin; scale <= kMax + 1e-6f; scale += 0.005f) {
      const int asked = TextureCache::SizeBucket(std::max(1, static_cast<int>(std::lround(static_cast<float>(hint) * scale))));
      EXPECT_NE(std::find(seeded.begin(), seeded.end(), asked), seeded.end()) << "hint " << hint << " scale " << scale;
    }
  }
  EXPECT_EQ(TextureCache::SeedBuckets(0, 0.5f, kMin, kMax), std::vector<int>{0});  // its own size, at any scale
}

TEST(TextureCacheSeed, RasterisingOnSeveralThreadsGivesTheSamePixels) {
  auto pixels = [](int bucket) {
    std::vector<Uint32> out;
    if (SDL_Surface* surface = TextureCache::Rasterise(kHalves, bucket)) {
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
      for (int y = 0; argb && y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        out.insert(out.end(), row, row + argb->w);
      }
      SDL_FreeSurface(argb);
      SDL_FreeSurface(surface);
    }
    return out;
  };
  const std::vector<int> buckets = {16, 48, 96, 192, 384};
  std::vector<std::vector<Uint32>> serial, threaded(buckets.size() * 4);
  for (int bucket : buckets) serial.push_back(pixels(bucket));
  std::vector<std::thread> threads;
  for (size_t i = 0; i < threaded.size(); ++i)
    threads.emplace_back([&, i] { threaded[i] = pixels(buckets[i % buckets.size()]); });
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < threaded.size(); ++i) {
    ASSERT_FALSE(serial[i % buckets.size()].empty());
    EXPECT_EQ(threaded[i], serial[i % buckets.size()]) << "bucket " << buckets[i % buckets.size()];
  }
}

}  // namespace
}  // namespace engine

// The window's GPU renderer queues pictures as triangles, cuts each to its visible texels, packs
// small ones into one shared texture and hands SDL a clip only when a draw needs it. None of that
// may change the picture: a frame drawn through the Renderer is compared with the same frame drawn
// by SDL's own copies and clip rects on the same window.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "../EnvOverride.h"
#include "PictureFiles.h"
#include "engine/render/Renderer.h"
#include "engine/render/TexelBounds.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using picture_files::CountLeaks;
using picture_files::Frame;
using picture_files::MakeSurface;
using picture_files::Read;

TEST(TexelBounds, FindsTheBlockOfTexelsThatAreNotClear) {
  struct Case {
    const char* name;
    int w, h;
    Uint32 (*fill)(int, int);
    Texture::Block expected;
  };
  const Case cases[] = {
      {"all clear", 8, 6, [](int, int) -> Uint32 { return 0x00FF00FF; }, {0, 0, 0, 0}},
      {"all opaque", 8, 6, [](int, int) -> Uint32 { return 0xFF102030; }, {0, 0, 8, 6}},
      {"one faint texel", 8, 6, [](int x, int y) -> Uint32 { return x == 5 && y == 2 ? 0x01000000 : 0; }, {5, 2, 6, 3}},
      {"two corners", 8, 6, [](int x, int y) -> Uint32 { return (x == 1 && y == 4) || (x == 6 && y == 1) ? 0x80FFFFFF : 0; },
       {1, 1, 7, 5}},
      {"touching every edge", 8, 6, [](int x, int y) -> Uint32 { return x == 0 || y == 0 || x == 7 || y == 5 ? 0xFF000000 : 0; },
       {0, 0, 8, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Surface* s = MakeSurface(c.w, c.h, c.fill);
    Texture t;
    EXPECT_FALSE(t.visible.Known());
    FindVisibleTexels(t, s);
    EXPECT_TRUE(t.visible.Known());
    EXPECT_EQ(t.visible.x0, c.expected.x0);
    EXPECT_EQ(t.visible.y0, c.expected.y0);
    EXPECT_EQ(t.visible.x1, c.expected.x1);
    EXPECT_EQ(t.visible.y1, c.expected.y1);
    SDL_FreeSurface(s);
  }
  // Without an alpha channel every texel shows.
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 5, 4, 24, SDL_PIXELFORMAT_RGB24);
  SDL_memset(rgb->pixels, 0, static_cast<size_t>(rgb->pitch) * 4);
  Texture t;
  FindVisibleTexels(t, rgb);
  EXPECT_EQ(t.visible.x1, 5);
  EXPECT_EQ(t.visible.y1, 4);
  SDL_FreeSurface(rgb);
}

// The window on SDL's offscreen video driver: the same OpenGL renderer a desktop window gets,
// with no display needed. Skipped where no GL driver is there to be had.
class BatchedDrawing : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    CountLeaks(false);
    dir = fs::temp_directory_path() / ("ringwarden-batched-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Soft-edged blobs in clear margins, different enough in colour to show any mix-up.
    spriteA = picture_files::SavePicture(dir, "a.png", 40, 30, [](int x, int y) -> Uint32 {
      if (x < 8 || x >= 32 || y < 5 || y >= 25) return 0;
      Uint32 alpha = x == 8 || x == 31 || y == 5 || y == 24 ? 0x60 : 0xFF;
      return alpha << 24 | static_cast<Uint32>(40 + x * 5) << 16 | static_cast<Uint32>(200 - y * 5) << 8 | 0x30;
    });
    // Shows right up to its edges, where filtering reads the edge texels themselves (not quite
    // opaque, so that it is blended like the other and may share its run).
    spriteB = picture_files::SavePicture(dir, "b.png", 24, 24, [](int x, int y) -> Uint32 {
      return 0xF0000000 | static_cast<Uint32>(x * 10) << 16 | 0x4000 | static_cast<Uint32>(y * 10);
    });
    // Too large to share a texture.
    spriteC = picture_files::SavePicture(dir, "c.png", 200, 20, [](int x, int y) -> Uint32 {
      return (y > 2 && y < 17 ? 0xC0000000u : 0u) | static_cast<Uint32>(x) << 8 | 0xFF;
    });
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
    CountLeaks(true);
  }
  fs::path dir;
  std::string spriteA, spriteB, spriteC;
};

struct Draw {
  int sprite;  // 0 a, 1 b, 2 c
  Rect dst;
  float angle;
  Vector2 pivot;
  Color tint;
  bool flipX, flipY;
  std::optional<Rect> src;
};

TEST_P(BatchedDrawing, DrawsTheFrameSdlsOwnCopiesDraw) {
  EnvOverride driver("SDL_VIDEODRIVER", "offscreen");
  const int width = GetParam(), height = width * 16 / 9;
  Renderer renderer;
  if (!renderer.OpenWindow("batched", width, height)) GTEST_SKIP() << "no window on the offscreen video driver";
  SDL_Renderer* sdl = SDL_GetRenderer(SDL_GetWindowFromID(renderer.WindowId()));
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(sdl, &info), 0);
  if (std::string(info.name) == "software") GTEST_SKIP() << "no GPU renderer on the offscreen video driver";
  // Sizes that fit the driver's pretend display, so the window is not fitted down (nor resized:
  // this driver's surface does not follow a resize).
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(sdl, &outW, &outH);
  SCOPED_TRACE(std::to_string(outW) + " x " + std::to_string(outH));
  renderer.BeginFrame(Color::Black());
  renderer.Present();

  const Texture* textures[3] = {renderer.LoadTexture(spriteA), renderer.LoadTexture(spriteB),
                                renderer.LoadTexture(spriteC)};
  for (const Texture* t : textures) ASSERT_NE(t, nullptr);
  const Color white = Color::White();
  // Interleaved pictures that overlap, so a run drawn out of order shows; turned, mirrored, tinted,
  // faded, cut from a source rect, at fractional places and sizes.
  std::vector<Draw> draws;
  for (int i = 0; i < 12; ++i) {
    const float f = static_cast<float>(i);
    draws.push_back({i % 2, {60 + f * 37.3f, 90 + f * 11.7f, 100 + f * 3, 75 + f * 2}, i % 3 == 0 ? 0 : f * 17.5f - 90,
                     {0.5f, i % 4 == 1 ? 0.2f : 0.5f}, i % 5 == 2 ? Color{1, 0.5f, 0.25f, 0.7f} : white, i % 3 == 1,
                     i % 4 == 2, std::nullopt});
  }
  draws.push_back({2, {20, 400, 600, 60}, 0, {0.5f, 0.5f}, white, false, false, std::nullopt});
  draws.push_back({0, {300, 380, 160, 120}, 12, {0.5f, 0.5f}, white, true, false, Rect{4, 3, 30, 24}});
  draws.push_back({1, {520, 440, 96.5f, 96.5f}, 0, {0.5f, 0.5f}, {1, 1, 1, 0.5f}, false, true, Rect{6, 0, 18, 24}});
  const Rect clip{200, 600, 300, 260};
  const size_t clipFrom = draws.size();
  draws.push_back({0, {150, 650, 160, 120}, 0, {0.5f, 0.5f}, white, false, false, std::nullopt});   // crosses its edge
  draws.push_back({1, {300, 700, 80, 80}, 0, {0.5f, 0.5f}, white, false, false, std::nullopt});     // inside it
  draws.push_back({0, {420, 780, 160, 120}, 33, {0.5f, 0.5f}, white, false, false, std::nullopt});  // crosses it
  const size_t clipTo = draws.size();
  draws.push_back({1, {150, 900, 420, 200}, 0, {0.5f, 0.5f}, white, false, false, std::nullopt});  // after it

  const Color background{0.1f, 0.3f, 0.5f, 1};
  const std::string ours = (dir / "ours.png").string(), theirs = (dir / "theirs.png").string();

  renderer.BeginFrame(background);
  const Renderer::DrawCounts before = renderer.Counts();
  for (size_t i = 0; i < draws.size(); ++i) {
    if (i == clipFrom) renderer.PushClip(clip);
    if (i == clipTo) renderer.PopClip();
    const Draw& d = draws[i];
    if (d.src) renderer.DrawTexture(*textures[d.sprite], *d.src, d.dst, d.angle, d.pivot, d.tint, d.flipX, d.flipY);
    else renderer.DrawTexture(*textures[d.sprite], d.dst, d.angle, d.pivot, d.tint, d.flipX, d.flipY);
  }
  ASSERT_TRUE(renderer.SavePNG(ours));
  const Renderer::DrawCounts after = renderer.Counts();
  renderer.Present();

  // The same frame in SDL's own copies.
  renderer.BeginFrame(background);
  for (size_t i = 0; i < draws.size(); ++i) {
    if (i == clipFrom) {
      SDL_Rect r{200, 600, 300, 260};
      SDL_RenderSetClipRect(sdl, &r);
    }
    if (i == clipTo) SDL_RenderSetClipRect(sdl, nullptr);
    const Draw& d = draws[i];
    SDL_Texture* t = textures[d.sprite]->handle;
    SDL_SetTextureColorMod(t, static_cast<Uint8>(d.tint.r * 255 + 0.5f), static_cast<Uint8>(d.tint.g * 255 + 0.5f),
                           static_cast<Uint8>(d.tint.b * 255 + 0.5f));
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(d.tint.a * 255 + 0.5f));
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_Rect src{0, 0, textures[d.sprite]->width, textures[d.sprite]->height};
    if (d.src) src = {static_cast<int>(d.src->x), static_cast<int>(d.src->y), static_cast<int>(d.src->w), static_cast<int>(d.src->h)};
    SDL_FRect dst{d.dst.x, d.dst.y, d.dst.w, d.dst.h};
    SDL_FPoint center{d.pivot.x * d.dst.w, d.pivot.y * d.dst.h};
    int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(sdl, t, &src, &dst, d.angle, &center, static_cast<SDL_RendererFlip>(flip));
  }
  ASSERT_TRUE(renderer.SavePNG(theirs));
  SDL_RenderSetClipRect(sdl, nullptr);
  renderer.Present();
  for (const Texture* t : textures) SDL_SetTextureColorMod(t->handle, 255, 255, 255), SDL_SetTextureAlphaMod(t->handle, 255);

  const Frame a = Read(ours), b = Read(theirs);
  ASSERT_EQ(a.w, b.w);
  ASSERT_EQ(a.h, b.h);
  ASSERT_GT(a.w, 0);
  // The reference really shows the pictures: the middle of the large one is its colour, not the
  // background's.
  const float scale = static_cast<float>(b.w) / 720.0f;
  const Uint8* middle = b.At(static_cast<int>(320 * scale), static_cast<int>(430 * scale));
  EXPECT_GT(std::abs(middle[2] - 128), 40) << "the reference frame shows no pictures";
  long differing = 0, total = static_cast<long>(a.w) * a.h;
  int largest = 0;
  for (int y = 0; y < a.h; ++y) {
    for (int x = 0; x < a.w; ++x) {
      int m = 0;
      for (int c = 0; c < 3; ++c) m = std::max(m, std::abs(a.At(x, y)[c] - b.At(x, y)[c]));
      if (m > 2) ++differing;
      largest = std::max(largest, m);
    }
  }
  // Rounding may move a level here and there, or the odd pixel on an edge.
  EXPECT_LE(differing, total / 2000) << "largest difference " << largest;

  // The two small pictures share a texture: the interleaved dozen is one call, and so on. SDL's
  // copies would be a call each (18); the clip is handed over only for the two pictures crossing it
  // and once more after it.
  EXPECT_LE(after.drawCalls - before.drawCalls, 8);
  EXPECT_EQ(after.clipChanges - before.clipChanges, 2);
}

// Opaque shapes are filled unblended and rounded panels are built from corner fans and strips: a
// panel must still be one even colour inside, translucent ones too (no strip drawn twice where
// they meet), with soft corners that leave what is behind them.
TEST_P(BatchedDrawing, ShapesFillEvenlyInsideTheirSoftEdges) {
  EnvOverride driver("SDL_VIDEODRIVER", "offscreen");
  const int width = GetParam();
  Renderer renderer;
  if (!renderer.OpenWindow("shapes", width, width * 16 / 9)) GTEST_SKIP() << "no window on the offscreen video driver";
  const Color background{0.1f, 0.3f, 0.5f, 1};
  const Color opaque{0.9f, 0.6f, 0.2f, 1}, translucent{1, 1, 1, 0.5f};
  struct Panel {
    Rect rect;
    float radius;
    Color color;
  };
  // Fractional places and sizes, so the lines where the strips meet fall between pixels and on them.
  const Panel panels[] = {{{40.3f, 60.6f, 300.2f, 140.7f}, 30, opaque},
                          {{380.5f, 60.25f, 290.4f, 141.3f}, 45.5f, translucent},
                          {{40, 260, 630, 90}, 45, translucent},
                          {{40.75f, 400.4f, 200.3f, 200.2f}, 100, opaque}};
  renderer.BeginFrame(background);
  for (const Panel& p : panels) renderer.FillRoundedRect(p.rect, p.radius, p.color);
  renderer.FillRect({300.4f, 420.6f, 120.3f, 80.2f}, opaque);
  renderer.FillRect({450.4f, 420.6f, 120.3f, 80.2f}, translucent);
  const std::string path = (dir / "shapes.png").string();
  ASSERT_TRUE(renderer.SavePNG(path));
  renderer.Present();

  const Frame f = Read(path);
  ASSERT_GT(f.w, 0);
  const float scale = static_cast<float>(f.w) / 720.0f;
  const auto mix = [&](Color c) {
    return std::array<int, 3>{static_cast<int>((c.r * c.a + background.r * (1 - c.a)) * 255 + 0.5f),
                              static_cast<int>((c.g * c.a + background.g * (1 - c.a)) * 255 + 0.5f),
                              static_cast<int>((c.b * c.a + background.b * (1 - c.a)) * 255 + 0.5f)};
  };
  // Every output pixel wholly inside a shape (a pixel clear of its edges and rounded corners) has
  // the shape's colour over the background; points outside the rounding show the background.
  const auto check = [&](const Rect& r, float radius, Color color, const char* name) {
    SCOPED_TRACE(name);
    const std::array<int, 3> want = mix(color);
    long wrong = 0, inside = 0;
    const float margin = 2 / scale;
    for (int y = 0; y < f.h; ++y) {
      for (int x = 0; x < f.w; ++x) {
        const float lx = (static_cast<float>(x) + 0.5f) / scale, ly = (static_cast<float>(y) + 0.5f) / scale;
        const float cx = std::clamp(lx, r.x + radius, r.x + r.w - radius);
        const float cy = std::clamp(ly, r.y + radius, r.y + r.h - radius);
        if (std::hypot(lx - cx, ly - cy) > std::max(radius - margin, 0.0f) || lx < r.x + margin || ly < r.y + margin ||
            lx > r.x + r.w - margin || ly > r.y + r.h - margin) {
          continue;
        }
        ++inside;
        for (int c = 0; c < 3; ++c) {
          if (std::abs(f.At(x, y)[c] - want[static_cast<size_t>(c)]) > 2) {
            ++wrong;
            break;
          }
        }
      }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(wrong, 0);
    if (radius > 4) {
      const std::array<int, 3> bg = mix(Color::Clear());
      const int x = static_cast<int>((r.x + 1) * scale), y = static_cast<int>((r.y + 1) * scale);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(f.At(x, y)[c], bg[static_cast<size_t>(c)], 2) << "corner";
    }
  };
  check(panels[0].rect, panels[0].radius, opaque, "opaque panel");
  check(panels[1].rect, panels[1].radius, translucent, "translucent panel");
  check(panels[2].rect, panels[2].radius, translucent, "translucent pill");
  check(panels[3].rect, panels[3].radius, opaque, "opaque disc");
  check({300.4f, 420.6f, 120.3f, 80.2f}, 0, opaque, "opaque rect");
  check({450.4f, 420.6f, 120.3f, 80.2f}, 0, translucent, "translucent rect");
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, BatchedDrawing, testing::Values(300, 396));

}  // namespace
}  // namespace engine

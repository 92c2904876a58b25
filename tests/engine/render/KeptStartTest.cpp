// A window frame that begins with the same calls as the frames before it (the clear, the map, a
// panel) copies what they drew from a kept copy of the output instead of drawing them again. The
// copy must never show: each frame is compared with the same frame drawn whole, and a change in
// the start must reach the window at once.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "../EnvOverride.h"
#include "PictureFiles.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using picture_files::CountLeaks;

class KeptStart : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    CountLeaks(false);
    dir = fs::temp_directory_path() / ("ringwarden-kept-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // An opaque map with detail in every texel, so a copy one pixel off shows; and a soft sprite.
    map = picture_files::SavePicture(dir, "map.png", 90, 160, [](int x, int y) -> Uint32 {
      return 0xFF000000 | static_cast<Uint32>(x * 2 + (y & 1) * 60) << 16 | static_cast<Uint32>(y) << 8 |
             static_cast<Uint32>((x * y) & 0xFF);
    });
    sprite = picture_files::SavePicture(dir, "sprite.png", 32, 32, [](int x, int y) -> Uint32 {
      const int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
      return d > 200 ? 0u : static_cast<Uint32>(255 - d) << 24 | 0xF04020;
    });
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
    CountLeaks(true);
  }
  fs::path dir;
  std::string map, sprite;
};

TEST_P(KeptStart, CopiesAnUnchangedStartAndRedrawsAChangedOne) {
  EnvOverride driver("SDL_VIDEODRIVER", "offscreen");
  const int width = GetParam();
  Renderer renderer;
  if (!renderer.OpenWindow("kept", width, width * 16 / 9)) GTEST_SKIP() << "no window on the offscreen video driver";
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(SDL_GetRenderer(SDL_GetWindowFromID(renderer.WindowId())), &info);
  if (std::string(info.name) != "opengl") GTEST_SKIP() << "the kept start needs the OpenGL renderer, not " << info.name;
  const Texture* mapTexture = renderer.LoadTexture(map);
  const Texture* spriteTexture = renderer.LoadTexture(sprite);
  ASSERT_NE(mapTexture, nullptr);
  ASSERT_NE(spriteTexture, nullptr);
  ASSERT_TRUE(mapTexture->opaque);

  // The start: the clear, the map over the canvas, a clip and a panel in it; then a sprite that
  // moves every frame, still inside that clip (the clip must survive the calls not drawn).
  Color panel{0.2f, 0.7f, 0.4f, 0.8f};
  const auto draw = [&](int frame) {
    renderer.BeginFrame(Color::Hex(0x1B2233));
    renderer.DrawTexture(*mapTexture, {0, 0, 720, 1280});
    renderer.PushClip({40, 300, 640, 600});
    renderer.FillRoundedRect({60.5f, 320.25f, 500, 200}, 30, panel);
    const float f = static_cast<float>(frame);
    renderer.DrawTexture(*spriteTexture, {20 + f * 13.7f, 280 + f * 9.1f, 96, 96}, f * 7);
    renderer.PopClip();
  };
  // The window's frame, as SceneRenderer::DrawIfChanged does it: noted, then drawn.
  const auto windowFrame = [&](int frame, const std::string& shot = "") {
    renderer.BeginRecording();
    draw(frame);
    ASSERT_TRUE(renderer.EndRecording());
    draw(frame);
    if (!shot.empty()) ASSERT_TRUE(renderer.SavePNG(shot));
    renderer.Present();
  };
  // The same frame drawn whole (not after a recording), for comparison.
  const auto wholeFrame = [&](int frame, const std::string& shot) {
    draw(frame);
    ASSERT_TRUE(renderer.SavePNG(shot));
    renderer.Present();
  };
  const auto same = [&](const std::string& a, const std::string& b) {
    const picture_files::Frame pa = picture_files::Read(a), pb = picture_files::Read(b);
    ASSERT_FALSE(pa.rgba.empty());
    ASSERT_EQ(pa.w, pb.w);
    ASSERT_EQ(pa.rgba.size(), pb.rgba.size());
    size_t differ = 0;
    for (size_t i = 0; i < pa.rgba.size(); ++i) differ += pa.rgba[i] != pb.rgba[i];
    EXPECT_EQ(differ, 0u);
  };
  const std::string kept = (dir / "kept.png").string(), whole = (dir / "whole.png").string();

  int frame = 0;
  for (; frame < 30; ++frame) windowFrame(frame);
  const Renderer::DrawCounts steady = renderer.Counts();
  EXPECT_EQ(steady.startCaptures, 1) << "the start is copied once while it holds";
  EXPECT_GT(steady.keptStarts, 5);
  windowFrame(frame, kept);
  EXPECT_EQ(renderer.Counts().keptStarts, steady.keptStarts + 1);
  wholeFrame(frame, whole);
  {
    SCOPED_TRACE("steady");
    same(kept, whole);
  }

  // The panel changes colour: that very frame is drawn whole and shows it, and the new start is
  // copied only once it holds again.
  panel = Color{0.9f, 0.2f, 0.3f, 0.8f};
  const Renderer::DrawCounts before = renderer.Counts();
  windowFrame(++frame, kept);
  EXPECT_EQ(renderer.Counts().keptStarts, before.keptStarts);
  wholeFrame(frame, whole);
  {
    SCOPED_TRACE("changed");
    same(kept, whole);
  }
  for (int i = 0; i < 30; ++i) windowFrame(++frame);
  EXPECT_EQ(renderer.Counts().startCaptures, before.startCaptures + 1);
  EXPECT_GT(renderer.Counts().keptStarts, before.keptStarts + 5);
  windowFrame(++frame, kept);
  wholeFrame(frame, whole);
  {
    SCOPED_TRACE("changed and kept again");
    same(kept, whole);
  }

  // Switched off, nothing is kept.
  renderer.KeepUnchangedStart(false);
  const Renderer::DrawCounts off = renderer.Counts();
  for (int i = 0; i < 20; ++i) windowFrame(++frame);
  EXPECT_EQ(renderer.Counts().keptStarts, off.keptStarts);
  EXPECT_EQ(renderer.Counts().startCaptures, off.startCaptures);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, KeptStart, testing::Values(300, 396));

}  // namespace
}  // namespace engine

/*
 * Draws through the renderer, saves the frame as a PNG and reads single pixels back to see where
 * shapes, pictures, clips and text ended up. The fixture opens an off-screen renderer and begins a
 * frame, so a test body draws at once, calls Save and loads the result into an Image. Other tests
 * need no pixels: they compare text measurements, texture pointers, cache sizes or the answer of a
 * recorded frame. Rich text parsing is tested without a renderer, and the window test opens its
 * own under SDL's dummy driver.
 */
#include "engine/render/Renderer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/RichText.h"
#include "EnvOverride.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A PNG read back as RGBA bytes.
class Image {
 public:
  // Converting to RGBA32 puts the bytes in the order r, g, b, a whatever format the file had. The
  // conversion makes a new surface, so the loaded one is freed here. If loading fails, surface
  // stays null and ok() is false.
  explicit Image(const std::string& path) {
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
      surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  // SDL_FreeSurface ignores null, so a failed load needs no check.
  ~Image() { SDL_FreeSurface(surface); }
  bool ok() const { return surface != nullptr; }
  // The size and At read through surface, so ok() must have been checked first.
  int width() const { return surface->w; }
  int height() const { return surface->h; }
  SDL_Color At(int x, int y) const {
    // Rows are pitch bytes apart, which may be more than width * 4. Nothing checks x and y: they
    // must lie inside the picture.
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  SDL_Surface* surface = nullptr;
};

// Compares red, green and blue, each within tolerance, and ignores alpha. Expected channels are
// rounded to bytes: 0.2 becomes int(51.5) = 51. The result carries a message, so a failed
// EXPECT_TRUE prints both colours.
testing::AssertionResult PixelIs(const Image& image, int x, int y, Color expected, int tolerance = 3) {
  SDL_Color c = image.At(x, y);
  int want[3] = {int(expected.r * 255 + 0.5f), int(expected.g * 255 + 0.5f), int(expected.b * 255 + 0.5f)};
  int got[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) {
    if (std::abs(want[i] - got[i]) > tolerance) {
      return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got[0] << "," << got[1] << ","
                                         << got[2] << ", expected " << want[0] << "," << want[1] << "," << want[2];
    }
  }
  return testing::AssertionSuccess();
}

// Pixels in [x0, x1) x [y0, y1) whose colour differs from background by more than a little.
int CountDifferent(const Image& image, int x0, int y0, int x1, int y1, Color background) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // A pixel counts once any channel is more than 24 away, which leaves out faint antialiased
      // edges.
      if (!PixelIs(image, x, y, background, 24)) ++n;
    }
  }
  return n;
}

// In bytes this is 51, 102, 153.
constexpr Color kBackground{0.2f, 0.4f, 0.6f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

// An off-screen renderer, opened with no video driver or display in sight, and a scratch folder.
class RendererTest : public testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(RINGWARDEN_SOURCE_ASSETS);
    // The process id and the test name keep tests that run at the same time out of each other's
    // folder.
    dir = fs::temp_directory_path() /
          ("ringwarden-renderer-" + std::to_string(getpid()) + "-" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    // These are locals of SetUp, so all three are alive while OpenOffscreen runs and are destroyed
    // when SetUp returns.
    EnvOverride noDriver("SDL_VIDEODRIVER", nullptr);
    EnvOverride noDisplay("DISPLAY", nullptr);
    EnvOverride noWayland("WAYLAND_DISPLAY", nullptr);
    ASSERT_TRUE(renderer.OpenOffscreen());
    renderer.BeginFrame(kBackground);
  }
  void TearDown() override {
    // With an error code, a folder that cannot be removed does not throw and fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::string WriteFile(const std::string& name, const std::string& content) {
    std::string path = (dir / name).string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed out.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string Save() {
    std::string path = (dir / "frame.png").string();
    // ASSERT_TRUE returns without a value and so cannot be used in a function that returns a
    // string. Callers stop at their own ok() check instead.
    EXPECT_TRUE(renderer.SavePNG(path));
    return path;
  }

  fs::path dir;
  Renderer renderer;
};

TEST_F(RendererTest, OffscreenNeedsNoVideoSubsystem) {
  Renderer other;
  // Compared with the state before rather than with zero, so video left running by something
  // earlier in the process does not matter.
  Uint32 before = SDL_WasInit(SDL_INIT_VIDEO);
  EnvOverride noDriver("SDL_VIDEODRIVER", nullptr);
  ASSERT_TRUE(other.OpenOffscreen());
  EXPECT_TRUE(other.IsOffscreen());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), before);
  // Off screen, window and canvas coordinates are the same.
  EXPECT_EQ(other.WindowToLogical(123, 456), Vector2(123, 456));
  EXPECT_FLOAT_EQ(other.PixelScale(), 1.0f);
}

TEST_F(RendererTest, ShapesAndPicturesLandWhereDrawn) {
  std::string svg = WriteFile("square.svg",
                              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
                              "<rect x=\"0\" y=\"0\" width=\"64\" height=\"64\" fill=\"#0000ff\"/></svg>");
  const Texture* square = renderer.LoadTexture(svg, 128);
  ASSERT_NE(square, nullptr);
  // Opaque pictures are copied rather than blended, except when faded (the 0.5 draw below).
  EXPECT_TRUE(square->opaque);
  std::string disc = WriteFile("disc.svg",
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                               "<circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"#0000ff\"/></svg>");
  // The disc leaves the corners of its picture transparent, so it must not be marked opaque.
  ASSERT_NE(renderer.LoadTexture(disc, 64), nullptr);
  EXPECT_FALSE(renderer.LoadTexture(disc, 64)->opaque);

  // The shapes are kept apart, so each pixel checked below is touched by one of them at most.
  renderer.FillRect({100, 100, 200, 100}, kRed);
  renderer.FillCircle({500, 300}, 60, kGreen);
  renderer.DrawRing({200, 600}, 80, 10, kRed);
  renderer.FillRoundedRect({400, 550, 200, 100}, 40, kGreen);
  renderer.DrawRect({100, 900, 200, 100}, kGreen, 6);
  renderer.DrawTexture(*square, {400, 800, 128, 128});
  renderer.DrawTexture(*square, {400, 1000, 128, 128}, 0, {0.5f, 0.5f}, Color{1, 1, 1, 0.5f});
  renderer.DrawLine({50, 1200}, {650, 1200}, kRed, 8);
  renderer.FillRect({0, 0, 50, 50}, Color{1, 0, 0, 0.5f});
  Image image(Save());
  ASSERT_TRUE(image.ok());
  ASSERT_EQ(image.width(), Renderer::kWidth);
  ASSERT_EQ(image.height(), Renderer::kHeight);

  EXPECT_TRUE(PixelIs(image, 700, 20, kBackground));
  EXPECT_TRUE(PixelIs(image, 150, 150, kRed));
  // The rectangle spans x 100 to 300 and y 100 to 200, so this is its last pixel; x = 301 is just
  // past the edge.
  EXPECT_TRUE(PixelIs(image, 299, 199, kRed));
  EXPECT_TRUE(PixelIs(image, 301, 150, kBackground));
  EXPECT_TRUE(PixelIs(image, 500, 300, kGreen));
  // The radius is 60: 55 is inside and 63 outside. The diagonal point 45, 45 is about 63.6 from
  // the centre, so a square of the same width would fail there.
  EXPECT_TRUE(PixelIs(image, 500 + 55, 300, kGreen));
  EXPECT_TRUE(PixelIs(image, 500 + 63, 300, kBackground));
  EXPECT_TRUE(PixelIs(image, 500 + 45, 300 + 45, kBackground));  // outside the round edge
  EXPECT_TRUE(PixelIs(image, 200 + 80, 600, kRed));               // on the stroke
  EXPECT_TRUE(PixelIs(image, 200, 600, kBackground));             // the ring's hole
  EXPECT_TRUE(PixelIs(image, 200 + 90, 600, kBackground));
  EXPECT_TRUE(PixelIs(image, 500, 600, kGreen));
  // The corner's arc is centred on (440, 590) with radius 40, and this pixel is about 54 away from
  // it.
  EXPECT_TRUE(PixelIs(image, 402, 552, kBackground));  // a rounded-off corner
  EXPECT_TRUE(PixelIs(image, 102, 950, kGreen));       // frame side
  EXPECT_TRUE(PixelIs(image, 200, 950, kBackground));  // frame inside
  EXPECT_TRUE(PixelIs(image, 464, 864, Color{0, 0, 1, 1}));
  // Half background and half blue, about 26, 51, 204. Copying the opaque picture without blending
  // would give pure blue.
  EXPECT_TRUE(PixelIs(image, 464, 1064, Color::Lerp(kBackground, Color{0, 0, 1, 1}, 0.5f)));
  // The line is 8 thick about y = 1200, so it ends near 1204 and y = 1210 is clear of it.
  EXPECT_TRUE(PixelIs(image, 350, 1200, kRed));
  EXPECT_TRUE(PixelIs(image, 350, 1210, kBackground));
  EXPECT_TRUE(PixelIs(image, 25, 25, Color::Lerp(kBackground, kRed, 0.5f)));
}

TEST_F(RendererTest, TurnedAndFlippedPicturesKeepTheirPivot) {
  // Left half red, right half green: flips and turns show where the halves go.
  std::string svg = WriteFile("halves.svg",
                              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">"
                              "<rect x=\"0\" y=\"0\" width=\"50\" height=\"50\" fill=\"#ff0000\"/>"
                              "<rect x=\"50\" y=\"0\" width=\"50\" height=\"50\" fill=\"#00ff00\"/></svg>");
  const Texture* halves = renderer.LoadTexture(svg);
  ASSERT_NE(halves, nullptr);
  // Mirrored left to right, so green is now on the left: x = 120 is green and x = 280 red.
  renderer.DrawTexture(*halves, {100, 100, 200, 100}, 0, {0.5f, 0.5f}, Color::White(), true, false);
  // The centre is (500, 350). A clockwise quarter turn brings the left half to the top, and the
  // picture covers x 450 to 550 and y 250 to 450, red above y = 350.
  renderer.DrawTexture(*halves, {400, 300, 200, 100}, 90, {0.5f, 0.5f});  // clockwise about its centre
  // Half a turn about (100, 700) moves the picture to x -100 to 100 and y 600 to 700. Red ends up
  // at x 0 to 100, and the place it would fill unturned, checked at (120, 750), stays background.
  renderer.DrawTexture(*halves, {100, 700, 200, 100}, 180, {0, 0});       // about its top-left corner
  // The source rectangle is in texture pixels; loaded without a size, the picture is 100 x 50, so
  // green starts at x = 50.
  renderer.DrawTexture(*halves, {50, 0, 50, 50}, {300, 1000, 100, 100});  // the green half alone
  Image image(Save());
  ASSERT_TRUE(image.ok());
  EXPECT_TRUE(PixelIs(image, 120, 150, kGreen));
  EXPECT_TRUE(PixelIs(image, 280, 150, kRed));
  EXPECT_TRUE(PixelIs(image, 500, 280, kRed));
  EXPECT_TRUE(PixelIs(image, 500, 420, kGreen));
  EXPECT_TRUE(PixelIs(image, 20, 650, kRed));
  EXPECT_TRUE(PixelIs(image, 120, 750, kBackground));
  EXPECT_TRUE(PixelIs(image, 350, 1050, kGreen));
}

TEST_F(RendererTest, NestedClipsIntersect) {
  renderer.PushClip({0, 0, 400, 400});
  // The two clips share x and y from 200 to 400, so the fill of the whole canvas may show only
  // there.
  renderer.PushClip({200, 200, 400, 400});
  renderer.FillRect({0, 0, 720, 1280}, kRed);
  renderer.PopClip();
  renderer.FillCircle({50, 50}, 20, kGreen);  // back to the outer clip
  renderer.PushClip({600, 600, 50, 50});      // no overlap with the outer clip
  // An empty overlap must hide everything. If it were taken for no clip at all, this fill would
  // turn the whole canvas green.
  renderer.FillRect({0, 0, 720, 1280}, kGreen);
  renderer.PopClip();
  renderer.PopClip();
  renderer.PopClip();  // one too many does nothing
  // Lies outside both earlier clips, so it shows only if the stack is really empty again after the
  // extra pop.
  renderer.FillRect({600, 1200, 50, 50}, kRed);
  Image image(Save());
  ASSERT_TRUE(image.ok());
  EXPECT_TRUE(PixelIs(image, 300, 300, kRed));
  EXPECT_TRUE(PixelIs(image, 100, 100, kBackground));
  EXPECT_TRUE(PixelIs(image, 450, 300, kBackground));
  EXPECT_TRUE(PixelIs(image, 50, 50, kGreen));
  EXPECT_TRUE(PixelIs(image, 625, 625, kBackground));
  EXPECT_TRUE(PixelIs(image, 625, 1225, kRed));
}

TEST_F(RendererTest, TextIsDrawnInItsBoxWithTagColours) {
  Rect box{60, 100, 600, 120};
  renderer.DrawText("<color=#FF0000>RRRR</color><color=green>GGGG</color>", box, 80, Color::White(),
                    TextAlign::Center, TextVAlign::Middle, true);
  renderer.DrawText("Wave 12  Coins 3,450", {60, 300, 600, 60}, 36, Color::White(), TextAlign::Left,
                    TextVAlign::Top);
  renderer.DrawText("Critical!", {60, 400, 600, 100}, 56, Color::White(), TextAlign::Right, TextVAlign::Bottom,
                    true, false, 3);
  Image image(Save());
  ASSERT_TRUE(image.ok());

  // Where the red run ends and the green one starts, from the measured widths of the centred line.
  float whole = renderer.MeasureText("RRRRGGGG", 80, true).x;
  // The line starts after half of the spare width, and the red run follows. With a whole width of
  // 400 and a red width of 200 the split would be 60 + 100 + 200 = 360. Measuring must use the
  // same size and bold flag as the drawing.
  int split = int(box.x + (box.w - whole) / 2 + renderer.MeasureText("RRRR", 80, true).x);
  int redLeft = 0, greenRight = 0, stray = 0;
  for (int y = 100; y < 220; ++y) {
    for (int x = 60; x < 660; ++x) {
      SDL_Color c = image.At(x, y);
      bool red = c.r > 200 && c.g < 60 && c.b < 60;
      // The green limit is loose, so the test does not depend on the exact shade behind the colour
      // name.
      bool green = c.g > 100 && c.r < 60 && c.b < 100;
      if (red && x < split) ++redLeft;
      if (green && x >= split) ++greenRight;
      // Three pixels either side of the split are let off, as the measured position is rounded to
      // a whole pixel.
      if ((red && x >= split + 3) || (green && x < split - 3)) ++stray;
    }
  }
  EXPECT_GT(redLeft, 800);
  EXPECT_GT(greenRight, 800);
  EXPECT_EQ(stray, 0);
  EXPECT_EQ(CountDifferent(image, 0, 0, 720, 95, kBackground), 0);  // nothing above the first box
  EXPECT_GT(CountDifferent(image, 60, 300, 400, 360, kBackground), 500);
  // Right and bottom aligned: the ink sits in the lower right of its box.
  EXPECT_GT(CountDifferent(image, 400, 440, 664, 504, kBackground), 500);
  // The upper left of the same box has to stay empty.
  EXPECT_EQ(CountDifferent(image, 60, 400, 300, 440, kBackground), 0);
  // The outline is darker than the background around the white letters.
  int dark = 0;
  for (int y = 440; y < 504; ++y) {
    for (int x = 400; x < 664; ++x) {
      SDL_Color c = image.At(x, y);
      // The background, 51, 102, 153, is above all three limits, so it is not counted as outline.
      if (c.r < 30 && c.g < 60 && c.b < 80) ++dark;
    }
  }
  EXPECT_GT(dark, 300);
}

TEST_F(RendererTest, TextMeasuresGrowWithLengthLinesAndWrapping) {
  Vector2 shortText = renderer.MeasureText("Wave 1", 32, false);
  Vector2 longText = renderer.MeasureText("Wave 1 of 100", 32, false);
  EXPECT_GT(shortText.x, 40);
  EXPECT_GT(longText.x, shortText.x * 1.5f);
  // About 37.4, with 8 pixels of room either way.
  EXPECT_NEAR(shortText.y, 32 * 1.17f, 8);  // one line of the font's height
  EXPECT_FLOAT_EQ(longText.y, shortText.y);
  EXPECT_GT(renderer.MeasureText("Wave 1", 32, true).x, shortText.x);
  // Twice the size should be about twice as wide; 1.8 leaves room for glyph widths that do not
  // scale exactly.
  EXPECT_GT(renderer.MeasureText("Wave 1", 64, false).x, shortText.x * 1.8f);
  // Tags take up no width, and the 2 pixels allow for measuring the line in separate runs.
  EXPECT_NEAR(renderer.MeasureText("<color=#FF0000>Wave</color> 1", 32, false).x, shortText.x, 2);
  // Both strings have 9 characters, but the first takes 15 bytes in UTF-8. Measuring byte by byte
  // would make it much wider.
  EXPECT_NEAR(renderer.MeasureText("Ünïcødé ∞", 32, false).x, renderer.MeasureText("Unicode 8", 32, false).x, 20);

  Vector2 twoLines = renderer.MeasureText("Wave 1\nWave 1 of 100", 32, false);
  EXPECT_GT(twoLines.y, shortText.y * 1.8f);
  // The width of several lines is that of the longest one.
  EXPECT_FLOAT_EQ(twoLines.x, longText.x);

  const std::string sentence = "Upgrade your turret to survive the next wave of enemies and earn more coins";
  Vector2 oneLine = renderer.MeasureText(sentence, 32, false);
  Vector2 wrapped = renderer.MeasureText(sentence, 32, false, 300);
  EXPECT_GT(oneLine.x, 300);
  EXPECT_LE(wrapped.x, 300);
  EXPECT_GT(wrapped.y, shortText.y * 3);
  // Wrapping should not waste much space: breaking lines far too early would add height and push
  // the area past this limit.
  EXPECT_LT(wrapped.x * wrapped.y, oneLine.x * oneLine.y * 1.6f);
  // A word longer than the box cannot be broken: it overflows on its own line.
  Vector2 longWord = renderer.MeasureText("Supercalifragilistic x", 32, false, 100);
  EXPECT_GT(longWord.x, 100);
  EXPECT_GT(longWord.y, shortText.y * 1.8f);
}

TEST_F(RendererTest, BestFitShrinksTextIntoItsBox) {
  TextOptions fit;
  fit.bestFit = true;
  fit.minSize = 12;
  const std::string label = "Multiply reward with an advertisement";
  Rect small{0, 0, 400, 40};
  int size = renderer.FitTextSize(label, small, 48, fit);
  EXPECT_LT(size, 48);
  EXPECT_GE(size, 12);
  // This check and the next pin the answer down as the largest size that fits: the label fits at
  // size, with half a pixel for rounding, and overflows at size + 1.
  EXPECT_LE(renderer.MeasureText(label, size, false).x, small.w + 0.5f);
  EXPECT_GT(renderer.MeasureText(label, size + 1, false).x, small.w);

  // The size passed in is the upper limit, so short text does not grow to fill the box.
  EXPECT_EQ(renderer.FitTextSize("OK", small, 24, fit), 24);
  // Too long for its box even at the smallest size asked for: it shrinks on rather than overflow.
  Rect narrow{0, 0, 300, 40};
  int below = renderer.FitTextSize(label, narrow, 48, TextOptions{.bestFit = true, .minSize = 40});
  EXPECT_LT(below, 40);
  EXPECT_LE(renderer.MeasureText(label, below, false).x, narrow.w + 0.5f);
  // Nothing readable fits in 20 x 10, and shrinking stops at 6 even though minSize is 12.
  EXPECT_EQ(renderer.FitTextSize(label, {0, 0, 20, 10}, 48, fit), 6);

  fit.wrap = true;
  // With wrapping the height is the limit as well: the lines, broken at 400, must fit in 120.
  int wrappedSize = renderer.FitTextSize(label, {0, 0, 400, 120}, 48, fit);
  EXPECT_GT(wrappedSize, size);  // using several lines allows a larger size
  EXPECT_LE(renderer.MeasureText(label, wrappedSize, false, 400).y, 120.5f);
}

TEST_F(RendererTest, MissingOrBrokenPicturesAreReportedOnce) {
  std::string broken = WriteFile("broken.svg", "this is not an svg");
  std::string brokenPng = WriteFile("broken.png", "\x89PNG garbage");
  struct Case {
    std::string path, logged;
  };
  const Case cases[] = {
      {"Sprites/NoSuchPicture", "NoSuchPicture"},
      {(dir / "absent").string(), (dir / "absent").string()},
      {broken, "broken.svg"},
      {brokenPng, "broken.png"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the line count below belongs to this path alone.
    Log::ClearRecent();
    EXPECT_EQ(renderer.LoadTexture(c.path), nullptr) << c.path;
    // Neither another size nor a new frame may report the same path again. The failure has to be
    // remembered by path, or a missing picture drawn every frame would flood the log.
    EXPECT_EQ(renderer.LoadTexture(c.path, 64), nullptr) << c.path;
    renderer.BeginFrame(kBackground);
    EXPECT_EQ(renderer.LoadTexture(c.path), nullptr) << c.path;
    const std::string& log = Log::Recent();
    size_t first = log.find(c.logged);
    ASSERT_NE(first, std::string::npos) << c.path << ": " << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.path << ": " << log;
  }
}

TEST_F(RendererTest, SvgIsRasterisedPerSizeStep) {
  std::string svg = WriteFile("wide.svg",
                              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"32\">"
                              "<rect width=\"64\" height=\"32\" fill=\"#ffffff\"/></svg>");
  const Texture* natural = renderer.LoadTexture(svg);
  ASSERT_NE(natural, nullptr);
  EXPECT_EQ(natural->width, 64);
  EXPECT_EQ(natural->height, 32);

  const Texture* large = renderer.LoadTexture(svg, 100);
  ASSERT_NE(large, nullptr);
  // The picture is rasterised at least as large as asked for, so it is not stretched when drawn,
  // but at most half as large again.
  EXPECT_GE(large->width, 100);
  EXPECT_LE(large->width, 150);
  EXPECT_EQ(large->width, large->height * 2);
  // Pointers are compared because the cache should hand out the same texture, not an equal copy.
  // 110 falls in the same step as 100, while 400 and the natural size have entries of their own.
  EXPECT_EQ(renderer.LoadTexture(svg, 110), large);  // same size step, same texture
  EXPECT_NE(renderer.LoadTexture(svg, 400), large);
  EXPECT_EQ(renderer.LoadTexture(svg), natural);
}

// A memo answers as the cache does, and asks it again when the path, the size or the textures
// behind it change (a renderer opened again loads every picture anew).
TEST_F(RendererTest, TextureMemoFollowsPathSizeAndReopening) {
  const std::string svg = WriteFile("a.svg",
                                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"32\">"
                                    "<rect width=\"64\" height=\"32\" fill=\"#ffffff\"/></svg>");
  const std::string png = (dir / "b.png").string();
  // A tiny 6 x 4 picture, whose size cannot be confused with a requested one.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(IMG_SavePNG(surface, png.c_str()), 0);
  SDL_FreeSurface(surface);

  Renderer::TextureMemo memo;
  const Texture* large = renderer.LoadTexture(memo, svg, 100);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large, renderer.LoadTexture(svg, 100));
  EXPECT_EQ(renderer.LoadTexture(memo, svg, 100), large);
  EXPECT_EQ(renderer.LoadTexture(memo, svg, 400), renderer.LoadTexture(svg, 400));
  // The memo now holds the 400 version, so it must not answer with the texture it kept for 100.
  EXPECT_NE(renderer.LoadTexture(memo, svg, 400), large);
  // A PNG has one size: asking for 400 gives the same texture as asking for none, still 6 wide.
  EXPECT_EQ(renderer.LoadTexture(memo, png, 400), renderer.LoadTexture(png));
  EXPECT_EQ(renderer.LoadTexture(memo, png, 400)->width, 6);
  EXPECT_EQ(renderer.LoadTexture(memo, (dir / "missing.svg").string(), 400), nullptr);

  // Fills the memo with the SVG again, as the missing path was the last thing asked of it. The
  // epoch and the width are copied before Close because large must not be read once its texture is
  // gone.
  renderer.LoadTexture(memo, svg, 100);
  const uint64_t filled = memo.epoch;
  const int largeWidth = large->width;
  renderer.Close();
  EXPECT_EQ(renderer.LoadTexture(memo, svg, 100), nullptr);  // closed: nothing to draw with
  ASSERT_TRUE(renderer.OpenOffscreen());
  const Texture* again = renderer.LoadTexture(memo, svg, 100);
  ASSERT_NE(again, nullptr);
  // The epoch is compared rather than the pointers, since a new texture may happen to get the
  // address of the old one.
  EXPECT_NE(memo.epoch, filled);
  EXPECT_EQ(again, renderer.LoadTexture(svg, 100));
  EXPECT_EQ(again->width, largeWidth);
}

TEST_F(RendererTest, TextCachesStayBoundedUnderChangingNumbers) {
  for (int i = 0; i < 1500; ++i) {
    // Each of the 1500 numbers is a new string, far more than the 512 entries allowed, and every
    // second one has an outline, so both kinds of text pass through the caches.
    renderer.DrawText(std::to_string(i * 37), {0, 0, 200, 50}, 30, Color::White(), TextAlign::Left, TextVAlign::Top,
                      false, false, i % 2 ? 2.0f : 0.0f);
  }
  // The lower limit shows that layouts really are kept; a cache that stored nothing would pass the
  // upper limits.
  EXPECT_GT(renderer.CachedTextLayouts(), 100u);
  EXPECT_LE(renderer.CachedTextLayouts(), 512u);
  EXPECT_LE(renderer.CachedTextRuns(), 512u);
}

TEST(RichText, ColourTags) {
  struct Case {
    std::string markup, plain;
    std::vector<std::pair<std::string, std::optional<unsigned>>> spans;  // text, tag colour 0xRRGGBB
  };
  // An inner tag gives way to the outer colour when it closes, and #00f is short for #0000FF. Tags
  // and attributes may be in capitals or quoted. A five-digit or unknown colour leaves its opening
  // tag in the text, but a stray closing tag is still dropped. An unclosed tag runs to the end,
  // and a tag around nothing gives no span.
  const Case cases[] = {
      {"plain", "plain", {{"plain", std::nullopt}}},
      {"Deal <color=#FF4040>120%</color> damage",
       "Deal 120% damage",
       {{"Deal ", std::nullopt}, {"120%", 0xFF4040}, {" damage", std::nullopt}}},
      {"<color=yellow>a<color=#00f>b</color>c</color>", "abc", {{"a", 0xFFFF00}, {"b", 0x0000FF}, {"c", 0xFFFF00}}},
      {"<COLOR=\"red\">x</COLOR>", "x", {{"x", 0xFF0000}}},
      {"<color=#12345>x</color>", "<color=#12345>x", {{"<color=#12345>x", std::nullopt}}},
      {"<color=mauve>x", "<color=mauve>x", {{"<color=mauve>x", std::nullopt}}},
      {"<b>bold</b> 3 < 4", "<b>bold</b> 3 < 4", {{"<b>bold</b> 3 < 4", std::nullopt}}},
      {"stray</color> end", "stray end", {{"stray end", std::nullopt}}},
      {"open <color=white>to the end", "open to the end", {{"open ", std::nullopt}, {"to the end", 0xFFFFFF}}},
      {"<color=red></color>", "", {}},
  };
  for (const Case& c : cases) {
    RichText rich = RichText::Parse(c.markup);
    EXPECT_EQ(rich.plain, c.plain) << c.markup;
    // Has to stop the test on a mismatch, as the loop below indexes rich.spans by the expected
    // count.
    ASSERT_EQ(rich.spans.size(), c.spans.size()) << c.markup;
    for (size_t i = 0; i < c.spans.size(); ++i) {
      const RichText::Span& span = rich.spans[i];
      // A span's begin and end are offsets into the plain text, not the markup, with end one past
      // the last byte.
      EXPECT_EQ(rich.plain.substr(span.begin, span.end - span.begin), c.spans[i].first) << c.markup;
      EXPECT_EQ(span.tagged, c.spans[i].second.has_value()) << c.markup;
      // Only a tagged span has an expected colour; reading the empty optional of an untagged one
      // would be undefined.
      if (span.tagged) {
        EXPECT_EQ(span.color, Color::Hex(*c.spans[i].second)) << c.markup;
      }
    }
  }
  std::optional<Color> translucent = RichText::ParseColor("#FF000080");
  ASSERT_TRUE(translucent);
  // The last two of eight digits are alpha: 0x80 is 128.
  EXPECT_NEAR(translucent->a, 128 / 255.0f, 1e-4f);
}

TEST(RendererWindow, LetterboxesTheCanvasAndMapsThePointer) {
  // The dummy driver opens a window without a display. Declared before the renderer, the override
  // outlives it.
  EnvOverride driver("SDL_VIDEODRIVER", "dummy");
  Resources::SetRoot(RINGWARDEN_SOURCE_ASSETS);
  Renderer renderer;
  ASSERT_TRUE(renderer.OpenWindow("test", 720, 640));
  EXPECT_FALSE(renderer.IsOffscreen());
  // 720 x 640 shows the 720 x 1280 canvas at half size, centred with bars left and right.
  EXPECT_FLOAT_EQ(renderer.PixelScale(), 0.5f);
  // The canvas is 360 wide in the window, from x = 180 to 540. Window point (360, 320) is
  // therefore (360 - 180) / 0.5 = 360 and 320 / 0.5 = 640.
  Vector2 topLeft = renderer.WindowToLogical(180, 0);
  Vector2 middle = renderer.WindowToLogical(360, 320);
  EXPECT_NEAR(topLeft.x, 0, 1);
  EXPECT_NEAR(topLeft.y, 0, 1);
  EXPECT_NEAR(middle.x, 360, 1);
  EXPECT_NEAR(middle.y, 640, 1);
  // Fractions refer to the whole window, bars included: 0.75 * 720 = 540 is the right edge of the
  // canvas, x = 720.
  Vector2 touch = renderer.NormalizedToLogical(0.75f, 1.0f);
  EXPECT_NEAR(touch.x, 720, 2);
  EXPECT_NEAR(touch.y, 1280, 2);

  renderer.BeginFrame(kBackground);
  renderer.FillRect({0, 0, 360, 640}, kRed);
  renderer.DrawText("Ringwarden", {0, 700, 720, 100}, 60, Color::White(), TextAlign::Center, TextVAlign::Middle);
  fs::path file = fs::temp_directory_path() / ("ringwarden-window-" + std::to_string(getpid()) + ".png");
  // Saved before Present, because SDL leaves the contents of the back buffer undefined afterwards.
  ASSERT_TRUE(renderer.SavePNG(file.string()));
  renderer.Present();
  Image image(file.string());
  fs::remove(file);
  ASSERT_TRUE(image.ok());
  // The picture holds the canvas at its half scale, without the bars.
  EXPECT_EQ(image.width(), 360);
  EXPECT_EQ(image.height(), 640);
  EXPECT_TRUE(PixelIs(image, 90, 160, kRed));
  EXPECT_TRUE(PixelIs(image, 270, 480, kBackground));
  // The text box from y 700 to 800 lands on rows 350 to 400.
  EXPECT_GT(CountDifferent(image, 0, 350, 360, 400, kBackground), 100);
}


TEST_F(RendererTest, RecordingSaysWhetherTheFrameDiffersFromTheLastOne) {
  // Records one small frame and returns the verdict of EndRecording. Every call issues the same
  // commands in the same order, so two results can differ only through fill, clip width or label.
  auto frame = [&](Color fill, float clipWidth, const char* label) {
    renderer.BeginRecording();
    renderer.BeginFrame(kBackground);
    renderer.PushClip({10, 10, clipWidth, 40});
    renderer.FillRect({10, 10, 200, 40}, fill);
    renderer.PopClip();
    renderer.DrawText(label, {0, 100, 300, 40}, 24, Color::White(), TextAlign::Left, TextVAlign::Top);
    return renderer.EndRecording();
  };
  const long drawn = renderer.FramesDrawn();
  // The first recording has no earlier one to match, so it counts as changed.
  EXPECT_TRUE(frame(Color::White(), 100.2f, "12:00"));
  EXPECT_FALSE(frame(Color::White(), 100.2f, "12:00"));
  // A clip that grows by a fraction of a pixel covers the same pixels.
  EXPECT_FALSE(frame(Color::White(), 100.3f, "12:00"));
  // The clip's right edge moves from 110.3 to 111, a whole pixel further.
  EXPECT_TRUE(frame(Color::White(), 101.0f, "12:00"));
  // A blue of 0.99 is about 252 instead of 255; even so small a change must be noticed.
  EXPECT_TRUE(frame(Color{1, 1, 0.99f, 1}, 101.0f, "12:00"));
  EXPECT_TRUE(frame(Color{1, 1, 0.99f, 1}, 101.0f, "12:01"));
  // Recording rasterises nothing.
  EXPECT_EQ(renderer.FramesDrawn(), drawn);
}

}  // namespace
}  // namespace engine

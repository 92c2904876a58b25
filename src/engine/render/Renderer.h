#pragma once
// The screen: a phone-shaped logical canvas of 720 x 1280 px, y down, drawn either into a resizable
// window (scaled to fit and letterboxed) or, headless, into an off-screen surface of exactly that
// size. Everything is drawn in logical px with alpha blending; textures and text are rasterised at
// the output's pixel density so they stay sharp when the window is large.
//
// Loaded textures and text caches belong to the renderer and live until it closes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/render/TextOptions.h"
#include "engine/render/Texture.h"

struct SDL_Rect;

namespace engine {

class Renderer {
 public:
  static constexpr int kWidth = 720, kHeight = 1280;

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Opening closes whatever was open. False, with the reason in the debug log, when it fails.
  bool OpenWindow(const std::string& title, int width, int height);
  // Needs no display or video driver.
  bool OpenOffscreen();
  void Close();
  bool IsOpen() const;
  bool IsOffscreen() const;

  // Frame: BeginFrame clears (letterbox bars black, the canvas to clear) and resets clipping.
  void BeginFrame(Color clear);
  void Present();
  // The current frame as a PNG: the canvas alone, at output resolution. Call before Present.
  bool SavePNG(const std::string& path);

  // Pointer positions: window coordinates (as SDL reports them) to logical px, and a touch
  // position (0..1 across the window) to logical px.
  Vector2 WindowToLogical(int x, int y) const;
  Vector2 NormalizedToLogical(float x, float y) const;
  // The other way: the window pixel (as SDL reports mouse positions before it maps them) at a
  // logical point, through the letterbox; the point itself off screen.
  Vector2 LogicalToWindow(Vector2 logical) const;
  // The window's SDL id, for events addressed to it; 0 off screen.
  uint32_t WindowId() const;
  // Output pixels per logical px (1 off screen).
  float PixelScale() const;

  // Textures. angleDegrees turns clockwise on screen around pivot01 (0..1 across dst). A source
  // rect is in texels.
  void DrawTexture(const Texture& texture, const Rect& dst, float angleDegrees = 0, Vector2 pivot01 = {0.5f, 0.5f},
                   Color tint = Color::White(), bool flipX = false, bool flipY = false);
  void DrawTexture(const Texture& texture, const Rect& src, const Rect& dst, float angleDegrees = 0,
                   Vector2 pivot01 = {0.5f, 0.5f}, Color tint = Color::White(), bool flipX = false,
                   bool flipY = false);

  // Shapes. Round shapes have soft, about one-pixel edges; a ring's stroke is centred on radius.
  void FillRect(const Rect& rect, Color color);
  void DrawRect(const Rect& rect, Color color, float thickness = 1);
  void FillRoundedRect(const Rect& rect, float radius, Color color);
  void FillCircle(Vector2 center, float radius, Color color);
  void DrawRing(Vector2 center, float radius, float thickness, Color color);
  void DrawLine(Vector2 a, Vector2 b, Color color, float thickness = 1);

  // Clipping: each pushed rect is intersected with the one below it.
  void PushClip(const Rect& rect);
  void PopClip();

  // resourcePath: "Sprites/turret" (tries .svg, then .png) or an absolute file path. sizeHintPx: the
  // largest size, in logical px, the picture will be drawn at; SVGs are rasterised for it. nullptr
  // when missing or broken (reported once per path).
  const Texture* LoadTexture(const std::string& resourcePath, int sizeHintPx = 0);
  // The same through a memo the caller keeps (an interface picture, a sprite): drawn frame after
  // frame with the same path and hint, the picture is the one found last time, without the cache's
  // lookup by path. A memo is good for the renderer, textures and pixel density it was filled with.
  struct TextureMemo {
    std::string path;
    int sizeHintPx = 0;
    uint64_t epoch = 0;  // 0: never filled
    const Texture* texture = nullptr;
  };
  const Texture* LoadTexture(TextureMemo& memo, const std::string& resourcePath, int sizeHintPx = 0);

  // Text: UTF-8 with <color=...> tags, sizes in logical px. Measuring gives the block's size;
  // wrapWidth > 0 wraps to it.
  Vector2 MeasureText(std::string_view utf8, int sizePx, bool bold, float wrapWidth = 0);
  // The size best fit draws the text at in box (from sizePx down to options.minSize).
  int FitTextSize(std::string_view utf8, const Rect& box, int sizePx, const TextOptions& options);
  void DrawText(std::string_view utf8, const Rect& box, int sizePx, Color color, TextAlign align,
                TextVAlign valign, bool bold = false, bool wrap = false, float outline = 0);
  void DrawText(std::string_view utf8, const Rect& box, int sizePx, Color color, const TextOptions& options);

  // Change detection, so that an unchanged screen costs neither rasterising nor presenting. Between
  // BeginRecording and EndRecording the drawing calls only note what they would draw (textures,
  // rects, colours, texts, clips). EndRecording keeps that frame and says whether it differs from
  // the one kept before.
  void BeginRecording();
  bool EndRecording();
  // A frame drawn right after EndRecording that begins with the same calls as the frames before it
  // (the clear, the map) takes what those calls drew from a copy of the whole output kept from an
  // earlier frame, and does not draw them again: the same pixels. On in OpenGL windows; off for
  // comparing the two.
  void KeepUnchangedStart(bool keep);
  // Frames rasterised (BeginFrame outside a recording) since the renderer opened.
  long FramesDrawn() const;

  // What reached the driver since the renderer opened, for tests and profiling: calls that drew
  // (a run of pictures handed over at once counts one) and clip changes.
  struct DrawCounts {
    long drawCalls = 0;
    long clipChanges = 0;
    // Output pixels handed to the rasteriser (before clipping), written over and blended: the
    // frame's overdraw, the larger part of a software rasteriser's work.
    double opaquePixels = 0;
    double blendedPixels = 0;
    // Frames whose unchanged start was copied from the kept one, and copies taken of a start.
    long keptStarts = 0;
    long startCaptures = 0;
  };
  DrawCounts Counts() const;

  // Sizes of the bounded text caches, for tests and profiling.
  size_t CachedTextLayouts() const;
  size_t CachedTextRuns() const;

 private:
  struct Impl;
  void DrawTextureImpl(const Texture& texture, const Rect* src, const Rect& dst, float angleDegrees,
                       Vector2 pivot01, Color tint, bool flipX, bool flipY);
  void SubmitShapes();
  void DrawQuad(const Texture& texture, const SDL_Rect& srcRect, const Rect& dst, float angleDegrees, Vector2 pivot01,
                Color tint, bool flipX, bool flipY, bool blended, float bx0, float by0, float bx1, float by1);

  std::unique_ptr<Impl> impl;
};

}  // namespace engine

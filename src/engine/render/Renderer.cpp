#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/Log.h"
#include "engine/render/ShapeBuilder.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr Rect kCanvas{0, 0, static_cast<float>(Renderer::kWidth), static_cast<float>(Renderer::kHeight)};

Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// False when a shape around [x0, x1] x [y0, y1] cannot touch the visible area.
bool Touches(const Rect& visible, float x0, float y0, float x1, float y1) {
  return x1 >= visible.x && y1 >= visible.y && x0 <= visible.x + visible.w && y0 <= visible.y + visible.h;
}

}  // namespace

struct Renderer::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // the off-screen canvas
  bool videoStarted = false;
  bool ttfStarted = false;
  float pixelScale = 1;
  std::unique_ptr<TextureCache> textures;
  std::unique_ptr<TextRenderer> text;
  ShapeBuilder shapes;
  std::vector<Rect> clips;
  Rect visible = kCanvas;  // the clip in force, for culling
  bool clipEmpty = false;
  // Change detection: the frame being noted, and the one last kept.
  bool recording = false;
  std::vector<unsigned char> noted, kept;
  long framesDrawn = 0;

  // Appends the bytes of plain values (every field is noted, so equal bytes mean an equal frame).
  template <typename... T>
  void Note(const T&... values) {
    (NoteOne(values), ...);
  }
  template <typename T>
  void NoteOne(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    noted.insert(noted.end(), bytes, bytes + sizeof(T));
  }
  void NoteOne(std::string_view utf8) {
    NoteOne(utf8.size());
    noted.insert(noted.end(), utf8.begin(), utf8.end());
  }
  void NoteOne(const TextOptions& o) {
    Note(o.align, o.valign, o.bold, o.wrap, o.outline, o.outlineColor, o.bestFit, o.minSize, o.lineSpacing);
  }

  float Feather() const { return 1.0f / pixelScale; }

  // Whether the window shows bars beside the canvas. Clearing always clears the whole window, so
  // without bars one clear in the canvas colour does the work of a black clear and a full-canvas
  // fill (a whole screen of pixels less for a software rasteriser).
  bool HasLetterbox() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return true;
    const float scale = std::min(static_cast<float>(w) / kWidth, static_cast<float>(h) / kHeight);
    return static_cast<float>(w) - kWidth * scale >= 1 || static_cast<float>(h) - kHeight * scale >= 1;
  }
  bool CanDraw() const { return renderer && !clipEmpty; }

  void UpdatePixelScale() {
    if (!window) {
      pixelScale = 1;
      return;
    }
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    pixelScale = std::max(0.05f, std::min(sx, sy));
  }

  void ApplyClip() {
    clipEmpty = false;
    if (clips.empty()) {
      visible = kCanvas;
      SDL_RenderSetClipRect(renderer, nullptr);
      return;
    }
    visible = clips.back();
    int x0 = static_cast<int>(std::lround(visible.x)), y0 = static_cast<int>(std::lround(visible.y));
    int x1 = static_cast<int>(std::lround(visible.x + visible.w));
    int y1 = static_cast<int>(std::lround(visible.y + visible.h));
    if (x1 <= x0 || y1 <= y0) {
      // SDL reads an empty clip as "no clip"; nothing may be drawn instead.
      clipEmpty = true;
      return;
    }
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer, &r);
  }

  bool StartCommon() {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (TTF_Init() != 0) {
      Log::Error("Renderer: cannot start SDL_ttf: {}", TTF_GetError());
    } else {
      ttfStarted = true;
    }
    textures = std::make_unique<TextureCache>(renderer);
    text = std::make_unique<TextRenderer>(renderer);
    UpdatePixelScale();
    clips.clear();
    ApplyClip();
    return true;
  }
};

Renderer::Renderer() : impl(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
  Close();
}

void Renderer::Close() {
  Impl& d = *impl;
  // Cached textures go before the renderer that owns them.
  d.text.reset();
  d.textures.reset();
  if (d.renderer) SDL_DestroyRenderer(d.renderer);
  if (d.window) SDL_DestroyWindow(d.window);
  if (d.surface) SDL_FreeSurface(d.surface);
  d.renderer = nullptr;
  d.window = nullptr;
  d.surface = nullptr;
  if (d.ttfStarted) TTF_Quit();
  d.ttfStarted = false;
  if (d.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  d.videoStarted = false;
  d.clips.clear();
  d.clipEmpty = false;
  d.pixelScale = 1;
  d.recording = false;
  d.noted.clear();
  d.kept.clear();
  d.framesDrawn = 0;
}

bool Renderer::OpenWindow(const std::string& title, int width, int height) {
  Close();
  Impl& d = *impl;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");  // the game paces its own frames
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("Renderer: cannot start video: {}", SDL_GetError());
    return false;
  }
  d.videoStarted = true;

  // A phone-shaped window taller than the desktop would hide its bottom row of buttons.
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    float fit = std::min({1.0f, usable.w * 0.95f / static_cast<float>(width), usable.h * 0.92f / static_cast<float>(height)});
    width = std::max(1, static_cast<int>(static_cast<float>(width) * fit));
    height = std::max(1, static_cast<int>(static_cast<float>(height) * fit));
  }
  d.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!d.window) {
    Log::Error("Renderer: cannot open a window: {}", SDL_GetError());
    Close();
    return false;
  }
  d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED);
  if (!d.renderer) {
    Log::Warning("Renderer: no accelerated renderer ({}); drawing in software", SDL_GetError());
    d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!d.renderer) {
    Log::Error("Renderer: cannot create a renderer: {}", SDL_GetError());
    Close();
    return false;
  }
  SDL_RenderSetLogicalSize(d.renderer, kWidth, kHeight);
  return d.StartCommon();
}

bool Renderer::OpenOffscreen() {
  Close();
  Impl& d = *impl;
  d.surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!d.surface) {
    Log::Error("Renderer: cannot create the off-screen canvas: {}", SDL_GetError());
    return false;
  }
  d.renderer = SDL_CreateSoftwareRenderer(d.surface);
  if (!d.renderer) {
    Log::Error("Renderer: cannot create the software renderer: {}", SDL_GetError());
    Close();
    return false;
  }
  return d.StartCommon();
}

bool Renderer::IsOpen() const {
  return impl->renderer != nullptr;
}

bool Renderer::IsOffscreen() const {
  return impl->surface != nullptr;
}

void Renderer::BeginFrame(Color clear) {
  Impl& d = *impl;
  if (!d.renderer) return;
  d.UpdatePixelScale();
  if (d.recording) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(d.renderer, &w, &h);
    d.Note('B', clear, d.pixelScale, w, h);
    d.clips.clear();
    return;
  }
  ++d.framesDrawn;
  d.clips.clear();
  d.ApplyClip();
  if (d.window && d.HasLetterbox()) {
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    SDL_RenderClear(d.renderer);
    // The canvas colour replaces what is there rather than blending with the black.
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(d.renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_FRect canvas{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
    SDL_RenderFillRectF(d.renderer, &canvas);
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
  } else {
    SDL_SetRenderDrawColor(d.renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(d.renderer);
  }
}

void Renderer::Present() {
  Impl& d = *impl;
  if (!d.renderer) return;
  if (d.window) SDL_RenderPresent(d.renderer);
  else SDL_RenderFlush(d.renderer);
}

bool Renderer::SavePNG(const std::string& path) {
  Impl& d = *impl;
  if (!d.renderer) {
    Log::Warning("Renderer: cannot save {}: nothing is open", path);
    return false;
  }
  SDL_RenderFlush(d.renderer);
  if (d.surface) {
    if (IMG_SavePNG(d.surface, path.c_str()) != 0) {
      Log::Warning("Renderer: cannot save {}: {}", path, IMG_GetError());
      return false;
    }
    return true;
  }

  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(d.renderer, &outW, &outH);
  SDL_Surface* full = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_RGB888);
  if (!full) {
    Log::Warning("Renderer: cannot save {}: {}", path, SDL_GetError());
    return false;
  }
  // Without the logical size, reading covers the whole output in pixels, bars included.
  SDL_RenderSetLogicalSize(d.renderer, 0, 0);
  bool ok = SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGB888, full->pixels, full->pitch) == 0;
  SDL_RenderSetLogicalSize(d.renderer, kWidth, kHeight);
  d.ApplyClip();
  if (!ok) {
    Log::Warning("Renderer: cannot read the window for {}: {}", path, SDL_GetError());
    SDL_FreeSurface(full);
    return false;
  }
  // Crop the bars away: the same letterbox SDL computes for the logical size.
  float scale = std::min(static_cast<float>(outW) / kWidth, static_cast<float>(outH) / kHeight);
  int w = std::clamp(static_cast<int>(kWidth * scale), 1, outW);
  int h = std::clamp(static_cast<int>(kHeight * scale), 1, outH);
  SDL_Rect crop{(outW - w) / 2, (outH - h) / 2, w, h};
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  ok = canvas && SDL_SetSurfaceBlendMode(full, SDL_BLENDMODE_NONE) == 0 && SDL_BlitSurface(full, &crop, canvas, nullptr) == 0;
  if (ok && IMG_SavePNG(canvas, path.c_str()) != 0) ok = false;
  if (!ok) Log::Warning("Renderer: cannot save {}: {}", path, IMG_GetError());
  SDL_FreeSurface(canvas);
  SDL_FreeSurface(full);
  return ok;
}

void Renderer::BeginRecording() {
  impl->noted.clear();
  impl->recording = true;
}

bool Renderer::EndRecording() {
  Impl& d = *impl;
  d.recording = false;
  const bool changed = d.noted != d.kept;
  if (changed) d.kept.swap(d.noted);
  return changed;
}

long Renderer::FramesDrawn() const {
  return impl->framesDrawn;
}

Vector2 Renderer::WindowToLogical(int x, int y) const {
  const Impl& d = *impl;
  if (!d.window || !d.renderer) return {static_cast<float>(x), static_cast<float>(y)};
  float lx = 0, ly = 0;
  SDL_RenderWindowToLogical(d.renderer, x, y, &lx, &ly);
  return {lx, ly};
}

Vector2 Renderer::NormalizedToLogical(float x, float y) const {
  const Impl& d = *impl;
  if (!d.window) return {x * kWidth, y * kHeight};
  int w = 0, h = 0;
  SDL_GetWindowSize(d.window, &w, &h);
  return WindowToLogical(static_cast<int>(std::lround(x * static_cast<float>(w))),
                         static_cast<int>(std::lround(y * static_cast<float>(h))));
}

Vector2 Renderer::LogicalToWindow(Vector2 logical) const {
  const Impl& d = *impl;
  if (!d.window || !d.renderer) return logical;
  int x = 0, y = 0;
  SDL_RenderLogicalToWindow(d.renderer, logical.x, logical.y, &x, &y);
  return {static_cast<float>(x), static_cast<float>(y)};
}

uint32_t Renderer::WindowId() const {
  return impl->window ? SDL_GetWindowID(impl->window) : 0;
}

float Renderer::PixelScale() const {
  return impl->pixelScale;
}

void Renderer::DrawTexture(const Texture& texture, const Rect& dst, float angleDegrees, Vector2 pivot01, Color tint,
                           bool flipX, bool flipY) {
  DrawTextureImpl(texture, nullptr, dst, angleDegrees, pivot01, tint, flipX, flipY);
}

void Renderer::DrawTexture(const Texture& texture, const Rect& src, const Rect& dst, float angleDegrees,
                           Vector2 pivot01, Color tint, bool flipX, bool flipY) {
  DrawTextureImpl(texture, &src, dst, angleDegrees, pivot01, tint, flipX, flipY);
}

void Renderer::DrawTextureImpl(const Texture& texture, const Rect* src, const Rect& dst, float angleDegrees,
                               Vector2 pivot01, Color tint, bool flipX, bool flipY) {
  Impl& d = *impl;
  if (d.recording) {
    d.Note('T', &texture, texture.handle, src != nullptr, src ? *src : Rect{}, dst, angleDegrees, pivot01, tint, flipX,
           flipY);
    return;
  }
  if (!d.CanDraw() || !texture.handle || tint.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
  // A turned rectangle stays within w + h of its corners, whatever the pivot.
  float reach = angleDegrees == 0 ? 0 : dst.w + dst.h;
  if (!Touches(d.visible, dst.x - reach, dst.y - reach, dst.x + dst.w + reach, dst.y + dst.h + reach)) return;

  SDL_SetTextureColorMod(texture.handle, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(texture.handle, ToByte(tint.a));
  // Each draw records its own blend mode, so one texture may be copied opaque and faded in a frame.
  SDL_SetTextureBlendMode(texture.handle,
                          texture.opaque && ToByte(tint.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_Rect srcRect;
  if (src) {
    srcRect = SDL_Rect{static_cast<int>(std::lround(src->x)), static_cast<int>(std::lround(src->y)),
                       static_cast<int>(std::lround(src->w)), static_cast<int>(std::lround(src->h))};
  }
  SDL_FRect dstRect{dst.x, dst.y, dst.w, dst.h};
  if (angleDegrees == 0 && !flipX && !flipY) {
    SDL_RenderCopyF(d.renderer, texture.handle, src ? &srcRect : nullptr, &dstRect);
    return;
  }
  SDL_FPoint center{pivot01.x * dst.w, pivot01.y * dst.h};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(d.renderer, texture.handle, src ? &srcRect : nullptr, &dstRect, angleDegrees, &center,
                    static_cast<SDL_RendererFlip>(flip));
}

void Renderer::FillRect(const Rect& rect, Color color) {
  if (impl->recording) {
    impl->Note('F', rect, color);
    return;
  }
  Impl& d = *impl;
  if (!d.CanDraw() || color.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
  SDL_SetRenderDrawColor(d.renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(d.renderer, &r);
}

void Renderer::DrawRect(const Rect& rect, Color color, float thickness) {
  if (impl->recording) {
    impl->Note('R', rect, color, thickness);
    return;
  }
  Impl& d = *impl;
  if (!d.CanDraw() || color.a <= 0 || rect.w <= 0 || rect.h <= 0 || thickness <= 0) return;
  float t = std::min(thickness, std::min(rect.w, rect.h) * 0.5f);
  // Four bands inside the rect that never overlap, so a translucent frame has even corners.
  SDL_FRect sides[4] = {{rect.x, rect.y, rect.w, t},
                        {rect.x, rect.y + rect.h - t, rect.w, t},
                        {rect.x, rect.y + t, t, rect.h - 2 * t},
                        {rect.x + rect.w - t, rect.y + t, t, rect.h - 2 * t}};
  SDL_SetRenderDrawColor(d.renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_RenderFillRectsF(d.renderer, sides, rect.h - 2 * t > 0 ? 4 : 2);
}

void Renderer::FillRoundedRect(const Rect& rect, float radius, Color color) {
  if (impl->recording) {
    impl->Note('O', rect, radius, color);
    return;
  }
  Impl& d = *impl;
  if (!d.CanDraw() || !Touches(d.visible, rect.x, rect.y, rect.x + rect.w, rect.y + rect.h)) return;
  if (radius < 0.5f) {
    FillRect(rect, color);
    return;
  }
  d.shapes.Clear();
  d.shapes.AddRoundedRect(rect, radius, color, d.Feather());
  SubmitShapes();
}

void Renderer::FillCircle(Vector2 center, float radius, Color color) {
  if (impl->recording) {
    impl->Note('C', center, radius, color);
    return;
  }
  Impl& d = *impl;
  if (!d.CanDraw() || !Touches(d.visible, center.x - radius, center.y - radius, center.x + radius, center.y + radius)) {
    return;
  }
  d.shapes.Clear();
  d.shapes.AddCircle(center, radius, color, d.Feather());
  SubmitShapes();
}

void Renderer::DrawRing(Vector2 center, float radius, float thickness, Color color) {
  if (impl->recording) {
    impl->Note('G', center, radius, thickness, color);
    return;
  }
  Impl& d = *impl;
  float reach = radius + thickness;
  if (!d.CanDraw() || !Touches(d.visible, center.x - reach, center.y - reach, center.x + reach, center.y + reach)) {
    return;
  }
  d.shapes.Clear();
  d.shapes.AddRing(center, radius, thickness, color, d.Feather());
  SubmitShapes();
}

void Renderer::DrawLine(Vector2 a, Vector2 b, Color color, float thickness) {
  if (impl->recording) {
    impl->Note('L', a, b, color, thickness);
    return;
  }
  Impl& d = *impl;
  float reach = thickness;
  if (!d.CanDraw() || !Touches(d.visible, std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach,
                               std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach)) {
    return;
  }
  d.shapes.Clear();
  d.shapes.AddLine(a, b, thickness, color, d.Feather());
  SubmitShapes();
}

void Renderer::SubmitShapes() {
  Impl& d = *impl;
  const auto& vertices = d.shapes.vertices();
  const auto& indices = d.shapes.indices();
  if (indices.empty()) return;
  SDL_RenderGeometry(d.renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void Renderer::PushClip(const Rect& rect) {
  Impl& d = *impl;
  d.clips.push_back(Intersect(d.clips.empty() ? kCanvas : d.clips.back(), rect));
  if (d.recording) {
    // The clip in whole px, as it is applied: a bar that grows by a fraction of a pixel clips the
    // same pixels until it crosses the next one.
    const Rect& c = d.clips.back();
    d.Note('P', std::lround(c.x), std::lround(c.y), std::lround(c.x + c.w), std::lround(c.y + c.h));
    return;
  }
  if (d.renderer) d.ApplyClip();
}

void Renderer::PopClip() {
  Impl& d = *impl;
  if (d.clips.empty()) return;
  d.clips.pop_back();
  if (d.recording) {
    d.Note('p');
    return;
  }
  if (d.renderer) d.ApplyClip();
}

const Texture* Renderer::LoadTexture(const std::string& resourcePath, int sizeHintPx) {
  Impl& d = *impl;
  if (!d.textures) return nullptr;
  int pixels = sizeHintPx > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(sizeHintPx) * d.pixelScale))) : 0;
  return d.textures->Load(resourcePath, pixels);
}

Vector2 Renderer::MeasureText(std::string_view utf8, int sizePx, bool bold, float wrapWidth) {
  Impl& d = *impl;
  if (!d.text) return {};
  return d.text->Measure(utf8, sizePx, bold, wrapWidth, 1.0f, d.pixelScale);
}

int Renderer::FitTextSize(std::string_view utf8, const Rect& box, int sizePx, const TextOptions& options) {
  Impl& d = *impl;
  if (!d.text) return sizePx;
  return d.text->FitSize(utf8, {box.w, box.h}, sizePx, options, d.pixelScale);
}

void Renderer::DrawText(std::string_view utf8, const Rect& box, int sizePx, Color color, TextAlign align,
                        TextVAlign valign, bool bold, bool wrap, float outline) {
  TextOptions options;
  options.align = align;
  options.valign = valign;
  options.bold = bold;
  options.wrap = wrap;
  options.outline = outline;
  DrawText(utf8, box, sizePx, color, options);
}

void Renderer::DrawText(std::string_view utf8, const Rect& box, int sizePx, Color color, const TextOptions& options) {
  if (impl->recording) {
    impl->Note('X', utf8, box, sizePx, color, options);
    return;
  }
  Impl& d = *impl;
  if (!d.CanDraw() || !d.text) return;
  d.text->Draw(utf8, box, sizePx, color, options, d.pixelScale);
}

size_t Renderer::CachedTextLayouts() const {
  return impl->text ? impl->text->CachedLayouts() : 0;
}

size_t Renderer::CachedTextRuns() const {
  return impl->text ? impl->text->CachedRuns() : 0;
}

}  // namespace engine

#include "engine/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <unordered_map>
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

// The few OpenGL names the kept start uses (the blit beside SDL's own drawing).
constexpr unsigned kGlReadFramebuffer = 0x8CA8, kGlDrawFramebuffer = 0x8CA9;
constexpr unsigned kGlReadFramebufferBinding = 0x8CAA, kGlDrawFramebufferBinding = 0x8CA6;
constexpr unsigned kGlScissorTest = 0x0C11, kGlColorBufferBit = 0x4000, kGlNearest = 0x2600;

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
  // The clip is handed to SDL only when a draw needs it: a clip change splits the driver's batch,
  // and most clipped interface objects lie wholly inside their mask. wanted is the pushed clip in
  // whole logical px (none: the whole output); applied is what SDL has.
  struct ClipState {
    bool none = true;
    SDL_Rect rect{0, 0, 0, 0};
    bool operator==(const ClipState& o) const {
      return none == o.none && (none || (rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h));
    }
  } wanted, applied;
  // On the GPU renderers, pictures are queued as textured triangles and handed over in one call per
  // run of draws sharing a texture and blend mode (turned and mirrored ones too, which SDL would
  // otherwise draw one by one). The software renderer keeps SDL's own copies: its triangle path
  // samples differently, and headless screenshots must not change.
  bool batching = false;
  SDL_Texture* batchTexture = nullptr;
  SDL_BlendMode batchBlend = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> batchVertices;
  std::vector<int> batchIndices;
  std::vector<int> solidIndices, softIndices;  // a shape's triangles, split by whether they blend
  // Small pictures are copied, on first use, into one shared texture, so a crowd of different
  // sprites sorted by height is still one run (a texture change ends a run). Each keeps a border of
  // its own edge texels there, so filtering at its edges reads what it read in its own texture.
  // Keyed by handle: the cache keeps every texture until the renderer closes.
  static constexpr int kAtlasSize = 1024, kAtlasLargest = 128;
  SDL_Texture* atlas = nullptr;
  bool atlasFailed = false;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  std::unordered_map<SDL_Texture*, SDL_Point> atlasPlaces;  // x < 0: drawn from its own texture
  // Change detection: the frame being noted, and the one last kept; each drawing call is one entry,
  // ending at its offset in the bytes (with the picture area drawn up to it, in logical px).
  bool recording = false;
  std::vector<unsigned char> noted, kept;
  std::vector<size_t> notedEnds;
  std::vector<double> notedArea;
  double runningArea = 0;

  // The kept start. A frame's first calls are often the same frame after frame (the clear, the map
  // under the crowd): what they leave in the window is copied into a texture the size of the output
  // once, and later frames that begin with the same calls copy it back instead of drawing them. The
  // copies are framebuffer blits of whole pixels, which a software rasteriser does as a plain
  // memory copy, with no texture filtering: the same pixels for a fraction of the work. OpenGL
  // windows only (the blit is an OpenGL call of its own beside SDL's).
  struct GlCalls {
    void (*bindFramebuffer)(unsigned, unsigned) = nullptr;
    void (*blitFramebuffer)(int, int, int, int, int, int, int, int, unsigned, unsigned) = nullptr;
    void (*getIntegerv)(unsigned, int*) = nullptr;
    unsigned char (*isEnabled)(unsigned) = nullptr;
    void (*enable)(unsigned) = nullptr;
    void (*disable)(unsigned) = nullptr;
    bool Ready() const { return bindFramebuffer && blitFramebuffer && getIntegerv && isEnabled && enable && disable; }
  } gl;
  enum class StartMode { None, Use, Capture };
  struct KeptStart {
    bool enabled = true;
    SDL_Texture* texture = nullptr;
    int framebuffer = 0, w = 0, h = 0;
    bool valid = false;
    size_t entries = 0;                // calls it holds
    std::vector<unsigned char> bytes;  // their notes
    // Calls each of the last frames drawn had in common with the frame before: the start is what
    // stayed the same through all of them, so one sprite that stood still for a frame is not kept.
    static constexpr size_t kHistory = 16;
    size_t history[kHistory] = {};
    size_t frames = 0;
    // The plan EndRecording made for the frame drawn next, and where that frame is.
    StartMode planned = StartMode::None, mode = StartMode::None;
    size_t plannedEntries = 0, modeEntries = 0, entry = 0;
    std::vector<unsigned char> pendingBytes;
  } start;
  long framesDrawn = 0;
  Renderer::DrawCounts counts;
  // Names what LoadTexture returns for a path and hint: a new value, unique across renderers,
  // whenever that may change (textures loaded again, another pixel density), so memos of the old
  // answers are not trusted.
  uint64_t textureEpoch = NewEpoch();
  static uint64_t NewEpoch() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
  }

  // Appends the bytes of plain values (every field is noted, so equal bytes mean an equal frame).
  template <typename... T>
  void Note(const T&... values) {
    (NoteOne(values), ...);
    notedEnds.push_back(noted.size());
    notedArea.push_back(runningArea);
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

  // Notes a draw of area logical px^2 for Counts().
  void CountPixels(double area, bool blended) {
    (blended ? counts.blendedPixels : counts.opaquePixels) += area * static_cast<double>(pixelScale) * pixelScale;
  }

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
    float sx = 1, sy = 1;
    if (window) SDL_RenderGetScale(renderer, &sx, &sy);
    const float scale = window ? std::max(0.05f, std::min(sx, sy)) : 1.0f;
    if (scale != pixelScale) textureEpoch = NewEpoch();
    pixelScale = scale;
  }

  // Notes the clip on top of the stack as the one draws need; SDL gets it at the next draw.
  void ApplyClip() {
    clipEmpty = false;
    wanted = ClipState{};
    if (clips.empty()) {
      visible = kCanvas;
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
    wanted.none = false;
    wanted.rect = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  }

  // Hands SDL the clip it has now, whatever was noted (frame start, after reading pixels).
  void ForceClip() {
    Flush();
    if (!(applied == wanted)) ++counts.clipChanges;
    applied = wanted;
    SDL_RenderSetClipRect(renderer, wanted.none ? nullptr : &wanted.rect);
  }

  // Whether [x0, x1] x [y0, y1] lies inside the clip with room for SDL's rounding to output pixels.
  bool Inside(const ClipState& clip, float x0, float y0, float x1, float y1) const {
    if (clip.none) return true;
    const float margin = 2.0f / pixelScale;
    return x0 >= static_cast<float>(clip.rect.x) + margin && y0 >= static_cast<float>(clip.rect.y) + margin &&
           x1 <= static_cast<float>(clip.rect.x + clip.rect.w) - margin &&
           y1 <= static_cast<float>(clip.rect.y + clip.rect.h) - margin;
  }

  // Before a draw covering [x0, x1] x [y0, y1] (all of the output when not known): gives SDL the
  // wanted clip unless the clip it has clips that draw the same way, that is when the draw lies
  // inside both.
  void PrepareClip(bool known, float x0, float y0, float x1, float y1) {
    if (applied == wanted) return;
    if (known && Inside(wanted, x0, y0, x1, y1) && Inside(applied, x0, y0, x1, y1)) return;
    ForceClip();
  }

  // Where the picture's texel (0, 0) sits in the atlas, copying it in on first use; nullptr when it
  // is drawn from its own texture.
  const SDL_Point* AtlasPlace(const Texture& texture) {
    auto found = atlasPlaces.find(texture.handle);
    if (found != atlasPlaces.end()) return found->second.x >= 0 ? &found->second : nullptr;
    SDL_Point place{-1, -1};
    const int w = texture.width, h = texture.height;
    if (!atlasFailed && w <= kAtlasLargest && h <= kAtlasLargest && Reserve(w + 2, h + 2, place)) {
      place.x += 1, place.y += 1;
      if (!CopyIntoAtlas(texture, place)) place = {-1, -1};
    }
    SDL_Point& placed = atlasPlaces.emplace(texture.handle, place).first->second;
    return placed.x >= 0 ? &placed : nullptr;
  }

  // Shelf packing: rows of pictures left to right, a new row when one is full.
  bool Reserve(int w, int h, SDL_Point& at) {
    if (shelfX + w > kAtlasSize) {
      shelfY += shelfHeight;
      shelfX = shelfHeight = 0;
    }
    if (shelfY + h > kAtlasSize || w > kAtlasSize) return false;
    at = {shelfX, shelfY};
    shelfX += w;
    shelfHeight = std::max(shelfHeight, h);
    return true;
  }

  bool CopyIntoAtlas(const Texture& texture, SDL_Point at) {
    Flush();
    if (!atlas) {
      if (SDL_RenderTargetSupported(renderer)) {
        atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kAtlasSize, kAtlasSize);
      }
      if (!atlas || SDL_SetRenderTarget(renderer, atlas) != 0) {
        Log::Info("Renderer: no shared sprite texture ({}); sprites are drawn from their own", SDL_GetError());
        if (atlas) SDL_DestroyTexture(atlas);
        atlas = nullptr;
        atlasFailed = true;
        return false;
      }
      SDL_SetTextureScaleMode(atlas, SDL_ScaleModeLinear);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
      SDL_RenderClear(renderer);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    } else if (SDL_SetRenderTarget(renderer, atlas) != 0) {
      return false;
    }
    // Texel for texel (the target has no logical scaling): the picture, then its edge rows,
    // columns and corners once more around it.
    SDL_SetTextureBlendMode(texture.handle, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture.handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture.handle, 255);
    const int w = texture.width, h = texture.height, x = at.x, y = at.y;
    const SDL_Rect copies[9][2] = {
        {{0, 0, w, h}, {x, y, w, h}},
        {{0, 0, w, 1}, {x, y - 1, w, 1}},
        {{0, h - 1, w, 1}, {x, y + h, w, 1}},
        {{0, 0, 1, h}, {x - 1, y, 1, h}},
        {{w - 1, 0, 1, h}, {x + w, y, 1, h}},
        {{0, 0, 1, 1}, {x - 1, y - 1, 1, 1}},
        {{w - 1, 0, 1, 1}, {x + w, y - 1, 1, 1}},
        {{0, h - 1, 1, 1}, {x - 1, y + h, 1, 1}},
        {{w - 1, h - 1, 1, 1}, {x + w, y + h, 1, 1}},
    };
    bool ok = true;
    for (const auto& [from, to] : copies) ok = SDL_RenderCopy(renderer, texture.handle, &from, &to) == 0 && ok;
    SDL_SetTextureBlendMode(texture.handle, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer, nullptr);
    ForceClip();
    return ok;
  }

  // Counts a drawing call of the frame being drawn; false while it is one the kept start stands in
  // for. The first call after the start copies it (in or out).
  bool Enter() {
    if (start.mode == StartMode::None) return true;
    ++start.entry;
    if (start.entry <= start.modeEntries) return start.mode != StartMode::Use;
    FinishStart();
    return true;
  }

  // The kept start goes into the window (Use) or is taken from it (Capture); at the latest when
  // the frame is presented or read.
  void FinishStart() {
    const StartMode mode = start.mode;
    start.mode = StartMode::None;
    if (mode == StartMode::Use) {
      if (BlitStart(true)) {
        ++counts.keptStarts;
      } else {
        start.valid = false;  // the next frame draws whole and copies afresh
      }
    } else if (mode == StartMode::Capture) {
      start.valid = BlitStart(false);
      if (start.valid) {
        if (counts.startCaptures == 0) Log::Info("Renderer: keeping the frame's unchanged start ({} calls)", start.modeEntries);
        ++counts.startCaptures;
        start.entries = start.modeEntries;
        start.bytes.swap(start.pendingBytes);
      }
    }
  }

  bool EnsureStartTexture(int w, int h) {
    if (start.texture && start.w == w && start.h == h) return true;
    if (start.texture) SDL_DestroyTexture(start.texture);
    start.texture = nullptr;
    start.valid = false;
    start.framebuffer = 0;
    start.w = start.h = 0;
    if (!SDL_RenderTargetSupported(renderer)) return false;
    start.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!start.texture || SDL_SetRenderTarget(renderer, start.texture) != 0) {
      Log::Info("Renderer: no kept frame start ({}); every frame is drawn whole", SDL_GetError());
      if (start.texture) SDL_DestroyTexture(start.texture);
      start.texture = nullptr;
      start.enabled = false;
      return false;
    }
    gl.getIntegerv(kGlDrawFramebufferBinding, &start.framebuffer);
    SDL_SetRenderTarget(renderer, nullptr);
    ForceClip();
    if (start.framebuffer == 0) {
      SDL_DestroyTexture(start.texture);
      start.texture = nullptr;
      start.enabled = false;
      return false;
    }
    start.w = w, start.h = h;
    return true;
  }

  // Copies the whole output between the window and the kept start, pixel for pixel.
  bool BlitStart(bool intoWindow) {
    Flush();
    SDL_RenderFlush(renderer);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (intoWindow ? (!start.texture || start.w != w || start.h != h) : !EnsureStartTexture(w, h)) return false;
    int read = 0, draw = 0;
    gl.getIntegerv(kGlReadFramebufferBinding, &read);
    gl.getIntegerv(kGlDrawFramebufferBinding, &draw);
    const bool scissor = gl.isEnabled(kGlScissorTest) != 0;
    if (scissor) gl.disable(kGlScissorTest);
    gl.bindFramebuffer(kGlReadFramebuffer, static_cast<unsigned>(intoWindow ? start.framebuffer : draw));
    gl.bindFramebuffer(kGlDrawFramebuffer, static_cast<unsigned>(intoWindow ? draw : start.framebuffer));
    gl.blitFramebuffer(0, 0, w, h, 0, 0, w, h, kGlColorBufferBit, kGlNearest);
    gl.bindFramebuffer(kGlReadFramebuffer, static_cast<unsigned>(read));
    gl.bindFramebuffer(kGlDrawFramebuffer, static_cast<unsigned>(draw));
    if (scissor) gl.enable(kGlScissorTest);
    return true;
  }

  // After a frame was noted: how the next frame drawn treats its start. common: the calls it has in
  // common with the frame drawn before.
  void PlanStart(size_t common) {
    start.history[start.frames++ % KeptStart::kHistory] = common;
    start.planned = StartMode::None;
    if (!start.enabled || !gl.Ready() || !window || !batching) return;
    const auto heldBy = [&](size_t entries, size_t bytes) {
      return entries > 0 && entries <= notedEnds.size() && notedEnds[entries - 1] == bytes &&
             std::equal(noted.begin(), noted.begin() + static_cast<std::ptrdiff_t>(bytes), start.bytes.begin());
    };
    // Only a copy of the output's present size may stand in for the calls: a use that could not
    // blit would leave their part of the window undrawn.
    int outW = 0, outH = 0;
    const bool sameSize = SDL_GetRendererOutputSize(renderer, &outW, &outH) == 0 && outW == start.w && outH == start.h;
    if (start.valid && sameSize && heldBy(start.entries, start.bytes.size())) {
      start.planned = StartMode::Use;
      start.plannedEntries = start.entries;
      return;
    }
    start.valid = false;
    if (start.frames < KeptStart::kHistory) return;
    const size_t steady = *std::min_element(std::begin(start.history), std::end(start.history));
    // Worth a copy in and a copy out only when the start draws a good part of a screen of pictures.
    if (steady < 2 || steady > notedEnds.size() || notedArea[steady - 1] < kCanvas.w * kCanvas.h / 4) return;
    start.planned = StartMode::Capture;
    start.plannedEntries = steady;
    start.pendingBytes.assign(noted.begin(), noted.begin() + static_cast<std::ptrdiff_t>(notedEnds[steady - 1]));
  }

  // Hands the queued pictures to SDL.
  void Flush() {
    if (batchIndices.empty()) return;
    SDL_SetTextureBlendMode(batchTexture, batchBlend);
    ++counts.drawCalls;
    SDL_RenderGeometry(renderer, batchTexture, batchVertices.data(), static_cast<int>(batchVertices.size()),
                       batchIndices.data(), static_cast<int>(batchIndices.size()));
    batchVertices.clear();
    batchIndices.clear();
  }

  bool StartCommon() {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    batching = !surface && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
               std::strcmp(info.name, "software") != 0;
    gl = GlCalls{};
    if (window && batching && std::strcmp(info.name, "opengl") == 0 && SDL_GL_GetCurrentContext()) {
      const auto load = [](auto& into, const char* name) {
        into = reinterpret_cast<std::remove_reference_t<decltype(into)>>(SDL_GL_GetProcAddress(name));
      };
      load(gl.bindFramebuffer, "glBindFramebuffer");
      load(gl.blitFramebuffer, "glBlitFramebuffer");
      load(gl.getIntegerv, "glGetIntegerv");
      load(gl.isEnabled, "glIsEnabled");
      load(gl.enable, "glEnable");
      load(gl.disable, "glDisable");
    }
    batchVertices.clear();
    batchIndices.clear();
    if (TTF_Init() != 0) {
      Log::Error("Renderer: cannot start SDL_ttf: {}", TTF_GetError());
    } else {
      ttfStarted = true;
    }
    textures = std::make_unique<TextureCache>(renderer);
    textureEpoch = NewEpoch();
    text = std::make_unique<TextRenderer>(renderer);
    UpdatePixelScale();
    clips.clear();
    ApplyClip();
    ForceClip();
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
  if (d.atlas) SDL_DestroyTexture(d.atlas);
  d.atlas = nullptr;
  if (d.start.texture) SDL_DestroyTexture(d.start.texture);
  {
    const bool keep = d.start.enabled;
    d.start = Impl::KeptStart{};
    d.start.enabled = keep;
  }
  d.gl = Impl::GlCalls{};
  d.text.reset();
  d.textures.reset();
  d.textureEpoch = Impl::NewEpoch();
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
  d.wanted = d.applied = Impl::ClipState{};
  d.batching = false;
  d.batchVertices.clear();
  d.batchIndices.clear();
  d.atlasPlaces.clear();
  d.atlasFailed = false;
  d.shelfX = d.shelfY = d.shelfHeight = 0;
  d.pixelScale = 1;
  d.recording = false;
  d.noted.clear();
  d.kept.clear();
  d.notedEnds.clear();
  d.notedArea.clear();
  d.framesDrawn = 0;
  d.counts = {};
}

bool Renderer::OpenWindow(const std::string& title, int width, int height) {
  Close();
  Impl& d = *impl;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");  // the game paces its own frames
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  // The window is most of a start's time: its steps go in the start-up breakdown of the debug log.
  Uint64 stepStarted = SDL_GetPerformanceCounter();
  auto step = [&stepStarted](const char* what) {
    const Uint64 now = SDL_GetPerformanceCounter();
    Log::Info("startup: - {} {:.1f} ms", what,
              static_cast<double>(now - stepStarted) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency()));
    stepStarted = now;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("Renderer: cannot start video: {}", SDL_GetError());
    return false;
  }
  d.videoStarted = true;
  step("video started (SDL and the X connection)");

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
  step("window created");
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
  step("renderer created (GL context and driver)");
  SDL_RenderSetLogicalSize(d.renderer, kWidth, kHeight);
  const bool started = d.StartCommon();
  step("fonts and atlas");
  return started;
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
  d.batchVertices.clear();
  d.batchIndices.clear();
  d.clips.clear();
  d.ApplyClip();
  d.ForceClip();
  // The plan is for the frame drawn right after it was noted; any other frame draws whole.
  d.start.mode = d.start.planned;
  d.start.modeEntries = d.start.plannedEntries;
  d.start.planned = Impl::StartMode::None;
  d.start.entry = 0;
  if (!d.Enter()) return;  // the kept start covers the whole output, bars and all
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
  d.FinishStart();
  d.Flush();
  if (d.window) SDL_RenderPresent(d.renderer);
  else SDL_RenderFlush(d.renderer);
}

bool Renderer::SavePNG(const std::string& path) {
  Impl& d = *impl;
  if (!d.renderer) {
    Log::Warning("Renderer: cannot save {}: nothing is open", path);
    return false;
  }
  d.FinishStart();
  d.Flush();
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
  d.ForceClip();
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
  Impl& d = *impl;
  d.noted.clear();
  d.notedEnds.clear();
  d.notedArea.clear();
  d.runningArea = 0;
  d.start.planned = Impl::StartMode::None;
  d.recording = true;
}

bool Renderer::EndRecording() {
  Impl& d = *impl;
  d.recording = false;
  const bool changed = d.noted != d.kept;
  if (!changed) return false;
  // The calls this frame shares with the last one drawn: equal bytes up to the first difference.
  const size_t same = static_cast<size_t>(
      std::mismatch(d.noted.begin(), d.noted.begin() + static_cast<std::ptrdiff_t>(std::min(d.noted.size(), d.kept.size())),
                    d.kept.begin())
          .first -
      d.noted.begin());
  const size_t common = static_cast<size_t>(std::upper_bound(d.notedEnds.begin(), d.notedEnds.end(), same) - d.notedEnds.begin());
  d.PlanStart(common);
  d.kept.swap(d.noted);
  return true;
}

void Renderer::KeepUnchangedStart(bool keep) {
  Impl& d = *impl;
  d.start.enabled = keep;
  d.start.valid = false;
  d.start.planned = Impl::StartMode::None;
}

long Renderer::FramesDrawn() const {
  return impl->framesDrawn;
}

Renderer::DrawCounts Renderer::Counts() const {
  return impl->counts;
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
    d.runningArea += static_cast<double>(dst.w) * dst.h;
    d.Note('T', &texture, texture.handle, src != nullptr, src ? *src : Rect{}, dst, angleDegrees, pivot01, tint, flipX,
           flipY);
    return;
  }
  if (!d.Enter()) return;
  if (!d.CanDraw() || !texture.handle || tint.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
  // A turned rectangle stays within w + h of its corners, whatever the pivot.
  float reach = angleDegrees == 0 ? 0 : dst.w + dst.h;
  const float bx0 = dst.x - reach, by0 = dst.y - reach, bx1 = dst.x + dst.w + reach, by1 = dst.y + dst.h + reach;
  if (!Touches(d.visible, bx0, by0, bx1, by1)) return;

  const Uint8 alpha = ToByte(tint.a);
  // Each draw records its own blend mode, so one texture may be copied opaque and faded in a frame.
  const SDL_BlendMode blend = texture.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  SDL_Rect srcRect{0, 0, texture.width, texture.height};
  if (src) {
    srcRect = SDL_Rect{static_cast<int>(std::lround(src->x)), static_cast<int>(std::lround(src->y)),
                       static_cast<int>(std::lround(src->w)), static_cast<int>(std::lround(src->h))};
  }
  if (d.batching) {
    if (srcRect.w <= 0 || srcRect.h <= 0 || texture.width <= 0 || texture.height <= 0) return;
    DrawQuad(texture, srcRect, dst, angleDegrees, pivot01, tint, flipX, flipY, blend == SDL_BLENDMODE_BLEND, bx0, by0,
             bx1, by1);
    return;
  }

  d.PrepareClip(true, bx0, by0, bx1, by1);
  ++d.counts.drawCalls;
  SDL_SetTextureColorMod(texture.handle, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(texture.handle, alpha);
  SDL_SetTextureBlendMode(texture.handle, blend);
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

void Renderer::DrawQuad(const Texture& texture, const SDL_Rect& srcRect, const Rect& dst, float angleDegrees,
                        Vector2 pivot01, Color tint, bool flipX, bool flipY, bool blended, float bx0, float by0,
                        float bx1, float by1) {
  Impl& d = *impl;
  const SDL_BlendMode blend = blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  // The part of the source worth drawing: its texels that are not fully transparent, and one more
  // on each side, since linear filtering reaches one texel out. Outside that every sample is clear
  // and blending it leaves the pixel as it was, so the picture is the same with fewer pixels.
  float u0 = static_cast<float>(srcRect.x), v0 = static_cast<float>(srcRect.y);
  float u1 = u0 + static_cast<float>(srcRect.w), v1 = v0 + static_cast<float>(srcRect.h);
  float lx0 = 0, ly0 = 0, lx1 = dst.w, ly1 = dst.h;  // the quad within dst, before any turn
  // A source reaching past the picture is cut to it, with dst in proportion, as SDL's copy does.
  float lo[2] = {0, 0}, hi[2] = {static_cast<float>(texture.width), static_cast<float>(texture.height)};
  if (blended && texture.visible.Known()) {
    const Texture::Block& v = texture.visible;
    if (v.x1 <= v.x0 || v.y1 <= v.y0) return;  // a clear picture draws nothing
    lo[0] = std::max(lo[0], static_cast<float>(v.x0 - 1)), lo[1] = std::max(lo[1], static_cast<float>(v.y0 - 1));
    hi[0] = std::min(hi[0], static_cast<float>(v.x1 + 1)), hi[1] = std::min(hi[1], static_cast<float>(v.y1 + 1));
  }
  if (u0 < lo[0] || v0 < lo[1] || u1 > hi[0] || v1 > hi[1]) {
    float tu0 = std::max(u0, lo[0]), tu1 = std::min(u1, hi[0]);
    float tv0 = std::max(v0, lo[1]), tv1 = std::min(v1, hi[1]);
    if (tu1 <= tu0 || tv1 <= tv0) return;
    const float sw = u1 - u0, sh = v1 - v0;
    // Texel u lands at dst.w * (u - u0) / sw across the quad, mirrored when flipped.
    float ax0 = dst.w * (tu0 - u0) / sw, ax1 = dst.w * (tu1 - u0) / sw;
    float ay0 = dst.h * (tv0 - v0) / sh, ay1 = dst.h * (tv1 - v0) / sh;
    lx0 = flipX ? dst.w - ax1 : ax0;
    lx1 = flipX ? dst.w - ax0 : ax1;
    ly0 = flipY ? dst.h - ay1 : ay0;
    ly1 = flipY ? dst.h - ay0 : ay1;
    u0 = tu0, u1 = tu1, v0 = tv0, v1 = tv1;
  }
  SDL_Texture* handle = texture.handle;
  float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
  if (const SDL_Point* place = d.AtlasPlace(texture)) {
    handle = d.atlas;
    u0 += static_cast<float>(place->x), u1 += static_cast<float>(place->x);
    v0 += static_cast<float>(place->y), v1 += static_cast<float>(place->y);
    tw = th = static_cast<float>(Impl::kAtlasSize);
  }
  float su0 = u0 / tw, su1 = std::min(1.0f, u1 / tw), sv0 = v0 / th, sv1 = std::min(1.0f, v1 / th);
  if (flipX) std::swap(su0, su1);
  if (flipY) std::swap(sv0, sv1);

  d.PrepareClip(true, bx0, by0, bx1, by1);
  if (d.batchTexture != handle || d.batchBlend != blend) {
    d.Flush();
    d.batchTexture = handle;
    d.batchBlend = blend;
  }
  const SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
  // Turned clockwise on screen (y down) around the pivot, the way SDL turns a copy.
  const float cx = dst.x + pivot01.x * dst.w, cy = dst.y + pivot01.y * dst.h;
  const float px = pivot01.x * dst.w, py = pivot01.y * dst.h;
  float c = 1, sn = 0;
  if (angleDegrees != 0) {
    const double radians = static_cast<double>(angleDegrees) * 3.14159265358979323846 / 180.0;
    c = static_cast<float>(std::cos(radians));
    sn = static_cast<float>(std::sin(radians));
  }
  d.CountPixels(static_cast<double>(lx1 - lx0) * (ly1 - ly0), blended);
  const float xs[4] = {lx0 - px, lx1 - px, lx1 - px, lx0 - px};
  const float ys[4] = {ly0 - py, ly0 - py, ly1 - py, ly1 - py};
  const float us[4] = {su0, su1, su1, su0};
  const float vs[4] = {sv0, sv0, sv1, sv1};
  const int first = static_cast<int>(d.batchVertices.size());
  for (int i = 0; i < 4; ++i) {
    SDL_FPoint at = angleDegrees == 0 ? SDL_FPoint{cx + xs[i], cy + ys[i]}
                                      : SDL_FPoint{cx + c * xs[i] - sn * ys[i], cy + sn * xs[i] + c * ys[i]};
    d.batchVertices.push_back(SDL_Vertex{at, color, SDL_FPoint{us[i], vs[i]}});
  }
  for (int k : {0, 1, 2, 0, 2, 3}) d.batchIndices.push_back(first + k);
}

void Renderer::FillRect(const Rect& rect, Color color) {
  if (impl->recording) {
    impl->runningArea += static_cast<double>(rect.w) * rect.h;
    impl->Note('F', rect, color);
    return;
  }
  Impl& d = *impl;
  if (!d.Enter()) return;
  if (!d.CanDraw() || color.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
  d.Flush();
  d.PrepareClip(true, rect.x, rect.y, rect.x + rect.w, rect.y + rect.h);
  ++d.counts.drawCalls;
  const Uint8 alpha = ToByte(color.a);
  SDL_SetRenderDrawColor(d.renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha);
  SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  d.CountPixels(static_cast<double>(rect.w) * rect.h, alpha != 255);
  // An opaque colour replaces what is below it, blended or not; unblended is cheaper to fill.
  if (alpha == 255) SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(d.renderer, &r);
  if (alpha == 255) SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
}

void Renderer::DrawRect(const Rect& rect, Color color, float thickness) {
  if (impl->recording) {
    impl->Note('R', rect, color, thickness);
    return;
  }
  Impl& d = *impl;
  if (!d.Enter()) return;
  if (!d.CanDraw() || color.a <= 0 || rect.w <= 0 || rect.h <= 0 || thickness <= 0) return;
  float t = std::min(thickness, std::min(rect.w, rect.h) * 0.5f);
  // Four bands inside the rect that never overlap, so a translucent frame has even corners.
  SDL_FRect sides[4] = {{rect.x, rect.y, rect.w, t},
                        {rect.x, rect.y + rect.h - t, rect.w, t},
                        {rect.x, rect.y + t, t, rect.h - 2 * t},
                        {rect.x + rect.w - t, rect.y + t, t, rect.h - 2 * t}};
  d.Flush();
  d.PrepareClip(true, rect.x, rect.y, rect.x + rect.w, rect.y + rect.h);
  ++d.counts.drawCalls;
  const Uint8 alpha = ToByte(color.a);
  SDL_SetRenderDrawColor(d.renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha);
  d.CountPixels(2.0 * (rect.w + rect.h) * t, alpha != 255);
  if (alpha == 255) SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectsF(d.renderer, sides, rect.h - 2 * t > 0 ? 4 : 2);
  if (alpha == 255) SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
}

void Renderer::FillRoundedRect(const Rect& rect, float radius, Color color) {
  if (impl->recording) {
    impl->runningArea += static_cast<double>(rect.w) * rect.h;
    impl->Note('O', rect, radius, color);
    return;
  }
  Impl& d = *impl;
  if (!d.Enter()) return;
  if (!d.CanDraw() || !Touches(d.visible, rect.x, rect.y, rect.x + rect.w, rect.y + rect.h)) return;
  if (radius < 0.5f) {
    // Drawn as a fill, counted as this one call.
    const Impl::StartMode mode = d.start.mode;
    d.start.mode = Impl::StartMode::None;
    FillRect(rect, color);
    d.start.mode = mode;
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
  if (!d.Enter()) return;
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
  if (!d.Enter()) return;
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
  if (!d.Enter()) return;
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
  float x0 = kCanvas.w, y0 = kCanvas.h, x1 = 0, y1 = 0;
  for (const SDL_Vertex& v : vertices) {
    x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
  }
  d.Flush();
  d.PrepareClip(true, x0, y0, x1, y1);
  // A triangle with every corner opaque replaces what is below it, exactly as blending it would,
  // and a software rasteriser fills it much faster unblended; only the soft edges are blended. A
  // shape's triangles do not overlap, so the two calls may go in either order.
  d.solidIndices.clear();
  d.softIndices.clear();
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const bool solid = vertices[static_cast<size_t>(indices[i])].color.a == 255 &&
                       vertices[static_cast<size_t>(indices[i + 1])].color.a == 255 &&
                       vertices[static_cast<size_t>(indices[i + 2])].color.a == 255;
    const SDL_FPoint& a = vertices[static_cast<size_t>(indices[i])].position;
    const SDL_FPoint& b = vertices[static_cast<size_t>(indices[i + 1])].position;
    const SDL_FPoint& c = vertices[static_cast<size_t>(indices[i + 2])].position;
    d.CountPixels(std::abs(static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(c.x - a.x) * (b.y - a.y)) / 2,
                  !solid);
    std::vector<int>& into = solid ? d.solidIndices : d.softIndices;
    into.insert(into.end(), indices.begin() + static_cast<std::ptrdiff_t>(i),
                indices.begin() + static_cast<std::ptrdiff_t>(i) + 3);
  }
  const int vertexCount = static_cast<int>(vertices.size());
  if (!d.solidIndices.empty()) {
    ++d.counts.drawCalls;
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(d.renderer, nullptr, vertices.data(), vertexCount, d.solidIndices.data(),
                       static_cast<int>(d.solidIndices.size()));
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
  }
  if (!d.softIndices.empty()) {
    ++d.counts.drawCalls;
    SDL_RenderGeometry(d.renderer, nullptr, vertices.data(), vertexCount, d.softIndices.data(),
                       static_cast<int>(d.softIndices.size()));
  }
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
  d.Enter();  // the clip is kept either way: later calls need it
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
  d.Enter();
  if (d.renderer) d.ApplyClip();
}

const Texture* Renderer::LoadTexture(TextureMemo& memo, const std::string& resourcePath, int sizeHintPx) {
  const uint64_t epoch = impl->textureEpoch;
  if (memo.epoch == epoch && memo.sizeHintPx == sizeHintPx && memo.path == resourcePath) return memo.texture;
  memo.texture = LoadTexture(resourcePath, sizeHintPx);
  memo.path = resourcePath;
  memo.sizeHintPx = sizeHintPx;
  memo.epoch = epoch;
  return memo.texture;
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
  if (!d.Enter()) return;
  if (!d.CanDraw() || !d.text) return;
  // Text may reach past its box (outlines, overflow), so it always gets the clip exactly.
  d.Flush();
  d.PrepareClip(false, 0, 0, 0, 0);
  ++d.counts.drawCalls;
  d.counts.blendedPixels += d.text->Draw(utf8, box, sizePx, color, options, d.pixelScale);
}

size_t Renderer::CachedTextLayouts() const {
  return impl->text ? impl->text->CachedLayouts() : 0;
}

size_t Renderer::CachedTextRuns() const {
  return impl->text ? impl->text->CachedRuns() : 0;
}

}  // namespace engine

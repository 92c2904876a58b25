/*
 * Turns UTF-8 text with colour tags into textured quads, keeping the result of each stage in an
 * LRU cache. Draw picks a size, through FitSize when best fit is on, asks GetLayout for the lines
 * and runs, then fills each run's texture from GetRun at its first drawing. GetFont serves both
 * the measuring and the rendering, and a language change switches the face through ActiveFace.
 * Layouts are kept in whole output pixels, while boxes and results are in logical px, so
 * pixelScale is applied on the way in and divided out on the way back.
 */
#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/RichText.h"

namespace engine {

namespace {

constexpr int kMaxPixelSize = 512;
// Best fit's last resort: below this a label is unreadable anyway.
constexpr int kSmallestFitSize = 6;

// Converts a logical size to output pixels: 16 at a scale of 1.5 gives 24. The lower bound of 1
// keeps tiny scales from asking for a font of size 0.
int PixelSize(int sizePx, float pixelScale) {
  return std::clamp(static_cast<int>(std::lround(static_cast<float>(sizePx) * pixelScale)), 1, kMaxPixelSize);
}

// Takes the length from the lead byte alone, so the sequence may be cut off by the end of the
// text; the caller limits the result to the bytes left.
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray continuation byte: step over it alone
}

// The caller guarantees that length bytes exist from i on. Each continuation byte adds six bits:
// E3 81 82 gives 0x3000 | 0x40 | 0x02 = 0x3042.
char32_t DecodeUtf8(std::string_view s, size_t i, size_t length) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  switch (length) {
    case 2: return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3: return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    case 4: return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    default: return byte(0);
  }
}

// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(char32_t c) {
  // Hangul syllables (0xAC00 to 0xD7A3) lie outside these ranges, so Korean wraps at its spaces
  // like Latin text.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

// Also true for an empty text.
bool AllSpace(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return IsSpace(c) || c == '\r'; });
}

// Reads a font file into bytes and checks that SDL_ttf can open it; the problem, or "" when usable.
std::string ReadFont(const std::string& file, long faceIndex, std::vector<unsigned char>& bytes) {
  std::ifstream in(file, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (bytes.empty()) return "cannot be read";
  // SDL_ttf can open nothing before its initialisation, so until then a file counts as usable as
  // soon as it has bytes.
  if (TTF_WasInit()) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands rw over to SDL_ttf, which frees it, on failure too.
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, 16, faceIndex) : nullptr;
    if (!font) {
      bytes.clear();
      return fmt::format("not a font SDL_ttf can open ({})", TTF_GetError());
    }
    TTF_CloseFont(font);
  }
  return "";
}

}  // namespace

void TextRenderer::FontCloser::operator()(_TTF_Font* font) const {
  TTF_CloseFont(font);
}

// Runs are shared between the run cache and the layouts using them, so the texture goes when the
// last holder lets go.
TextRenderer::GlyphRun::~GlyphRun() {
  if (texture) SDL_DestroyTexture(texture);
}

// The last line counts with its full font height and the others with their spacing: 3 lines,
// height 20, skip 24 and spacing 1.5 give 20 + 2 * 24 * 1.5 = 92.
float TextRenderer::Layout::Height(float lineSpacing) const {
  if (lines.empty()) return 0;
  return static_cast<float>(fontHeight) + static_cast<float>(lines.size() - 1) * static_cast<float>(lineSkip) * lineSpacing;
}

TextRenderer::TextRenderer(SDL_Renderer* sdlRenderer) : renderer(sdlRenderer) {
  // Read now rather than at the first text: without the regular face the game could not show a
  // word, so it stops at start with a message naming the file. The bold face falls back to it.
  auto load = [](FontFile& face) -> std::string {
    if (!Resources::Exists(face.resource, {".ttf"})) return "missing";
    std::string problem = ReadFont(Resources::Resolve(face.resource, {".ttf"}), 0, face.bytes);
    face.loaded = problem.empty();
    return problem;
  };
  const std::string regularProblem = load(regular);
  if (!regularProblem.empty()) Resources::Reject(regular.resource, ".ttf", regularProblem);
  const std::string boldProblem = load(bold);
  if (!boldProblem.empty())
    Log::Warning("Renderer: {}: {}; bold text uses the regular font", Resources::FileName(bold.resource, ".ttf"),
                 boldProblem);
  fontsReady = true;
}

TextRenderer::~TextRenderer() = default;

bool TextRenderer::Ready() {
  return fontsReady;
}

// Read on first use: only players of a CJK language pay for its megabytes.
bool TextRenderer::LoadCjkFont() {
  // A failed attempt is remembered as well, so the file is not read, nor the error logged, again.
  if (cjkTried) return cjk.loaded;
  cjkTried = true;
  cjk.resource = CjkFontPath();
  std::string problem = cjk.resource.empty() ? "no CJK font installed (scripts/install-deps.sh installs one)"
                                             : ReadFont(cjk.resource, kCjkFaceIndex, cjk.bytes);
  cjk.loaded = problem.empty();
  if (!cjk.loaded) {
    Log::Error("Renderer: {}{}{}; Japanese, Korean and Chinese texts are drawn with DejaVu and show boxes",
               cjk.resource, cjk.resource.empty() ? "" : ": ", problem);
  }
  return cjk.loaded;
}

FontFace TextRenderer::ActiveFace() {
  const std::string& language = Localization::CurrentLanguage();
  // The face is worked out only when the language changes, which keeps this cheap enough to call
  // for each text. A fallback to Latin also holds until the next change.
  if (language != faceLanguage) {
    faceLanguage = language;
    faceOfLanguage = FaceForLanguage(language);
    if (faceOfLanguage == FontFace::Cjk && !LoadCjkFont()) faceOfLanguage = FontFace::Latin;
  }
  return faceOfLanguage;
}

// Bit 0 of style means bold and the bits above it hold the FontFace. The outline width is part of
// the key because SDL_ttf keeps it as state of the font: fill and outline need separate handles.
_TTF_Font* TextRenderer::GetFont(int sizePx, int style, int outlinePx) {
  LruCache<FontHandle>::Params key{sizePx, style, outlinePx, 0};
  if (FontHandle* found = fonts.Find({}, key)) return found->get();
  if (!Ready()) return nullptr;
  const bool wantBold = (style & 1) != 0;
  const bool wantCjk = (style >> 1) == static_cast<int>(FontFace::Cjk) && cjk.loaded;
  // Falls back step by step: the CJK face if wanted and loaded, then bold, then regular, which the
  // constructor insists on.
  FontFile& file = wantCjk ? cjk : wantBold && bold.loaded ? bold : regular;
  // The font reads from file.bytes in place and goes on doing so as glyphs are loaded, so these
  // bytes must stay unchanged for as long as the font is open.
  SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
  TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, sizePx, wantCjk ? kCjkFaceIndex : 0) : nullptr;
  if (!font) {
    Log::Warning("Renderer: cannot open font {} at {} px: {}", file.resource, sizePx, TTF_GetError());
    return nullptr;
  }
  // The CJK font has one weight; SDL_ttf emboldens it for bold labels.
  if (wantCjk && wantBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  if (outlinePx > 0) TTF_SetFontOutline(font, outlinePx);
  return fonts.Insert({}, key, FontHandle(font)).get();
}

float TextRenderer::TextWidth(_TTF_Font* font, std::string_view text) {
  if (text.empty()) return 0;
  // SDL_ttf needs a terminating zero, which a view into a longer text lacks; scratch is reused to
  // avoid an allocation per call.
  scratch.assign(text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, scratch.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

// Splits the text at newlines, wraps each part if wrapWidth is above 0, and cuts each line into
// runs of one colour. All widths are in output pixels.
void TextRenderer::BuildLayout(Layout& layout, std::string_view utf8, int sizePx, int style, int wrapWidth) {
  RichText rich = RichText::Parse(utf8);
  layout.plain = std::move(rich.plain);
  // Measured without an outline, so adding one never moves the letters.
  TTF_Font* font = GetFont(sizePx, style, 0);
  // Leaves the layout without lines, which gives a height of 0 and makes Draw return early.
  if (!font) return;
  layout.lineSkip = TTF_FontLineSkip(font);
  layout.fontHeight = TTF_FontHeight(font);
  const std::string_view plain = layout.plain;

  // Width of plain[a, b), measured colour span by colour span as the runs will be drawn.
  auto measure = [&](size_t a, size_t b) {
    float w = 0;
    for (const RichText::Span& span : rich.spans) {
      size_t lo = std::max(a, span.begin), hi = std::min(b, span.end);
      if (lo < hi) w += TextWidth(font, plain.substr(lo, hi - lo));
    }
    return w;
  };
  auto addLine = [&](size_t a, size_t b) {
    Layout::Line line;
    // Runs of all lines share one array; a line knows its own by first index and count. An empty
    // range gives a line with no runs, which still takes up its height.
    line.firstRun = layout.runs.size();
    float x = 0;
    for (const RichText::Span& span : rich.spans) {
      size_t lo = std::max(a, span.begin), hi = std::min(b, span.end);
      if (lo >= hi) continue;
      Layout::Run run;
      // Offsets rather than views, because the layout is moved into the cache afterwards and a
      // short string's characters move with it.
      run.begin = lo;
      run.end = hi;
      run.x = x;
      run.tagged = span.tagged;
      run.color = span.color;
      x += TextWidth(font, plain.substr(lo, hi - lo));
      layout.runs.push_back(std::move(run));
    }
    line.width = x;
    line.runCount = layout.runs.size() - line.firstRun;
    layout.width = std::max(layout.width, x);
    layout.lines.push_back(line);
  };
  // Collects the pieces that must not be split as [begin, end) pairs, then packs them into lines.
  // "ab cd" gives (0, 2) and (3, 5).
  auto wrapLine = [&](size_t start, size_t end) {
    tokens.clear();
    size_t tokenStart = std::string_view::npos;
    for (size_t i = start; i < end;) {
      // Limited to the bytes left, so a sequence cut off at the end is not read past it.
      size_t length = std::min(Utf8Length(static_cast<unsigned char>(plain[i])), end - i);
      if (IsSpace(plain[i])) {
        if (tokenStart != std::string_view::npos) tokens.emplace_back(tokenStart, i);
        tokenStart = std::string_view::npos;
      } else if (length >= 3 && BreaksAnywhere(DecodeUtf8(plain, i, length))) {
        // Closes a word in progress first, so Latin letters directly before a CJK character stay
        // together as one token.
        if (tokenStart != std::string_view::npos) tokens.emplace_back(tokenStart, i);
        tokens.emplace_back(i, i + length);
        tokenStart = std::string_view::npos;
      } else if (tokenStart == std::string_view::npos) {
        tokenStart = i;
      }
      i += length;
    }
    if (tokenStart != std::string_view::npos) tokens.emplace_back(tokenStart, end);
    // An empty or blank line has no tokens but must still appear, or the lines below it would move
    // up.
    if (tokens.empty()) {
      addLine(start, end);
      return;
    }
    // Greedy: each word goes on the current line if the line still fits, else starts the next one.
    // A word wider than the box stands alone on its line; best fit is the cure for that.
    size_t lineStart = start, lineEnd = tokens[0].second;
    for (size_t k = 1; k < tokens.size(); ++k) {
      // Measured from the start of the line, so the spaces between words count. With 10 px per
      // character and a width of 30, "ab cd" measures 50 and breaks into "ab" and "cd".
      if (measure(lineStart, tokens[k].second) > static_cast<float>(wrapWidth)) {
        addLine(lineStart, lineEnd);
        // Starting at the token drops the spaces at the break; those at the beginning of the
        // paragraph stay, since the first line starts at start.
        lineStart = tokens[k].first;
      }
      lineEnd = tokens[k].second;
    }
    addLine(lineStart, lineEnd);
  };

  size_t start = 0;
  // Runs once more after the last newline: "a\n" gives two lines, the second empty, and an empty
  // text gives one empty line.
  while (true) {
    size_t newline = plain.find('\n', start);
    size_t end = newline == std::string_view::npos ? plain.size() : newline;
    // Drops the '\r' of a Windows line ending, which would otherwise be measured and drawn.
    size_t contentEnd = end > start && plain[end - 1] == '\r' ? end - 1 : end;
    if (wrapWidth > 0) wrapLine(start, contentEnd);
    else addLine(start, contentEnd);
    if (newline == std::string_view::npos) break;
    start = newline + 1;
  }
}

TextRenderer::Layout* TextRenderer::GetLayout(std::string_view utf8, int sizePx, int style, int wrapWidth,
                                              int outlinePx) {
  // The outline width does not affect the measuring, but Draw stores outline textures in the
  // layout's runs, so each width needs a layout of its own.
  LruCache<Layout>::Params key{sizePx, style, wrapWidth, outlinePx};
  // The pointer leads into the cache: use it before asking for another layout.
  if (Layout* found = layouts.Find(utf8, key)) return found;
  Layout layout;
  BuildLayout(layout, utf8, sizePx, style, wrapWidth);
  return &layouts.Insert(utf8, key, std::move(layout));
}

std::shared_ptr<TextRenderer::GlyphRun> TextRenderer::GetRun(std::string_view text, int sizePx, int style,
                                                             int outlinePx) {
  LruCache<std::shared_ptr<GlyphRun>>::Params key{sizePx, style, outlinePx, 0};
  if (auto* found = runs.Find(text, key)) return *found;
  auto run = std::make_shared<GlyphRun>();
  // Spaces only move the pen; they need no texture.
  if (!AllSpace(text)) {
    if (TTF_Font* font = GetFont(sizePx, style, outlinePx)) {
      scratch.assign(text);
      // Rendered in white so that Draw can tint it by colour modulation; one texture then serves
      // each colour of the same text.
      SDL_Surface* surface = TTF_RenderUTF8_Blended(font, scratch.c_str(), SDL_Color{255, 255, 255, 255});
      if (surface) {
        run->texture = SDL_CreateTextureFromSurface(renderer, surface);
        run->width = surface->w;
        run->height = surface->h;
        SDL_FreeSurface(surface);
      }
      if (run->texture) {
        SDL_SetTextureBlendMode(run->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(run->texture, SDL_ScaleModeLinear);
      } else {
        Log::Warning("Renderer: cannot render text \"{}\": {}", text, TTF_GetError());
      }
    }
  }
  // A run without a texture is stored too, so blanks and failed texts are not tried again while
  // they stay cached.
  return runs.Insert(text, key, run);
}

Vector2 TextRenderer::Measure(std::string_view utf8, int sizePx, bool wantBold, float wrapWidth, float lineSpacing,
                              float pixelScale) {
  if (!Ready()) return {};
  // At least 1 for a real width, because 0 means no wrapping.
  int wrap = wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(wrapWidth * pixelScale))) : 0;
  const Layout* layout = GetLayout(utf8, PixelSize(sizePx, pixelScale), Style(ActiveFace(), wantBold), wrap, 0);
  return {layout->width / pixelScale, layout->Height(lineSpacing) / pixelScale};
}

int TextRenderer::FitSize(std::string_view utf8, Vector2 box, int sizePx, const TextOptions& options,
                          float pixelScale) {
  if (!Ready()) return sizePx;
  int boxW = static_cast<int>(std::lround(box.x * pixelScale));
  int boxH = static_cast<int>(std::lround(box.y * pixelScale));
  // Returned without caching or measuring.
  if (boxW <= 0 || boxH <= 0) return std::min(sizePx, options.minSize);  // a box not laid out yet
  int wrap = options.wrap && boxW > 0 ? boxW : 0;
  int outlinePx = options.outline > 0 ? std::max(1, static_cast<int>(std::lround(options.outline * pixelScale))) : 0;
  const int style = Style(ActiveFace(), options.bold);
  // The fractions are rounded to whole numbers for the key: a spacing of 1.25 becomes 125 and a
  // scale of 1.5 becomes 1500.
  LruCache<int, 8>::Params key{sizePx, options.minSize, boxW, boxH, style, wrap,
                               static_cast<int>(std::lround(options.lineSpacing * 100)),
                               static_cast<int>(std::lround(pixelScale * 1000))};
  if (int* found = fits.Find(utf8, key)) return *found;

  auto fitsAt = [&](int size) {
    // Uses the same kind of key as Draw, so with a visible outline or none, the layout measured at
    // the chosen size is the one Draw then finds.
    const Layout* layout = GetLayout(utf8, PixelSize(size, pixelScale), style, wrap, outlinePx);
    // The half pixel makes up for rounding the box to whole pixels. A single word wider than the
    // box fails here, which is what makes it shrink.
    return layout->width <= static_cast<float>(boxW) + 0.5f &&
           layout->Height(options.lineSpacing) <= static_cast<float>(boxH) + 0.5f;
  };
  // The largest size in [lo, hi] at which the text fits, 0 when none does. Wider text at a larger
  // size is the rule, so the sizes that fit form one range from the bottom.
  auto largestFitting = [&](int lo, int hi) {
    // With lo = 10, hi = 19 and 13 the largest that fits, it tries 14 (no), 11, 12 and 13 (yes)
    // and returns 13.
    int found = 0;
    while (lo <= hi) {
      int mid = lo + (hi - lo) / 2;
      if (fitsAt(mid)) {
        found = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    return found;
  };
  // A text requested below minSize is not enlarged to it.
  const int floorSize = std::min(options.minSize, sizePx);
  // The requested size comes first, so a text that already fits needs one layout and no search.
  int best = fitsAt(sizePx) ? sizePx : largestFitting(floorSize, sizePx - 1);
  // Too long for its box even at the smallest size asked for (a long translation, say): it keeps
  // shrinking, because a small label reads better than one spilling over its neighbours.
  if (best == 0) best = largestFitting(kSmallestFitSize, floorSize - 1);
  // Nothing fits, so the text may overflow at 6, or at the requested size if that is smaller.
  if (best == 0) best = std::min(sizePx, kSmallestFitSize);
  fits.Insert(utf8, key, best);
  return best;
}

// Returns the output pixels copied, as the summed area of the run textures over both passes, or 0
// when nothing is drawn.
double TextRenderer::Draw(std::string_view utf8, const Rect& box, int sizePx, Color color, const TextOptions& options,
                          float pixelScale) {
  bool outlined = options.outline > 0 && options.outlineColor.a > 0;
  if (utf8.empty() || (color.a <= 0 && !outlined) || !Ready()) return 0;
  int size = options.bestFit ? FitSize(utf8, {box.w, box.h}, sizePx, options, pixelScale) : sizePx;
  int px = PixelSize(size, pixelScale);
  int wrap = options.wrap && box.w > 0 ? std::max(1, static_cast<int>(std::lround(box.w * pixelScale))) : 0;
  int outlinePx = outlined ? std::max(1, static_cast<int>(std::lround(options.outline * pixelScale))) : 0;
  const int style = Style(ActiveFace(), options.bold);
  Layout* layout = GetLayout(utf8, px, style, wrap, outlinePx);
  if (layout->lines.empty()) return 0;
  double pixels = 0;

  const float inv = 1.0f / pixelScale;
  float height = layout->Height(options.lineSpacing) * inv;
  float top = box.y;
  // A text taller than its box gives a negative offset here and spills equally above and below.
  if (options.valign == TextVAlign::Middle) top += (box.h - height) * 0.5f;
  else if (options.valign == TextVAlign::Bottom) top += box.h - height;
  // The share of the free width that goes left of the line: in a box of 200, a line of 120 starts
  // at 0, 40 or 80.
  const float alignFactor = options.align == TextAlign::Left ? 0.0f : options.align == TextAlign::Center ? 0.5f : 1.0f;
  const std::string_view plain = layout->plain;

  // All outlines first, so a run's outline never covers its neighbour's letters.
  for (int pass = outlinePx > 0 ? 0 : 1; pass < 2; ++pass) {
    const bool outlinePass = pass == 0;
    // SDL_ttf pads an outlined text by the outline width on each side, so its texture is drawn
    // that much further up and left to lie around the fill.
    const float shift = outlinePass ? static_cast<float>(outlinePx) : 0.0f;
    for (size_t li = 0; li < layout->lines.size(); ++li) {
      const Layout::Line& line = layout->lines[li];
      // Snapped to whole output pixels: glyphs drawn between pixels come out blurred.
      float left = std::round((box.x + (box.w - line.width * inv) * alignFactor) * pixelScale);
      float lineTop = std::round((top + static_cast<float>(li) * static_cast<float>(layout->lineSkip) *
                                            options.lineSpacing * inv) * pixelScale);
      for (size_t r = line.firstRun; r < line.firstRun + line.runCount; ++r) {
        Layout::Run& run = layout->runs[r];
        std::shared_ptr<GlyphRun>& glyphs = outlinePass ? run.outline : run.fill;
        // Fetched at the first drawing and then held by the layout, so later frames skip the run
        // cache and the texture survives its eviction there.
        if (!glyphs) {
          glyphs = GetRun(plain.substr(run.begin, run.end - run.begin), px, style, outlinePass ? outlinePx : 0);
        }
        if (!glyphs->texture) continue;
        // A tagged run keeps its own colour but takes on the label's alpha, so the whole label
        // fades together.
        Color tint = run.tagged ? Color{run.color.r, run.color.g, run.color.b, run.color.a * color.a} : color;
        // The outline fades with its letters: an outline alpha of 0.9 on a run at 0.5 is drawn at
        // 0.45.
        if (outlinePass) tint = Color{options.outlineColor.r, options.outlineColor.g, options.outlineColor.b,
                                      options.outlineColor.a * tint.a};
        if (tint.a <= 0) continue;
        // Set before each copy, because other labels with the same text share this texture and
        // leave their own tint on it.
        SDL_SetTextureColorMod(glyphs->texture, static_cast<Uint8>(std::clamp(tint.r, 0.0f, 1.0f) * 255 + 0.5f),
                               static_cast<Uint8>(std::clamp(tint.g, 0.0f, 1.0f) * 255 + 0.5f),
                               static_cast<Uint8>(std::clamp(tint.b, 0.0f, 1.0f) * 255 + 0.5f));
        SDL_SetTextureAlphaMod(glyphs->texture, static_cast<Uint8>(std::clamp(tint.a, 0.0f, 1.0f) * 255 + 0.5f));
        // Positions were rounded in output pixels; inv brings them back to logical px without
        // losing that alignment.
        SDL_FRect dst{(left + run.x - shift) * inv, (lineTop - shift) * inv,
                      static_cast<float>(glyphs->width) * inv, static_cast<float>(glyphs->height) * inv};
        SDL_RenderCopyF(renderer, glyphs->texture, nullptr, &dst);
        pixels += static_cast<double>(glyphs->width) * glyphs->height;
      }
    }
  }
  return pixels;
}

}  // namespace engine

#pragma once
// Draws UTF-8 text with SDL_ttf: colour tags, word wrapping, alignment, best fit and outlines.
// The font follows the current language (FontChoice.h): the CJK one is read the first time a CJK
// language draws, and when it is missing the text is drawn with DejaVu after one log line.
// Work is cached at three levels, each bounded so that a screen of ever-changing numbers does not
// grow memory: the layout of a whole text (lines and coloured runs), the white texture of each run
// (tinted when drawn), and the size best fit chose for a text and box. Sizes here are output pixels:
// the renderer scales logical sizes by its pixel scale so text stays crisp on dense screens.
// Internal to the render layer.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/FontChoice.h"
#include "engine/render/LruCache.h"
#include "engine/render/TextOptions.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace engine {

class TextRenderer {
 public:
  static constexpr size_t kLayoutCapacity = 512;
  static constexpr size_t kRunCapacity = 512;

  explicit TextRenderer(SDL_Renderer* renderer);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The constructor reads the fonts and throws StartupError naming the file when the regular one is
  // missing or unusable (a missing bold one falls back to it), so a renderer always has its fonts.
  bool Ready();

  // Size of the text block in logical px; wrapWidth > 0 wraps to that width.
  Vector2 Measure(std::string_view utf8, int sizePx, bool bold, float wrapWidth, float lineSpacing,
                  float pixelScale);
  // The largest size from sizePx down to options.minSize at which the text fits box; a text that
  // fits at none of them goes on shrinking (to 6 px) rather than overflow.
  int FitSize(std::string_view utf8, Vector2 box, int sizePx, const TextOptions& options, float pixelScale);
  // Returns the output pixels its glyph copies cover.
  double Draw(std::string_view utf8, const Rect& box, int sizePx, Color color, const TextOptions& options,
              float pixelScale);

  // The face texts are drawn with now: the current language's, or Latin while its font is missing.
  FontFace ActiveFace();

  size_t CachedLayouts() const { return layouts.size(); }
  size_t CachedRuns() const { return runs.size(); }

 private:
  // A white texture of one run of text, tinted when drawn.
  struct GlyphRun {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    GlyphRun() = default;
    GlyphRun(const GlyphRun&) = delete;
    GlyphRun& operator=(const GlyphRun&) = delete;
    ~GlyphRun();
  };
  // Lines and coloured runs of one text at one size and wrap width, in output pixels. Run textures
  // are attached on first draw, so layouts made only to measure never render glyphs.
  struct Layout {
    struct Run {
      size_t begin = 0, end = 0;  // bytes of plain
      float x = 0;
      bool tagged = false;
      Color color;
      std::shared_ptr<GlyphRun> fill, outline;
    };
    struct Line {
      float width = 0;
      size_t firstRun = 0, runCount = 0;
    };
    std::string plain;
    std::vector<Run> runs;
    std::vector<Line> lines;
    float width = 0;
    int lineSkip = 0, fontHeight = 0;

    float Height(float lineSpacing) const;
  };
  struct FontFile {
    std::string resource;
    std::vector<unsigned char> bytes;
    bool loaded = false;
  };
  struct FontCloser {
    void operator()(_TTF_Font* font) const;
  };
  using FontHandle = std::unique_ptr<_TTF_Font, FontCloser>;

  // A style is the face and the weight in one cache-key value: bold | face << 1.
  static int Style(FontFace face, bool bold) { return (bold ? 1 : 0) | (static_cast<int>(face) << 1); }
  bool LoadCjkFont();
  _TTF_Font* GetFont(int sizePx, int style, int outlinePx);
  Layout* GetLayout(std::string_view utf8, int sizePx, int style, int wrapWidth, int outlinePx);
  void BuildLayout(Layout& layout, std::string_view utf8, int sizePx, int style, int wrapWidth);
  std::shared_ptr<GlyphRun> GetRun(std::string_view text, int sizePx, int style, int outlinePx);
  float TextWidth(_TTF_Font* font, std::string_view text);

  SDL_Renderer* renderer;
  FontFile regular{"Fonts/DejaVuSans", {}, false};
  FontFile bold{"Fonts/DejaVuSans-Bold", {}, false};
  FontFile cjk{"", {}, false};  // one weight: bold is drawn as SDL_ttf's emboldened style
  bool cjkTried = false;
  bool fontsReady = false;
  std::string faceLanguage;  // the language ActiveFace last looked at, and its answer
  FontFace faceOfLanguage = FontFace::Latin;

  LruCache<FontHandle> fonts{32};
  LruCache<Layout> layouts{kLayoutCapacity};
  LruCache<std::shared_ptr<GlyphRun>> runs{kRunCapacity};
  LruCache<int, 8> fits{256};
  std::string scratch;                              // null-terminated copies for SDL_ttf
  std::vector<std::pair<size_t, size_t>> tokens;    // wrap candidates, reused
};

}  // namespace engine

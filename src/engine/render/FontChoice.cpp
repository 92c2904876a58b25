/*
 * Picks a font face from a language name and finds the CJK font file, preferring a shipped one
 * over the system's.
 */
#include "engine/render/FontChoice.h"

#include <filesystem>
#include <system_error>

#include "engine/Resources.h"

namespace engine {

FontFace FaceForLanguage(std::string_view language) {
  for (std::string_view cjk : {"Japanese", "Korean", "ChineseTraditional", "ChineseSimplified"})
    if (language == cjk) return FontFace::Cjk;
  return FontFace::Latin;
}

std::string CjkFontPath() {
  const std::vector<std::string> extensions{".ttc", ".otf", ".ttf"};
  if (Resources::Exists("Fonts/CJK", extensions)) return Resources::Resolve("Fonts/CJK", extensions);
  // Smallest first: each covers kana, hangul and traditional hanzi, and Latin as well.
  static const char* const kSystemFonts[] = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
  };
  for (const char* path : kSystemFonts) {
    std::error_code ec;
    // The error_code overload makes a path that can't be checked count as absent instead of
    // throwing.
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return "";
}

}  // namespace engine

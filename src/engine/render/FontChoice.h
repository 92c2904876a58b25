#pragma once
// Which font draws which language. SDL_ttf has no fallback, so a text is drawn with one font from end
// to end: DejaVu (shipped in assets/Fonts/) for the Latin, Vietnamese and Cyrillic scripts, and a CJK
// font from the system (fonts-wqy-microhei, installed by scripts/install-deps.sh) for Japanese,
// Korean and Chinese. The CJK font also carries Latin letters and digits, so numbers and the English
// fallback of a missing translation still draw in those languages.

#include <string>
#include <string_view>

namespace engine {

enum class FontFace { Latin = 0, Cjk = 1 };

// The face a language's texts are drawn with (by the localisation table's language names).
FontFace FaceForLanguage(std::string_view language);

// The CJK font file: "Fonts/CJK" (.ttc, .otf or .ttf) in the resource folder when one is shipped
// there, otherwise the first of the Debian packages' files that is installed; empty when none is.
std::string CjkFontPath();

// The face inside a collection file (.ttc) to open: the proportional one, listed first.
constexpr long kCjkFaceIndex = 0;

}  // namespace engine

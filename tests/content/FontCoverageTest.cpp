// Every character a player can be shown is in the font that draws it: SDL_ttf has no fallback, so a
// character missing from the language's font comes out as an empty box. For each language column
// the text checked is the one the game shows, the cell or, when it is empty, the English text.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/render/FontChoice.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = RINGWARDEN_SOURCE_ASSETS;

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

// The code points of UTF-8 text; a malformed byte is reported as U+FFFD, which no face here has.
std::vector<char32_t> CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) s += static_cast<char>(cp);
  else if (cp < 0x800) s += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
  else if (cp < 0x10000)
    s += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
          static_cast<char>(0x80 | (cp & 0x3F))};
  else
    s += {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
          static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
  return s;
}

struct Face {
  std::string file;
  TTF_Font* font = nullptr;
};

class FontCoverage : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    engine::Resources::SetRoot(kAssets.string());
  }
  void TearDown() override {
    for (auto& [face, files] : faces)
      for (Face& f : files) TTF_CloseFont(f.font);
    TTF_Quit();
  }
  // The files a face draws with: regular and bold DejaVu, or the one CJK font (bold is emboldened).
  std::vector<Face>& FacesOf(engine::FontFace face) {
    auto found = faces.find(face);
    if (found != faces.end()) return found->second;
    std::vector<Face>& files = faces[face];
    std::vector<std::string> paths;
    if (face == engine::FontFace::Cjk) {
      paths.push_back(engine::CjkFontPath());
    } else {
      paths = {(kAssets / "Fonts/DejaVuSans.ttf").string(), (kAssets / "Fonts/DejaVuSans-Bold.ttf").string()};
    }
    for (const std::string& path : paths) {
      TTF_Font* font = path.empty() ? nullptr
                                    : TTF_OpenFontIndex(path.c_str(), 24, face == engine::FontFace::Cjk ? engine::kCjkFaceIndex : 0);
      if (!font) {
        ADD_FAILURE() << (path.empty() ? std::string("no CJK font installed: scripts/install-deps.sh installs fonts-wqy-microhei")
                                       : "cannot open " + path + ": " + TTF_GetError());
        continue;
      }
      files.push_back({fs::path(path).filename().string(), font});
    }
    return files;
  }
  std::map<engine::FontFace, std::vector<Face>> faces;
};

TEST_F(FontCoverage, EveryCharacterOfEveryTranslationIsInTheFontThatDrawsItsLanguage) {
  std::ifstream in(kAssets / "Localization.csv", std::ios::binary);
  ASSERT_TRUE(in.good()) << "cannot read Localization.csv";
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = SplitFields(line);
  ASSERT_GT(header.size(), 3u);
  size_t english = 0;
  for (size_t c = 2; c < header.size(); ++c)
    if (header[c] == "English") english = c;
  ASSERT_NE(english, 0u) << "Localization.csv has no English column";

  int checked = 0, problems = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> fields = SplitFields(line);
    for (size_t c = 2; c < header.size(); ++c) {
      const std::string& shown = c < fields.size() && !fields[c].empty() ? fields[c]
                                 : english < fields.size()               ? fields[english]
                                                                         : std::string();
      const engine::FontFace face = engine::FaceForLanguage(header[c]);
      for (const Face& f : FacesOf(face)) {
        for (char32_t cp : CodePoints(shown)) {
          if (cp < 0x20) continue;
          ++checked;
          if (TTF_GlyphIsProvided32(f.font, cp)) continue;
          // One message per key and language is enough to find and fix it.
          if (++problems <= 200)
            ADD_FAILURE() << "Localization.csv \"" << fields[0] << "\" in " << header[c] << ": U+" << std::hex
                          << std::uppercase << static_cast<uint32_t>(cp) << std::dec << " '" << Utf8(cp)
                          << "' is not in " << f.file;
          break;
        }
      }
    }
  }
  EXPECT_GT(checked, 100000);
  // The check tells the faces apart: DejaVu has no hangul, the CJK font has it.
  ASSERT_FALSE(FacesOf(engine::FontFace::Latin).empty());
  EXPECT_FALSE(TTF_GlyphIsProvided32(FacesOf(engine::FontFace::Latin)[0].font, U'\uAC00'));
  if (!FacesOf(engine::FontFace::Cjk).empty())
    EXPECT_TRUE(TTF_GlyphIsProvided32(FacesOf(engine::FontFace::Cjk)[0].font, U'\uAC00'));
}

}  // namespace

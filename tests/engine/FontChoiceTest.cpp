// The text renderer draws each language with a font that has its characters, and a missing CJK font
// costs the player readable Japanese, Korean and Chinese but never the game.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/FontChoice.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A resource folder holding the shipped fonts, so a test can add a CJK font of its own beside them.
class FontChoiceTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ringwarden-fonts-" + std::to_string(getpid()) + "-" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "Fonts");
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
      fs::copy_file(fs::path(RINGWARDEN_SOURCE_ASSETS) / "Fonts" / face, dir / "Fonts" / face);
    Resources::SetRoot(dir.string());
    Localization::SetCurrentLanguage("English");
  }
  void TearDown() override {
    Localization::SetCurrentLanguage("English");
    Resources::SetRoot(RINGWARDEN_SOURCE_ASSETS);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST(FontChoice, CjkLanguagesUseTheCjkFaceAndTheRestDejaVu) {
  for (const char* cjk : {"Japanese", "Korean", "ChineseTraditional", "ChineseSimplified"})
    EXPECT_EQ(FaceForLanguage(cjk), FontFace::Cjk) << cjk;
  for (const char* latin : {"English", "Dutch", "French", "German", "Norwegian", "Portuguese", "Spanish",
                            "Vietnamese", "Russian", "Klingon", ""})
    EXPECT_EQ(FaceForLanguage(latin), FontFace::Latin) << latin;
}

TEST_F(FontChoiceTest, TheFaceFollowsTheLanguageAndLayoutsAreKeptPerFace) {
  if (CjkFontPath().empty()) GTEST_SKIP() << "no CJK font installed (scripts/install-deps.sh)";
  Renderer renderer;
  ASSERT_TRUE(renderer.OpenOffscreen());
  const Vector2 latin = renderer.MeasureText("Wave 12", 32, false);
  Localization::SetCurrentLanguage("Japanese");
  const Vector2 cjk = renderer.MeasureText("Wave 12", 32, false);
  // The same text measured again in the other face: a layout cached for one face must not answer.
  EXPECT_NE(latin.x, cjk.x);
  const Vector2 kana = renderer.MeasureText("ウェーブ", 32, false);
  EXPECT_GT(kana.x, 32 * 3);
  Localization::SetCurrentLanguage("English");
  EXPECT_FLOAT_EQ(renderer.MeasureText("Wave 12", 32, false).x, latin.x);
}

TEST_F(FontChoiceTest, AShippedCjkFontComesFirstAndABrokenOneFallsBackToDejaVuOnce) {
  std::ofstream(dir / "Fonts" / "CJK.ttf", std::ios::binary) << "not a font at all";
  EXPECT_EQ(fs::path(CjkFontPath()), dir / "Fonts" / "CJK.ttf");
  Renderer renderer;
  ASSERT_TRUE(renderer.OpenOffscreen());
  const Vector2 english = renderer.MeasureText("Wave 12", 32, false);
  Log::ClearRecent();
  Localization::SetCurrentLanguage("Korean");
  const Vector2 korean = renderer.MeasureText("Wave 12", 32, false);
  EXPECT_FLOAT_EQ(korean.x, english.x);  // drawn with DejaVu
  TextOptions options;
  options.bestFit = true;
  renderer.DrawText("웨이브 12", {0, 0, 300, 60}, 32, Color::White(), options);
  Localization::SetCurrentLanguage("Japanese");
  renderer.DrawText("ウェーブ 12", {0, 0, 300, 60}, 32, Color::White(), options);
  const std::string& log = Log::Recent();
  const std::string mention = "CJK.ttf";
  size_t first = log.find(mention);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(mention, first + 1), std::string::npos) << "logged more than once:\n" << log;
}

}  // namespace
}  // namespace engine

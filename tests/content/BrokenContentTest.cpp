// Content the game cannot do without stops it at start with one message naming the file and the
// problem; content it can do without is logged and the game goes on. Each case breaks one thing in a
// copy of the shipped assets and starts the game the way the program does: the asset folder, the
// localisation table, the renderer's fonts, then the scene.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../game/ui/GameSceneFixture.h"
#include "engine/StartupError.h"
#include "engine/render/Renderer.h"
#include "game/core/ConfigManager.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Gives each test a private copy of the assets and points engine::Resources at it, so files can be
// cut, edited or deleted without touching the source tree. Scene, game manager and frame stepping
// come from GameSceneFixture. A test breaks something through Read, Write or Edit and then calls
// Start(), which reports content the game needs by throwing engine::StartupError.
class BrokenContentTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    // The base set-up goes first, so the SetRoot at the end overrides any asset root chosen there.
    GameSceneFixture::SetUp();
    std::string pattern = (fs::temp_directory_path() / "rw-broken-content-XXXXXX").string();
    // The copy sits one level below the temporary folder, so a test can delete and remake root
    // itself while its parent stays in place.
    root = fs::path(mkdtemp(pattern.data())) / "assets";
    fs::copy(RINGWARDEN_SOURCE_ASSETS, root, fs::copy_options::recursive);
    engine::Resources::SetRoot(root.string());
  }
  void TearDown() override {
    // The base tear-down comes first, so the fixture is finished with the assets before they are
    // deleted.
    GameSceneFixture::TearDown();
    fs::remove_all(root.parent_path());
  }

  // What the program does before the first frame.
  void Start() {
    // Checked before any single file is read, so a missing folder is reported as such and not as
    // the first file that could not be found in it.
    engine::Resources::RequireRoot();
    engine::Localization::LoadFromResources();
    {
      // Opened only so that the fonts get loaded and checked; the block closes it again before the
      // scene is built. A failed ASSERT here leaves Start() but not the test that called it.
      engine::Renderer renderer;
      ASSERT_TRUE(renderer.OpenOffscreen());
    }
    BuildScene();
    scene->Begin();
  }

 public:
  // Public: the cases' lambdas take the fixture by reference.
  std::string Read(const std::string& file) const {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
    // not an error.
    std::ifstream in(root / file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& file, const std::string& text) const {
    std::ofstream(root / file, std::ios::binary) << text;
  }
  // Changes one JSON file of the copy.
  void Edit(const std::string& file, const std::function<void(Json&)>& change) const {
    // The ordered JSON type keeps members in file order, so the rewritten file differs from the
    // copy only in the change and the spacing. Parsing throws on broken text, so Edit needs a file
    // that is still intact.
    Json document = Json::parse(Read(file));
    change(document);
    Write(file, document.dump(1));
  }

  // Resources reads from this path, and the expected messages begin with it.
  fs::path root;
};

// The control case: the untouched copy starts, so a refusal in the tests below comes from what
// they broke and not from the copying.
TEST_F(BrokenContentTest, TheShippedContentStarts) {
  Start();
  ASSERT_NE(gm, nullptr);
  EXPECT_FALSE(gm->configManager->enemyConfig.enemyList.empty());
}

TEST_F(BrokenContentTest, ContentTheGameCannotDoWithoutStopsItNamingTheFile) {
  struct Case {
    const char* file;  // the file the message must name
    // Takes the fixture as a parameter, so the helpers below can build these functions without
    // capturing the test.
    std::function<void(BrokenContentTest&)> breakIt;
    const char* problem;
  };
  // Half of a JSON document lacks its closing brackets, so it cannot parse. The file name is
  // captured as a pointer, which is fine for the string literals passed here because they live as
  // long as the program.
  const auto truncate = [](const char* file) {
    return [file](BrokenContentTest& t) {
      const std::string text = t.Read(file);
      t.Write(file, text.substr(0, text.size() / 2));
    };
  };
  const auto remove = [](const char* file) { return [file](BrokenContentTest& t) { fs::remove(t.root / file); }; };
  // The change is captured by copy because the returned function runs long after this call has
  // ended.
  const auto edit = [](const char* file, std::function<void(Json&)> change) {
    return [file, change](BrokenContentTest& t) { t.Edit(file, change); };
  };
  // The messages count in two ways. Enemies, turret lines, lock tiers and spawn points count from
  // 0, like the JSON arrays. Worlds, waves and turns count from 1, so worlds[0], listEnemyWave[2],
  // listEnemyTurn[0] is "world 1 wave 3 turn 1". Where one file refers to another, the message
  // must start with the referring file: enemy id 99 is blamed on Worlds.json, and NO_SUCH_LINE on
  // TurretLock.json. Rows with well-formed JSON test the checks on content, the truncated ones the
  // parser.
  const Case cases[] = {
      {"Configs/Enemies.json", truncate("Configs/Enemies.json"), "not valid JSON: parse error at line"},
      {"Configs/Enemies.json", remove("Configs/Enemies.json"), "missing"},
      {"Configs/Enemies.json", edit("Configs/Enemies.json", [](Json& d) { d["enemyList"][0].erase("hp"); }),
       R"(enemy 0 ("Moss Crawler"): missing field "hp")"},
      {"Configs/Enemies.json", edit("Configs/Enemies.json", [](Json& d) { d["enemyList"][2]["atkType"] = "SIDEWAYS"; }),
       R"(enemy 2)"},
      {"Configs/Enemies.json", edit("Configs/Enemies.json", [](Json& d) { d["enemyList"] = Json::array(); }),
       "has no enemy kind"},
      {"Configs/EnemyCommon.json", edit("Configs/EnemyCommon.json", [](Json& d) { d["waveCountForUpCoin"] = 0; }),
       R"("waveCountForUpCoin" is 0; it must be at least 1)"},
      {"Configs/EnemyCommon.json", edit("Configs/EnemyCommon.json", [](Json& d) { d["waveUpHP"] = "fast"; }),
       R"("waveUpHP" must be a number)"},
      {"Configs/Turret.json", truncate("Configs/Turret.json"), "not valid JSON"},
      {"Configs/Turret.json", edit("Configs/Turret.json", [](Json& d) { d["HP"][0].erase("startValue"); }),
       R"(HP line 0 ("HP"): missing field "startValue")"},
      {"Configs/Turret.json", edit("Configs/Turret.json", [](Json& d) { d["HP"] = Json::array({d["HP"][0]}); }),
       R"("HP" has 1 lines; the battle reads 9)"},
      {"Configs/Turret.json", edit("Configs/Turret.json", [](Json& d) { d["ATK"][1]["lvlupStartCoin"] = 1.5; }),
       R"(ATK line 1 ("ATK_RANGE"): "lvlupStartCoin" must be a whole number)"},
      {"Configs/Turret.json", edit("Configs/Turret.json", [](Json& d) { d.erase("SATELLITE"); }),
       R"(missing array "SATELLITE")"},
      // A huge satellite count once made the first battle loop for ever.
      {"Configs/Turret.json", edit("Configs/Turret.json", [](Json& d) { d["SATELLITE"][0]["startValue"] = 5000; }),
       R"(SATELLITE line 0 ("FIREBALL_COUNT"): "startValue" is 5000, outside 0..100 for a count)"},
      {"Configs/TurretLock.json",
       edit("Configs/TurretLock.json", [](Json& d) { d["ATK"][1]["attSet"].push_back("NO_SUCH_LINE"); }),
       R"(ATK tier 1: no ATK line of Configs/Turret is named "NO_SUCH_LINE")"},
      {"Configs/TurretLock.json", edit("Configs/TurretLock.json", [](Json& d) { d["ALLIES"][0].erase("attSet"); }),
       R"(ALLIES tier 0: missing field "attSet")"},
      {"Configs/TurretLock.json", edit("Configs/TurretLock.json", [](Json& d) { d["DEFENSE"] = Json::array(); }),
       R"("DEFENSE" has no tier)"},
      {"Configs/Worlds.json", edit("Configs/Worlds.json", [](Json& d) { d["enemyGenPosList"] = Json::array(); }),
       "has no spawn point"},
      {"Configs/Worlds.json", edit("Configs/Worlds.json", [](Json& d) { d["enemyGenPosList"][1] = "x"; }),
       "enemyGenPosList point 1: it must be [x, y] or [x, y, z]"},
      {"Configs/Worlds.json",
       edit("Configs/Worlds.json", [](Json& d) { d["worlds"][0]["listEnemyWave"][2]["listEnemyTurn"][0]["listUnit"][0] = 99; }),
       R"(world 1 wave 3 turn 1 ("Turn 1"): enemy id 99 is not a kind of Configs/Enemies)"},
      {"Configs/Worlds.json",
       edit("Configs/Worlds.json", [](Json& d) { d["worlds"][1]["listEnemyWave"][0]["listEnemyTurn"] = Json::array(); }),
       R"(world 2 wave 1 ("Wave 1"): "listEnemyTurn" has no turn)"},
      {"Configs/Worlds.json", edit("Configs/Worlds.json", [](Json& d) { d["worlds"][5]["listEnemyWave"] = Json::array(); }),
       R"(world 6: "listEnemyWave" has no wave)"},
      {"JSON/cardsJSONData.json", truncate("JSON/cardsJSONData.json"), "not valid JSON"},
      {"JSON/cardsJSONData.json", edit("JSON/cardsJSONData.json", [](Json& d) { d.erase("listCard"); }),
       R"(missing object "listCard")"},
      {"JSON/researchLabData.json", remove("JSON/researchLabData.json"), "missing"},
      {"JSON/researchLabData.json", edit("JSON/researchLabData.json", [](Json& d) { d = Json::array({1, 2}); }),
       "not a JSON object"},
      {"Localization.csv", remove("Localization.csv"), "missing"},
      {"Localization.csv", [](BrokenContentTest& t) { t.Write("Localization.csv", "key;English\nA;a\n"); },
       "the first line must be the header"},
      {"Localization.csv",
       [](BrokenContentTest& t) { t.Write("Localization.csv", "ID,EnumID,French\nA,0,a\n"); },
       R"(no "English" column)"},
      {"Fonts/DejaVuSans.ttf", remove("Fonts/DejaVuSans.ttf"), "missing"},
      {"Fonts/DejaVuSans.ttf", [](BrokenContentTest& t) { t.Write("Fonts/DejaVuSans.ttf", "not a font at all"); },
       "not a font SDL_ttf can open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.problem);
    // A fresh copy for each case, so that earlier breaks do not add up and the message can only be
    // about this one.
    fs::remove_all(root);
    fs::copy(RINGWARDEN_SOURCE_ASSETS, root, fs::copy_options::recursive);
    c.breakIt(*this);
    const std::string expected = (root / c.file).string() + ": ";
    try {
      Start();
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "the game started";
    } catch (const engine::StartupError& e) {
      // Only StartupError is caught; an exception of another type leaves the loop and fails the
      // test.
      const std::string message = e.what();
      // The message must open with the full path of the broken file, a colon and a space; the
      // problem may stand anywhere after that.
      EXPECT_EQ(message.rfind(expected, 0), 0u) << message;
      EXPECT_THAT(message, ::testing::HasSubstr(c.problem));
      EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    }
    // Drops whatever scene was built before the throw, so the next case does not start on top of
    // it. For a case that failed before BuildScene there is nothing to drop.
    scene.reset();
  }
}

TEST_F(BrokenContentTest, AMissingOrEmptyAssetFolderIsNamedAsSuch) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* problem;
  };
  const Case cases[] = {
      {"missing", [](const fs::path& p) { fs::remove_all(p); }, "the asset folder is missing"},
      {"empty",
       [](const fs::path& p) {
         // The case before has already deleted the folder. remove_all does not mind a missing
         // path, and create_directories then makes it anew with nothing inside.
         fs::remove_all(p);
         fs::create_directories(p);
       },
       "the asset folder is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(root);
    // The matcher calls the lambda itself and checks both the exception type and its text.
    // StartsWith leaves room for more words after the problem.
    EXPECT_THAT([&] { Start(); },
                ::testing::ThrowsMessage<engine::StartupError>(::testing::StartsWith(root.string() + ": " + c.problem)));
  }
}

// What the game can do without: the achievements, daily quests, wave prizes and enemy introductions.
TEST_F(BrokenContentTest, ContentTheGameCanDoWithoutIsLoggedAndTheGameGoesOn) {
  const char* optional[] = {"JSON/achievementsData.json", "JSON/dailyQuestsData.json", "JSON/waveGiftsData.json",
                            "Configs/EnemyInfo.json"};
  // The same truncation that stops the game for a required file must only be logged for these. A
  // StartupError from Start() would escape the loop and fail the test.
  for (const char* file : optional) {
    SCOPED_TRACE(file);
    fs::remove_all(root);
    fs::copy(RINGWARDEN_SOURCE_ASSETS, root, fs::copy_options::recursive);
    const std::string text = Read(file);
    Write(file, text.substr(0, text.size() / 2));
    // The recent log outlives a single case, so it is emptied here; otherwise a line from an
    // earlier start could satisfy the check below.
    engine::Log::ClearRecent();
    Start();
    Frames(2);  // the wave prizes are read by the controller's first frame
    EXPECT_NE(gm, nullptr);
    // The log is searched for the resource name without its extension: "JSON/waveGiftsData.json"
    // becomes "JSON/waveGiftsData".
    const std::string resource = fs::path(file).replace_extension().string();
    EXPECT_THAT(engine::Log::Recent(), ::testing::HasSubstr(resource)) << "logged, naming the file";
    // The scene goes before the next round deletes and recopies the assets it was started from.
    scene.reset();
  }
}

}  // namespace

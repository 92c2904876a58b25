/*
 * Checks how asset files are found below a settable root folder: the order in which extensions are
 * tried, the paths that are refused, and what gets logged. Each fixture test fills its own
 * temporary folder, which SetUp installs as the root and TearDown swaps for the previous one. The
 * root and the recent log are shared by the whole process, so the log is cleared before each
 * fixture test and then read as part of the result. The last test works on an environment variable
 * and not on the fixture's root.
 */
#include "engine/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite name, test name and process id together keep tests that run in parallel processes out
    // of each other's folders.
    root = fs::path(::testing::TempDir()) /
           ("ringwarden-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
            std::to_string(getpid()));
    // Process ids get reused, so a run that died before TearDown could have left files here.
    fs::remove_all(root);
    fs::create_directories(root / "JSON");
    previousRoot = Resources::Root();
    Resources::SetRoot(root.string());
    Log::SetEchoToStderr(false);
    Log::ClearRecent();
  }
  void TearDown() override {
    Resources::SetRoot(previousRoot);
    Log::SetEchoToStderr(true);
    fs::remove_all(root);
  }

  // The parent folder must exist already, because ofstream creates none; SetUp makes only JSON.
  // Binary mode keeps line ends as given.
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream out(root / relative, std::ios::binary);
    out << text;
  }

  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  fs::path root;
  std::string previousRoot;
};

TEST_F(ResourcesTest, LoadTextTriesJsonCsvThenTxt) {
  Write("JSON/cards.json", "{\"a\": 1}");
  Write("Localization.csv", "ID,EnumID,English\n");
  Write("notes.txt", "plain");
  Write("both.json", "json wins");
  Write("both.txt", "txt loses");
  EXPECT_EQ(Resources::LoadText("JSON/cards"), "{\"a\": 1}");
  EXPECT_EQ(Resources::LoadText("Localization"), "ID,EnumID,English\n");
  EXPECT_EQ(Resources::LoadText("notes"), "plain");
  EXPECT_EQ(Resources::LoadText("both"), "json wins");
  EXPECT_EQ(Resources::LoadText("both.txt"), "txt loses");
  // Extensions tried in vain before the match leave no log entry.
  EXPECT_EQ(Log::Recent(), "");
}

TEST_F(ResourcesTest, EmptyFileGivesEmptyText) {
  Write("empty.json", "");
  // Comparing with a filled optional tells an empty file apart from a missing one, which gives
  // nullopt.
  EXPECT_EQ(Resources::LoadText("empty"), std::optional<std::string>(""));
}

TEST_F(ResourcesTest, MissingFileLogsOncePerPathAndGivesNothing) {
  EXPECT_EQ(Resources::LoadText("JSON/missingData"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("JSON/missingData"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("JSON/otherMissing"), std::nullopt);
  const std::string& log = Log::Recent();
  EXPECT_EQ(Count(log, "JSON/missingData\""), 1u) << log;
  EXPECT_EQ(Count(log, "JSON/otherMissing\""), 1u) << log;
  // Three failed loads over two distinct paths give two lines.
  EXPECT_EQ(Count(log, "\n"), 2u) << log;
}

TEST_F(ResourcesTest, PathsOutsideTheFolderAreRefused) {
  // The file and the folder sub really exist, so "sub/../secret" and the absolute path lead to a
  // readable file: they are refused for their form, not for want of a file.
  Write("secret.txt", "inside");
  fs::create_directories(root / "sub");
  for (const std::string& bad : {std::string("../secret"), std::string("sub/../secret"), std::string("JSON/.."),
                                 std::string("..\\secret"), std::string("/etc/passwd"), (root / "secret.txt").string(),
                                 std::string("")}) {
    EXPECT_EQ(Resources::LoadText(bad), std::nullopt) << bad;
    EXPECT_EQ(Resources::Resolve(bad, {".txt"}), "") << bad;
    EXPECT_FALSE(Resources::Exists(bad, {".txt"})) << bad;
  }
  EXPECT_NE(Log::Recent().find("refused \"../secret\""), std::string::npos) << Log::Recent();
  // Three calls were made with this path, yet it is reported once.
  EXPECT_EQ(Count(Log::Recent(), "refused \"../secret\""), 1u);
  // Dots inside a name are fine.
  Write("a..b.txt", "dots");
  EXPECT_EQ(Resources::LoadText("a..b"), "dots");
}

TEST_F(ResourcesTest, ResolveTriesExtensionsInOrder) {
  fs::create_directories(root / "Sprites");
  Write("Sprites/turret.png", "png");
  Write("Sprites/enemy.svg", "svg");
  Write("Sprites/enemy.png", "png");
  EXPECT_EQ(Resources::Resolve("Sprites/turret", {".svg", ".png"}), (root / "Sprites/turret.png").string());
  EXPECT_EQ(Resources::Resolve("Sprites/enemy", {".svg", ".png"}), (root / "Sprites/enemy.svg").string());
  // A name that already ends in an extension is taken as it stands, although .svg comes first in
  // the list and enemy.svg exists.
  EXPECT_EQ(Resources::Resolve("Sprites/enemy.png", {".svg", ".png"}), (root / "Sprites/enemy.png").string());
  EXPECT_TRUE(Resources::Exists("Sprites/turret", {".svg", ".png"}));
  EXPECT_EQ(Log::Recent(), "");

  EXPECT_FALSE(Resources::Exists("Sprites/none", {".svg", ".png"}));
  EXPECT_EQ(Log::Recent(), "") << "Exists only asks";
  EXPECT_EQ(Resources::Resolve("Sprites/none", {".svg", ".png"}), "");
  EXPECT_EQ(Resources::Resolve("Sprites/none", {".svg", ".png"}), "");
  // The earlier Exists call did not use up the one report for this path, and the second Resolve
  // adds none.
  EXPECT_EQ(Count(Log::Recent(), "\n"), 1u) << Log::Recent();
}

TEST_F(ResourcesTest, DirectoriesAreNotResources) {
  fs::create_directories(root / "folder.json");
  EXPECT_EQ(Resources::LoadText("folder"), std::nullopt);
}

TEST(ResourcesDefaultRoot, EnvironmentVariableWins) {
  const char* old = std::getenv("RINGWARDEN_ASSETS");
  // Copied because setenv may invalidate the text getenv points to; afterwards old serves only as
  // a was-it-set flag.
  std::string saved = old ? old : "";
  setenv("RINGWARDEN_ASSETS", "/some/where/assets", 1);
  EXPECT_EQ(Resources::DefaultRoot(), "/some/where/assets");
  // An empty value counts as not set, so some other, non-empty default is used.
  setenv("RINGWARDEN_ASSETS", "", 1);
  EXPECT_NE(Resources::DefaultRoot(), "");
  EXPECT_NE(Resources::DefaultRoot(), "/some/where/assets");
  if (old) {
    setenv("RINGWARDEN_ASSETS", saved.c_str(), 1);
  } else {
    unsetenv("RINGWARDEN_ASSETS");
  }
}

}  // namespace
}  // namespace engine

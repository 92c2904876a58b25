// A content file the game cannot do without, broken in the asset folder the player points the game
// at: the program stops before the first frame with exit status 2 and one line on standard error
// naming the file, and the save it found is left exactly as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BinaryRunner.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// RINGWARDEN_ASSETS for the runs of one test.
class AssetsOverride {
 public:
  explicit AssetsOverride(const std::string& folder) { setenv("RINGWARDEN_ASSETS", folder.c_str(), 1); }
  ~AssetsOverride() { unsetenv("RINGWARDEN_ASSETS"); }
  AssetsOverride(const AssetsOverride&) = delete;
  AssetsOverride& operator=(const AssetsOverride&) = delete;
};

TEST(ContentErrorRun, ABrokenEnemyFileStopsTheGameWithOneLineAndTouchesNoSave) {
  const std::string data = BinaryRunner::FreshDataDir();
  ASSERT_EQ(BinaryRunner::Run({"--data", data, "prefs", "set", "Gold", "float", "777"}).exitCode, 0);
  const fs::path store = fs::path(data) / "prefs.sqlite";
  const std::string storeBefore = ReadBytes(store);

  const fs::path assets = fs::path(data).parent_path() / (fs::path(data).filename().string() + "-assets");
  fs::remove_all(assets);
  fs::copy(RINGWARDEN_SOURCE_ASSETS, assets, fs::copy_options::recursive);
  const fs::path enemies = assets / "Configs" / "Enemies.json";
  const std::string text = ReadBytes(enemies);
  std::ofstream(enemies, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);

  BinaryResult run;
  {
    AssetsOverride override(assets.string());
    run = BinaryRunner::Script(data, "frames 10\nexpect gold 777\n");
  }
  EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
  EXPECT_NE(run.err.find(enemies.string() + ": not valid JSON"), std::string::npos) << run.err;
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;

  EXPECT_EQ(ReadBytes(store), storeBefore) << "the save is untouched";
  for (const auto& entry : fs::directory_iterator(data))
    EXPECT_EQ(entry.path().filename().string().find("prefs.sqlite."), std::string::npos) << entry.path();
  EXPECT_EQ(BinaryRunner::PrefsGet(data, "Gold"), "777");
  fs::remove_all(assets);
}

}  // namespace

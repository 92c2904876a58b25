/*
 * Runs the preferences command of the program in-process against a real SQLite store in a
 * temporary folder. Prefs() takes the words after "prefs", passes them through ParseCommandLine
 * and RunPrefsTool, and hands back the exit status with the captured output and error text.
 * Successive calls share nothing but the folder on disk, so a set is checked by a later get or
 * dump. Folder() takes byte snapshots that show whether a command left the folder alone. The
 * statuses expected here are 0 for success, 1 for a missing key and 2 for a refused or impossible
 * request.
 */
#include "app/PrefsTool.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/stat.h>

#include "engine/DataFolderLock.h"

#include <fstream>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A data folder of its own per test, never the home folder.
class PrefsToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a mutable string
    // and not a temporary or a literal.
    std::string pattern = (fs::temp_directory_path() / "rw-prefstool-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(dir); }

  struct Result {
    int status;
    std::string out;
    std::string err;
  };

  // Runs "ringwarden --data DIR prefs ARGS...".
  Result Prefs(std::vector<std::string> args) {
    // The argument list is taken by value so that the fixed words can go in front. This must be
    // finished before argv is filled, because argv holds pointers into these strings.
    args.insert(args.begin(), {"ringwarden", "--data", dir.string(), "prefs"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    app::ParseResult parsed = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    // ASSERT_TRUE cannot be used in a function that returns a value, so a bad command line is
    // recorded as a failure and the run goes on.
    EXPECT_TRUE(parsed.Ok()) << parsed.error;
    std::ostringstream out, err;
    int status = app::RunPrefsTool(parsed.options, out, err);
    return {status, out.str(), err.str()};
  }

  // Every file of the data folder with its bytes.
  std::map<std::string, std::string> Folder() const {
    // The map sorts by file name, so two snapshots compare equal whatever order the directory is
    // listed in. An added or removed file shows up as a differing key.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
  }
  std::string Store() const { return (dir / "prefs.sqlite").string(); }

  fs::path dir;
};

TEST_F(PrefsToolTest, SetThenDumpAndGetShowTypedValues) {
  EXPECT_EQ(Prefs({"set", "cInt", "int", "7"}).status, 0);
  EXPECT_EQ(Prefs({"set", "cNeg", "int", "-12"}).status, 0);
  EXPECT_EQ(Prefs({"set", "cFloat", "float", "1.5"}).status, 0);
  // 0.1 has no exact binary form. It must still print as "0.1" and parse back to the same double,
  // which a detour through single precision would spoil.
  EXPECT_EQ(Prefs({"set", "cTenth", "float", "0.1"}).status, 0);
  EXPECT_EQ(Prefs({"set", "cText", "string", "x y"}).status, 0);
  EXPECT_EQ(Prefs({"set", "cEmpty", "string", ""}).status, 0);
  EXPECT_TRUE(fs::exists(dir / "prefs.sqlite"));

  Result dump = Prefs({"dump"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  // Comparing parsed documents ignores spacing and member order. The JSON library treats 7 and 7.0
  // as equal, so it is the "type" member that tells an int from a float.
  const json expected = json::parse(R"({
    "cEmpty": {"type": "string", "value": ""},
    "cFloat": {"type": "float", "value": 1.5},
    "cInt": {"type": "int", "value": 7},
    "cNeg": {"type": "int", "value": -12},
    "cTenth": {"type": "float", "value": 0.1},
    "cText": {"type": "string", "value": "x y"}
  })");
  EXPECT_EQ(json::parse(dump.out), expected);

  struct Case {
    const char* key;
    const char* printed;
  };
  // get prints the bare value and one newline. An empty string therefore gives "\n", which differs
  // from the empty output of a missing key.
  for (const Case& c : std::vector<Case>{{"cInt", "7\n"}, {"cNeg", "-12\n"}, {"cFloat", "1.5\n"},
                                         {"cTenth", "0.1\n"}, {"cText", "x y\n"}, {"cEmpty", "\n"}}) {
    Result get = Prefs({"get", c.key});
    EXPECT_EQ(get.status, 0) << c.key;
    EXPECT_EQ(get.out, c.printed) << c.key;
  }
}

TEST_F(PrefsToolTest, SetReplacesValueAndType) {
  Prefs({"set", "k", "int", "1"});
  Prefs({"set", "k", "string", "now text"});
  EXPECT_EQ(json::parse(Prefs({"dump"}).out), json::parse(R"({"k": {"type": "string", "value": "now text"}})"));
}

TEST_F(PrefsToolTest, EmptyStoreDumpsAnEmptyObject) {
  Result dump = Prefs({"dump"});
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(json::parse(dump.out), json::object());
}

TEST_F(PrefsToolTest, GetOfAMissingKeyExitsOneWithAMessage) {
  // With another key stored first, the store exists and it is the key that is missing, not the
  // file.
  Prefs({"set", "present", "int", "1"});
  Result get = Prefs({"get", "absent"});
  EXPECT_EQ(get.status, 1);
  EXPECT_EQ(get.out, "");
  EXPECT_NE(get.err.find("absent"), std::string::npos) << get.err;
}

TEST_F(PrefsToolTest, SetRejectsAValueThatIsNotItsType) {
  // The options are filled in by hand, so the check under test is the one in RunPrefsTool and not
  // one made while parsing the command line.
  app::Options options;
  options.dataDir = dir.string();
  options.mode = app::Options::PrefsSet;
  options.prefsKey = "k";
  options.prefsType = engine::Prefs::Type::Int;
  options.prefsValue = "many";
  std::ostringstream out, err;
  EXPECT_EQ(app::RunPrefsTool(options, out, err), 2);
  EXPECT_NE(err.str().find("'many' is not an int"), std::string::npos) << err.str();
  // An empty dump shows that the rejected value was not stored under the key.
  EXPECT_EQ(json::parse(Prefs({"dump"}).out), json::object());
}

TEST_F(PrefsToolTest, InspectionChangesNothingEvenOnADamagedStore) {
  // No store yet: an empty dump, and still no file.
  Result empty = Prefs({"dump"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(json::parse(empty.out), json::object());
  // Without a store, get answers as for a missing key, with status 1; status 2 is kept for a store
  // that cannot be used.
  EXPECT_EQ(Prefs({"get", "Gold"}).status, 1);
  EXPECT_TRUE(fs::is_empty(dir));

  // Damaged: one line, status 2, the file byte for byte as it was and nothing beside it.
  std::ofstream(Store(), std::ios::binary) << "SQLite format 3" << std::string(1, '\0') << std::string(4000, 'x');
  // The damaged file starts with the 16-byte signature of a SQLite database, 15 characters and a
  // zero byte, so it can only be found out by what follows. The temporary stream has closed by
  // now, so the snapshot holds all 4016 bytes.
  const auto before = Folder();
  for (const char* command : {"dump", "get"}) {
    SCOPED_TRACE(command);
    Result r = std::string(command) == "dump" ? Prefs({"dump"}) : Prefs({"get", "Gold"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(Store() + " is damaged"), std::string::npos) << r.err;
    // The first newline being the last character means exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(Folder(), before);
  }
}

TEST_F(PrefsToolTest, InspectionReadsAReadOnlyOrBusyStore) {
  ASSERT_EQ(Prefs({"set", "Gold", "float", "777"}).status, 0);
  chmod(Store().c_str(), 0444);
  const auto before = Folder();
  EXPECT_EQ(Prefs({"get", "Gold"}).out, "777\n");
  EXPECT_EQ(json::parse(Prefs({"dump"}).out), json::parse(R"({"Gold": {"type": "float", "value": 777}})"));
  EXPECT_EQ(Folder(), before) << "no -wal or -shm left behind";
  // Write permission comes back here because the next part needs a set that fails on the lock and
  // not on the file mode.
  chmod(Store().c_str(), 0644);

  // Another program holds the write lock: reading works, writing refuses with one line.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Store().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once without changing any data; readers still get
  // in, a second writer does not.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(Prefs({"get", "Gold"}).out, "777\n");
  Result set = Prefs({"set", "Gold", "float", "1"});
  EXPECT_EQ(set.status, 2);
  EXPECT_NE(set.err.find(Store() + " is in use by another program"), std::string::npos) << set.err;
  EXPECT_EQ(set.err.find('\n'), set.err.size() - 1) << "one line: " << set.err;
  // Closing the connection rolls back its open transaction and frees the lock. The value is still
  // 777, so the refused set wrote nothing.
  sqlite3_close(other);
  EXPECT_EQ(Prefs({"get", "Gold"}).out, "777\n");
}

TEST_F(PrefsToolTest, SetRefusesWhileAGameHoldsTheFolderAndReadsStillWork) {
  ASSERT_EQ(Prefs({"set", "Gold", "float", "777"}).status, 0);
  {
    // The lock lasts as long as this block; the set after the block succeeds only once it is
    // released.
    const engine::DataFolderLock game(dir.string(), "is in use by another copy of the game");
    // Taken after the lock, so anything the lock itself puts in the folder is in both snapshots.
    const auto before = Folder();
    Result set = Prefs({"set", "Gold", "float", "1"});
    EXPECT_EQ(set.status, 2);
    EXPECT_EQ(set.err, "ringwarden: " + dir.string() +
                           " is in use by the running game: quit it before changing its store; nothing was changed\n");
    EXPECT_EQ(Prefs({"get", "Gold"}).out, "777\n");
    EXPECT_EQ(Prefs({"dump"}).status, 0);
    EXPECT_EQ(Folder(), before);
  }
  EXPECT_EQ(Prefs({"set", "Gold", "float", "1"}).status, 0);
  EXPECT_EQ(Prefs({"get", "Gold"}).out, "1\n");
}

}  // namespace

/*
 * Exercises the static Prefs store against real SQLite files: typed values, transactions, change
 * signals, and what opening does with a file that is damaged, foreign, locked or read-only.
 * Prefs::Open may set a bad file aside and start afresh or throw StartupError, while OpenReadOnly
 * refuses a bad file and must leave the folder as it was. Many tests therefore compare the whole
 * folder before and after, or look through a second SQLite connection that sees only committed
 * data. Without an open file the store works in memory, and Close empties it. Prefs, Clock and Log
 * are shared by the process, so each test needs the fixture's clean-up.
 */
#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/StartupError.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under the system temp dir and an in-memory store afterwards.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id make the folder unique, so that tests running in parallel
    // never share a store.
    dir = fs::path(::testing::TempDir()) /
          ("ringwarden-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
           std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "prefs.sqlite").string();
    Log::SetEchoToStderr(false);
    Log::ClearRecent();
  }
  void TearDown() override {
    // Closed before the folder goes, so that SQLite holds no file in it. The clock is reset
    // because some tests pin it.
    Prefs::Close();
    Clock::UseSystemClock();
    Log::SetEchoToStderr(true);
    fs::remove_all(dir);
  }

  std::vector<fs::path> DamagedFiles() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
      // The prefix also matches side files moved along with a store, such as one ending in "-wal".
      if (e.path().filename().string().starts_with("prefs.sqlite.damaged-")) found.push_back(e.path());
    }
    return found;
  }

  static void WriteBytes(const fs::path& p, const std::string& bytes) {
    // Opening for output truncates, so this replaces whatever the file held.
    std::ofstream out(p, std::ios::binary);
    out << bytes;
  }
  static std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Every file of the folder with its bytes: what "nothing was changed" compares.
  std::map<std::string, std::string> Folder() const {
    // A sorted map makes two snapshots comparable whatever order the directory is listed in.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = ReadBytes(e.path());
    return files;
  }
  // A store holding a few keys, closed, without a log beside it.
  void WriteStore() {
    Prefs::Open(path);
    Prefs::SetInt("Gold", 777);
    Prefs::SetString("World", "2");
    Prefs::Close();
    // SQLite merges the log into the main file and removes it when the last connection closes, so
    // from here on the one file is the whole store.
    ASSERT_FALSE(fs::exists(path + "-wal"));
  }
  static void ExpectStartupError(const std::function<void()>& open, const std::string& part) {
    EXPECT_THAT(open, ::testing::ThrowsMessage<StartupError>(::testing::HasSubstr(part)));
  }
  static std::string Garbage() {
    std::string bytes;
    // A fixed seed and wrapping 32-bit arithmetic give the same bytes on every call, so a test can
    // compare them later. The top byte is taken because the low bits of such a generator repeat
    // quickly.
    uint32_t x = 0x12345678;
    for (int i = 0; i < 8192; ++i) {
      x = x * 1664525u + 1013904223u;
      bytes.push_back(static_cast<char>(x >> 24));
    }
    return bytes;
  }

  fs::path dir;
  std::string path;
};

TEST_F(PrefsTest, RoundTripsEveryTypeThroughReopen) {
  Prefs::Open(path);
  Prefs::SetInt("coins", 123456789);
  Prefs::SetInt("negative", std::numeric_limits<int>::min());
  Prefs::SetFloat("volume", 0.1f);
  // The smallest positive float; it would become zero or another value if it were stored with too
  // little precision.
  Prefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  Prefs::SetFloat("minusZero", -0.0f);
  Prefs::SetString("name", "Ringwarden \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC");
  Prefs::SetString("empty", "");
  Prefs::Close();

  Prefs::Open(path);
  EXPECT_EQ(Prefs::GetInt("coins"), 123456789);
  EXPECT_EQ(Prefs::GetInt("negative"), std::numeric_limits<int>::min());
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Prefs::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(Prefs::GetFloat("minusZero"), 0.0f);
  // -0.0f equals 0.0f, so only the sign bit shows that the sign survived.
  EXPECT_TRUE(std::signbit(Prefs::GetFloat("minusZero")));
  EXPECT_EQ(Prefs::GetString("name"), "Ringwarden \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_TRUE(Prefs::HasKey("empty"));
  // A stored empty string is a value, so the default must not replace it.
  EXPECT_EQ(Prefs::GetString("empty", "default"), "");
  EXPECT_TRUE(DamagedFiles().empty());
}

TEST_F(PrefsTest, FloatsRoundTripBitForBit) {
  Prefs::Open(path);
  // Values that lose bits easily: 1/3 has no exact decimal form, and others lie at the ends of the
  // range. 16777217 is 2^24 + 1, which a float cannot hold, so the literal itself is already
  // rounded to 16777216.
  const std::vector<float> values = {1.0f / 3.0f, 3.4028235e38f, -1.17549435e-38f, 16777217.0f,
                                     std::numeric_limits<float>::infinity()};
  for (size_t i = 0; i < values.size(); ++i) Prefs::SetFloat("f" + std::to_string(i), values[i]);
  Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  Prefs::Close();
  Prefs::Open(path);
  for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(Prefs::GetFloat("f" + std::to_string(i)), values[i]) << i;
  // NaN is not equal to itself, so it cannot go through the loop's EXPECT_EQ.
  EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
}

TEST_F(PrefsTest, MissingKeyOrOtherTypeGivesTheDefault) {
  Prefs::SetInt("asInt", 7);
  Prefs::SetFloat("asFloat", 2.5f);
  Prefs::SetString("asString", "12");

  EXPECT_EQ(Prefs::GetInt("missing", -1), -1);
  // Types are never converted: the int 7 is not read as 7.0, nor the text "12" as a number. Only
  // the getter of the stored type sees the value.
  EXPECT_EQ(Prefs::GetFloat("asInt", 9.5f), 9.5f);
  EXPECT_EQ(Prefs::GetString("asInt", "d"), "d");
  EXPECT_EQ(Prefs::GetInt("asFloat", 4), 4);
  EXPECT_EQ(Prefs::GetString("asFloat", "d"), "d");
  EXPECT_EQ(Prefs::GetInt("asString", 4), 4);
  EXPECT_EQ(Prefs::GetFloat("asString", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetInt("asInt", 4), 7);
}

TEST_F(PrefsTest, SetReplacesValueAndType) {
  Prefs::SetInt("k", 1);
  Prefs::SetString("k", "now text");
  EXPECT_EQ(Prefs::GetInt("k", -1), -1);
  EXPECT_EQ(Prefs::GetString("k"), "now text");
  auto entry = Prefs::Find("k");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->type, Prefs::Type::String);
  // A key has one entry whatever its type, so the text took the place of the int and was not
  // stored beside it.
  EXPECT_EQ(Prefs::All().size(), 1u);
}

TEST_F(PrefsTest, KeysWithQuotesAndSqlAreStoredLiterally) {
  Prefs::Open(path);
  // These would break or change a statement put together as text. The key with a zero byte needs
  // its length, 3 + 1 + 6 = 10, or the string would end after "nul".
  const std::vector<std::string> keys = {
      "it's",
      "say \"hi\"",
      "'; DROP TABLE prefs; --",
      "Robert'); DELETE FROM prefs WHERE ('1'='1",
      "%_*?",
      std::string("nul\0inside", 10),
      "",
  };
  for (size_t i = 0; i < keys.size(); ++i) Prefs::SetInt(keys[i], static_cast<int>(i) + 100);
  Prefs::SetString("value", "'); DROP TABLE prefs; --");
  Prefs::Close();

  Prefs::Open(path);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(Prefs::GetInt(keys[i], -1), static_cast<int>(i) + 100) << i;
  EXPECT_EQ(Prefs::GetString("value"), "'); DROP TABLE prefs; --");
  // The shorter key must not match "it's", as it might if a quote ended the key early.
  EXPECT_FALSE(Prefs::HasKey("it"));
  EXPECT_EQ(Prefs::All().size(), keys.size() + 1);
}

TEST_F(PrefsTest, AllIsSortedByKeyWithTypes) {
  Prefs::SetString("b", "x");
  Prefs::SetInt("c", 3);
  Prefs::SetFloat("a", 1.5f);
  // Written in the order b, c, a, so the result shows sorting by key and not by insertion.
  std::vector<Prefs::Entry> all = Prefs::All();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].key, "a");
  EXPECT_EQ(all[0].type, Prefs::Type::Float);
  EXPECT_EQ(std::get<float>(all[0].value), 1.5f);
  EXPECT_EQ(all[1].key, "b");
  EXPECT_EQ(std::get<std::string>(all[1].value), "x");
  EXPECT_EQ(all[2].key, "c");
  EXPECT_EQ(std::get<int>(all[2].value), 3);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
  Prefs::Open(path);
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::DeleteKey("a");
  // Deleting a key that does not exist must do no harm.
  Prefs::DeleteKey("never there");
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_TRUE(Prefs::HasKey("b"));
  Prefs::DeleteAll();
  EXPECT_TRUE(Prefs::All().empty());
  Prefs::Close();
  Prefs::Open(path);
  // The deletion reached the file and not just the values in memory.
  EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, WithoutOpenTheStoreIsInMemoryAndCloseEmptiesIt) {
  Prefs::Close();
  Prefs::SetInt("memory", 5);
  EXPECT_EQ(Prefs::GetInt("memory"), 5);
  Prefs::Close();
  EXPECT_FALSE(Prefs::HasKey("memory"));
  // The in-memory store leaves nothing on disk.
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(PrefsTest, UsesWriteAheadLogAndEveryWriteIsVisibleToAnotherConnection) {
  Prefs::Open(path);
  Prefs::SetInt("committed", 42);

  // A second connection sees the write at once: it was committed before SetInt returned.
  sqlite3* other = nullptr;
  // Opened with SQLite directly, so the checks below do not depend on what Prefs itself remembers.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // Write-ahead logging is recorded in the database file, so a second connection reports it as
  // well.
  ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT type, value FROM prefs WHERE key = 'committed'", -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "int");
  EXPECT_EQ(sqlite3_column_int(stmt, 1), 42);
  sqlite3_finalize(stmt);
  sqlite3_close(other);
}

TEST_F(PrefsTest, GarbageFileIsMovedAsideAndAFreshStoreStarts) {
  // The file name contains the time, so a pinned clock makes it predictable.
  Clock::SetUtc(UtcTime(std::chrono::milliseconds(1700000000000)));  // 2023-11-14 22:13:20 UTC
  const std::string garbage = Garbage();
  WriteBytes(path, garbage);

  Prefs::Open(path);

  std::vector<fs::path> damaged = DamagedFiles();
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_EQ(damaged[0].filename().string(), "prefs.sqlite.damaged-20231114-221320");
  EXPECT_EQ(ReadBytes(damaged[0]), garbage);
  EXPECT_NE(Log::Recent().find(path), std::string::npos) << Log::Recent();
  EXPECT_NE(Log::Recent().find(damaged[0].string()), std::string::npos) << Log::Recent();
  // One newline means one log line, and that line has to name both the old and the new path.
  EXPECT_EQ(std::count(Log::Recent().begin(), Log::Recent().end(), '\n'), 1) << Log::Recent();

  EXPECT_TRUE(Prefs::All().empty());
  Prefs::SetString("fresh", "works");
  Prefs::Close();
  Prefs::Open(path);
  EXPECT_EQ(Prefs::GetString("fresh"), "works");
  // Still one: the fresh store is recognised as good when it is opened again.
  EXPECT_EQ(DamagedFiles().size(), 1u);
}

TEST_F(PrefsTest, MovingAsideNeverOverwritesAnEarlierDamagedFile) {
  Clock::SetUtc(UtcTime(std::chrono::milliseconds(1700000000000)));
  WriteBytes(path, "first garbage, long enough to be looked at as a database header......");
  // A log left beside the new store would belong to another database, so it has to move away with
  // its main file.
  WriteBytes(path + "-wal", "wal of the first");
  Prefs::Open(path);
  Prefs::Close();
  // The clock has not moved, so the second file would get the same name as the first and needs the
  // "-2".
  WriteBytes(path, "second garbage, also long enough to be looked at as a database header");
  Prefs::Open(path);

  std::vector<fs::path> damaged = DamagedFiles();
  // Directory order is not fixed. Sorted, the plain name comes first, then "-2", then "-wal",
  // because a digit sorts before a letter.
  std::sort(damaged.begin(), damaged.end());
  ASSERT_EQ(damaged.size(), 3u);
  EXPECT_EQ(damaged[0].filename().string(), "prefs.sqlite.damaged-20231114-221320");
  EXPECT_EQ(damaged[1].filename().string(), "prefs.sqlite.damaged-20231114-221320-2");
  EXPECT_EQ(damaged[2].filename().string(), "prefs.sqlite.damaged-20231114-221320-wal");
  EXPECT_EQ(ReadBytes(damaged[0]).substr(0, 5), "first");
  EXPECT_EQ(ReadBytes(damaged[1]).substr(0, 6), "second");
  EXPECT_EQ(ReadBytes(damaged[2]), "wal of the first");
}

TEST_F(PrefsTest, CorruptDatabaseIsMovedAsideUntouched) {
  Prefs::Open(path);
  // 200 values of 200 bytes are about 40 KB, enough to spread over more than the three pages of
  // 4096 bytes needed below.
  for (int i = 0; i < 200; ++i) Prefs::SetString(fmt::format("key{:05}", i), std::string(200, 'v'));
  Prefs::Close();
  ASSERT_FALSE(fs::exists(path + "-wal"));
  std::string bytes = ReadBytes(path);
  ASSERT_GT(bytes.size(), 3u * 4096u);
  // Keep SQLite's header, wreck the pages after the first.
  std::string garbage = Garbage();
  // Overwrites bytes 4096 to 12287, the second and third page. The header on the first page stays
  // valid, so looking at that alone would not reveal the damage.
  bytes.replace(4096, 2 * 4096, garbage.substr(0, 2 * 4096));
  WriteBytes(path, bytes);

  Prefs::Open(path);
  std::vector<fs::path> damaged = DamagedFiles();
  ASSERT_EQ(damaged.size(), 1u);
  // The file set aside must equal the wrecked bytes: opening it may not have repaired or altered
  // anything.
  EXPECT_EQ(ReadBytes(damaged[0]), bytes);
  EXPECT_TRUE(Prefs::All().empty());
  EXPECT_NE(Log::Recent().find(damaged[0].string()), std::string::npos) << Log::Recent();
  EXPECT_EQ(std::count(Log::Recent().begin(), Log::Recent().end(), '\n'), 1) << Log::Recent();
}

// Another program's database at our file name is set aside byte for byte (no table added, no journal
// switch) and never read as ours; a file that is ours, even one cut short before its table was made,
// is kept.
TEST_F(PrefsTest, AnotherProgramsDatabaseIsSetAsideUnaltered) {
  struct Case {
    const char* what;
    const char* sql;
    const char* reason;  // empty: ours, adopted as it is
  };
  // One case for each way of not being ours: a prefs table with other columns, no prefs table at
  // all, and the right table with others beside it. In that third case the view counts as well, so
  // table notes and view v give "'notes' and 1 more". The last case has no tables and is adopted.
  const Case cases[] = {
      {"another schema", "CREATE TABLE prefs (name TEXT); INSERT INTO prefs VALUES ('kept');",
       "its prefs table has other columns"},
      {"other tables only", "CREATE TABLE scores (who TEXT, points INT); INSERT INTO scores VALUES ('ann', 3);",
       "it holds table 'scores'"},
      {"our table and others",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
       "INSERT INTO prefs VALUES ('Gold', 'int', 5); CREATE TABLE notes (t TEXT); CREATE VIEW v AS SELECT 1;",
       "it holds table 'notes' and 1 more"},
      {"no tables yet (ours, cut short)", "PRAGMA user_version = 0;", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A page of its own, so that an empty schema still leaves a file with SQLite's header.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (x); DROP TABLE t;", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string bytes = ReadBytes(path);

    // Inspection refuses it and changes nothing.
    const auto before = Folder();
    // A reason means the file must be refused and the message must quote it; without one, the file
    // opens as an empty store.
    if (*c.reason) {
      ExpectStartupError([&] { Prefs::OpenReadOnly(path); },
                         path + " is not a preference store (" + c.reason + "); nothing was changed");
    } else {
      Prefs::OpenReadOnly(path);
      EXPECT_TRUE(Prefs::All().empty());
    }
    Prefs::Close();
    // Taken again after Close, so side files that closing would leave behind are caught too.
    EXPECT_EQ(Folder(), before);

    Log::ClearRecent();
    Prefs::Open(path);
    std::vector<fs::path> aside;
    // A healthy database of another program gets the name "foreign", so that it is not mistaken
    // for a damaged store.
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().starts_with("prefs.sqlite.foreign-")) aside.push_back(e.path());
    EXPECT_TRUE(DamagedFiles().empty());
    if (!*c.reason) {
      EXPECT_TRUE(aside.empty());
      // Being able to write shows that the missing table was created in the adopted file.
      EXPECT_TRUE(Prefs::SetInt("x", 1));
      continue;
    }
    ASSERT_EQ(aside.size(), 1u) << "and no -wal or -shm of it";
    EXPECT_EQ(ReadBytes(aside[0]), bytes) << "byte for byte";
    EXPECT_EQ(std::count(Log::Recent().begin(), Log::Recent().end(), '\n'), 1) << Log::Recent();
    EXPECT_NE(Log::Recent().find(aside[0].string()), std::string::npos) << Log::Recent();
    EXPECT_NE(Log::Recent().find(c.reason), std::string::npos) << Log::Recent();
    EXPECT_TRUE(Prefs::All().empty()) << "an empty store, not the other program's rows";
    EXPECT_TRUE(Prefs::SetInt("x", 1));
    EXPECT_EQ(Prefs::GetInt("x"), 1);
    Prefs::Close();
  }
}

// Another program holding the write lock, as a second copy of the game or a database browser would.
class OtherWriter {
 public:
  explicit OtherWriter(const std::string& path) {
    // BEGIN IMMEDIATE takes the write lock at once, without having to change anything in the
    // database.
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  // Closing the connection rolls back the open transaction and so frees the lock.
  ~OtherWriter() { sqlite3_close(db); }

 private:
  sqlite3* db = nullptr;
};

TEST_F(PrefsTest, AStoreLockedByAnotherProgramStopsTheGameAndIsLeftAlone) {
  WriteStore();
  {
    OtherWriter other(path);
    // Taken after the other connection is open, so anything that one created belongs to the
    // starting state.
    const auto before = Folder();
    ExpectStartupError([&] { Prefs::Open(path); }, path + " is in use by another program");
    EXPECT_EQ(Folder(), before) << "never moved aside, nothing created";
    // After the refusal the store is an empty one in memory, hence the default.
    EXPECT_EQ(Prefs::GetInt("Gold", -1), -1) << "the refused store is not read either";
    // Inspection still works: readers do not wait for the writer.
    Prefs::OpenReadOnly(path);
    EXPECT_EQ(Prefs::GetInt("Gold"), 777);
  }
  // With the lock gone the same file opens normally: being busy was never treated as damage.
  Prefs::Open(path);
  EXPECT_EQ(Prefs::GetInt("Gold"), 777);
  EXPECT_TRUE(DamagedFiles().empty());
}

// Another program takes the lock while the game runs: the first refused write ends the writing, so
// the file keeps the state of the last commit before it, and the reason is there for the game to
// stop on.
TEST_F(PrefsTest, AWriteRefusedMidSessionEndsTheWritingAndKeepsWhatWasCommitted) {
  WriteStore();
  Prefs::Open(path);
  // This is the last commit before the refusal and so the value the file must keep.
  ASSERT_TRUE(Prefs::SetInt("Gold", 800));
  EXPECT_EQ(Prefs::WriteFailure(), "");
  {
    OtherWriter other(path);
    EXPECT_FALSE(Prefs::SetInt("Gold", 900));
    EXPECT_EQ(Prefs::WriteFailure(), path + " cannot be written (it is in use by another program)");
  }
  // The lock is gone, but a session with a hole in it is not stored.
  EXPECT_FALSE(Prefs::SetString("World", "3"));
  // The lock is free by now, yet deletions are refused like writes; storing them would leave out
  // the lost Gold of 900 and mix two states.
  EXPECT_FALSE(Prefs::DeleteKey("World"));
  EXPECT_FALSE(Prefs::DeleteAll());
  {
    Prefs::Transaction t;
    EXPECT_FALSE(Prefs::SetInt("Gem", 5));
    EXPECT_FALSE(t.Commit());
  }
  Prefs::Close();
  Prefs::Open(path);
  EXPECT_EQ(Prefs::WriteFailure(), "") << "a reopened store writes again";
  // Neither the refused 900 nor anything after it was stored.
  EXPECT_EQ(Prefs::GetInt("Gold"), 800);
  EXPECT_EQ(Prefs::GetString("World"), "2");
  EXPECT_FALSE(Prefs::HasKey("Gem"));

  // A transaction begun while the lock is held commits nothing, even once it is free again.
  {
    // Held by pointer so that the lock can be released while the transaction, which is declared
    // later, is still open.
    auto other = std::make_unique<OtherWriter>(path);
    Prefs::Transaction t;
    // Freed before the first write. The transaction could not begin properly, so its writes must
    // fail even though SQLite would accept them now.
    other.reset();
    {
      // An inner transaction must not succeed on its own when the outer one never started.
      Prefs::Transaction inner;
      EXPECT_FALSE(Prefs::SetInt("Gold", 1));
      EXPECT_FALSE(inner.Commit());
    }
    EXPECT_FALSE(Prefs::SetInt("Gem", 2));
    EXPECT_FALSE(t.Commit());
  }
  // The reason outlasts the transaction, so the game can still find it later.
  EXPECT_NE(Prefs::WriteFailure(), "");
  Prefs::Close();
  Prefs::OpenReadOnly(path);
  EXPECT_EQ(Prefs::GetInt("Gold"), 800);
  EXPECT_FALSE(Prefs::HasKey("Gem"));
}

TEST_F(PrefsTest, AReadOnlyStoreStopsTheGameAndIsLeftAlone) {
  // Permissions do not stop root, so the refusals below would not happen.
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  WriteStore();
  struct Case {
    const char* what;
    fs::path target;
    fs::perms perms;
    std::string message;
  };
  // Two different obstacles: a file that cannot be written, and a writable file in a folder where
  // SQLite could not create its log.
  const Case cases[] = {
      {"file", path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
       path + " is read-only; nothing was changed"},
      {"folder", dir, fs::perms::owner_read | fs::perms::owner_exec, "its folder is read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restored at the end of each pass; a folder left without write permission could not be
    // emptied by TearDown.
    const fs::perms old = fs::status(c.target).permissions();
    const auto before = Folder();
    fs::permissions(c.target, c.perms);
    ExpectStartupError([&] { Prefs::Open(path); }, c.message);
    EXPECT_EQ(Folder(), before);
    // Inspection needs no write access at all.
    Prefs::OpenReadOnly(path);
    EXPECT_EQ(Prefs::GetInt("Gold"), 777);
    Prefs::Close();
    // Compared while the permissions are still reduced, so it covers the inspection as well as the
    // refused Open.
    EXPECT_EQ(Folder(), before);
    fs::permissions(c.target, old);
  }
}

TEST_F(PrefsTest, InspectionReadsWithoutChangingAnything) {
  // Missing: an empty store, and no file made.
  Prefs::OpenReadOnly(path);
  EXPECT_TRUE(Prefs::All().empty());
  EXPECT_TRUE(fs::is_empty(dir));

  WriteStore();
  chmod(path.c_str(), 0444);
  const auto before = Folder();
  Prefs::OpenReadOnly(path);
  EXPECT_EQ(Prefs::GetInt("Gold"), 777);
  EXPECT_EQ(Prefs::All().size(), 2u);
  Prefs::Close();
  // Reading a store in write-ahead mode normally creates side files, which an inspection must not
  // leave.
  EXPECT_EQ(Folder(), before) << "no -wal or -shm left behind";
  chmod(path.c_str(), 0644);

  // A game killed with its log unmerged: the log's writes are part of the store.
  Prefs::Open(path);
  Prefs::SetInt("Gold", 778);
  // While the store is open, the new value 778 is in the log and not yet merged into the main
  // file, so both are copied now to rebuild the state after a kill.
  const std::string wal = ReadBytes(path + "-wal");
  const std::string main = ReadBytes(path);
  ASSERT_FALSE(wal.empty());
  Prefs::Close();  // merges the log; put the killed state back
  WriteBytes(path, main);
  WriteBytes(path + "-wal", wal);
  Prefs::OpenReadOnly(path);
  // 777 would mean that the log was ignored.
  EXPECT_EQ(Prefs::GetInt("Gold"), 778);
  Prefs::Close();
  // The main file still lacks the write, so the log was read but not merged into it.
  EXPECT_EQ(ReadBytes(path), main);
}

TEST_F(PrefsTest, InspectionRefusesADamagedStoreAndLeavesItByteForByte) {
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string message;
  };
  // Each maker leaves a closed file at `path`. Garbage fails at the header, wrecked pages only
  // when the content is checked, and the third is a sound database that is not a preference store.
  const Case cases[] = {
      {"garbage", [&] { WriteBytes(path, Garbage()); }, "is damaged (not an SQLite database)"},
      {"wrecked pages",
       [&] {
         Prefs::Open(path);
         for (int i = 0; i < 200; ++i) Prefs::SetString(fmt::format("key{:05}", i), std::string(200, 'v'));
         Prefs::Close();
         std::string bytes = ReadBytes(path);
         bytes.replace(4096, 2 * 4096, Garbage().substr(0, 2 * 4096));
         WriteBytes(path, bytes);
       },
       "is damaged"},
      {"another program's database",
       [&] {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE scores (name TEXT)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "is not a preference store (it holds table 'scores')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make();
    // Taken after the maker has run, so it holds the bad file exactly as the inspection finds it.
    const auto before = Folder();
    ExpectStartupError([&] { Prefs::OpenReadOnly(path); }, path + " " + c.message);
    Prefs::Close();
    EXPECT_EQ(Folder(), before) << "nothing moved aside, no side file";
  }
}

TEST_F(PrefsTest, ATransactionCommitsItsWritesTogether) {
  Prefs::Open(path);
  Prefs::SetInt("Gold", 500);
  sqlite3* other = nullptr;
  // This connection is the outside observer: it sees committed data only, while Prefs also sees
  // its own pending writes.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // Gives -1 when the key has no row. The statement is finalised on each call, so no read stays
  // open and the next call sees the latest commit.
  auto seen = [&](const char* key) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
    int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return value;
  };
  {
    Prefs::Transaction purchase;
    Prefs::SetInt("Gold", 200);
    Prefs::SetInt("ATK", 3);
    EXPECT_EQ(Prefs::GetInt("Gold"), 200) << "reads inside see the pending writes";
    // 500 is the value committed before the transaction began.
    EXPECT_EQ(seen("Gold"), 500) << "nobody else sees them before the commit";
    EXPECT_EQ(seen("ATK"), -1);
    EXPECT_TRUE(purchase.Commit());
  }
  EXPECT_EQ(seen("Gold"), 200);
  EXPECT_EQ(seen("ATK"), 3);

  {
    Prefs::Transaction abandoned;
    Prefs::SetInt("Gold", 0);
    // A deletion is undone in the same way as a write, so ATK is 3 again afterwards.
    Prefs::DeleteKey("ATK");
  }
  EXPECT_EQ(Prefs::GetInt("Gold"), 200) << "destroyed without Commit: rolled back";
  EXPECT_EQ(Prefs::GetInt("ATK"), 3);

  // The exception passes through Atomically to the caller, and the write made before it is rolled
  // back.
  EXPECT_THROW(Prefs::Atomically([] {
                 Prefs::SetInt("Gold", 1);
                 throw std::runtime_error("the action failed half way");
               }),
               std::runtime_error);
  EXPECT_EQ(Prefs::GetInt("Gold"), 200);
  // When the action returns normally, Atomically commits by itself and reports whether that
  // worked.
  EXPECT_TRUE(Prefs::Atomically([] { Prefs::SetInt("Gem", 4); }));
  EXPECT_EQ(seen("Gem"), 4);
  sqlite3_close(other);
}

TEST_F(PrefsTest, InnerTransactionsJoinTheOuterOne) {
  Prefs::Open(path);
  {
    Prefs::Transaction outer;
    Prefs::SetInt("a", 1);
    {
      Prefs::Transaction inner;
      Prefs::SetInt("b", 2);
      EXPECT_TRUE(inner.Commit());
    }
    {
      // Left without Commit: it takes back c and the change of a from 1 to 10, but neither the
      // outer write of a nor b, which the earlier inner one had finished.
      Prefs::Transaction gaveUp;
      Prefs::SetInt("c", 3);
      Prefs::SetInt("a", 10);
    }
    EXPECT_EQ(Prefs::GetInt("a"), 1) << "the abandoned inner one undid only its own writes";
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_TRUE(Prefs::HasKey("b"));
    // Only the outermost commit makes anything durable.
    Prefs::Close();
  }
  Prefs::Open(path);
  // Even b is gone, although its inner Commit returned true: that only handed the write to the
  // outer transaction.
  EXPECT_TRUE(Prefs::All().empty()) << "closing with the outer one open rolled everything back";
  {
    Prefs::Transaction outer;
    // Atomically within a transaction joins it like any inner one, so b is stored by the outer
    // Commit.
    Prefs::Atomically([] { Prefs::SetInt("b", 2); });
    Prefs::SetInt("a", 1);
    EXPECT_TRUE(outer.Commit());
  }
  Prefs::Close();
  Prefs::Open(path);
  EXPECT_EQ(Prefs::GetInt("a"), 1);
  EXPECT_EQ(Prefs::GetInt("b"), 2);
}

// Every change a reader could see is announced: the key of a write or deletion, and "" for what may
// touch any key (DeleteAll, a rollback, reopening). Refused writes and reads announce nothing.
TEST_F(PrefsTest, ChangedAnnouncesEveryChangeAReaderWouldSee) {
  Prefs::Open(path);
  std::vector<std::string> heard;
  // Connected after Open, so the opening itself is not in the list. The key arrives as a view and
  // is copied, since it need not outlive the call.
  Connection listening = Prefs::Changed().Connect([&](std::string_view key) { heard.emplace_back(key); });
  Prefs::SetInt("a", 1);
  Prefs::SetFloat("b", 1.5f);
  Prefs::SetString("c", "x");
  Prefs::GetInt("a");
  Prefs::HasKey("b");
  Prefs::DeleteKey("c");
  // "c" appears twice, once for the write and once for the deletion.
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c", "c"})) << "reads announce nothing";

  heard.clear();
  {
    Prefs::Transaction kept;
    Prefs::SetInt("d", 4);
    EXPECT_TRUE(kept.Commit());
  }
  {
    Prefs::Transaction abandoned;
    Prefs::SetInt("a", 2);
    {
      // Ends before the outer one, also without Commit, so two rollbacks follow, the inner one
      // first; these are the two empty strings. The commit of `kept` adds nothing, as its write
      // was already announced.
      Prefs::Transaction inner;
      Prefs::SetInt("e", 5);
    }
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"d", "a", "e", "", ""}))
      << "the writes at once, then each rollback as a change of any key";
  EXPECT_EQ(Prefs::GetInt("a"), 1);

  heard.clear();
  Prefs::DeleteAll();
  Prefs::Close();
  Prefs::Open(path);
  // Three calls that may touch any key, three announcements.
  EXPECT_EQ(heard, (std::vector<std::string>{"", "", ""}));

  heard.clear();
  listening.Disconnect();
  Prefs::SetInt("a", 3);
  EXPECT_TRUE(heard.empty());
}

TEST_F(PrefsTest, TheWriteObserverCountsEveryWrite) {
  Prefs::Open(path);
  std::vector<int64_t> seen;
  // The observer captures a local vector by reference, so it has to be removed before the test
  // ends.
  Prefs::SetWriteObserver([&](int64_t n) { seen.push_back(n); });
  Prefs::SetInt("a", 1);
  Prefs::SetFloat("b", 1.5f);
  {
    // Writes count when they are made, not when they are committed: the text is number 3 and the
    // deletion number 4. Commit itself is not a write, so DeleteAll is number 5.
    Prefs::Transaction t;
    Prefs::SetString("c", "x");
    Prefs::DeleteKey("a");
    t.Commit();
  }
  Prefs::GetInt("b");
  Prefs::DeleteAll();
  Prefs::SetWriteObserver(nullptr);
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3, 4, 5})) << "reads do not count";
  EXPECT_EQ(Prefs::WriteCount(), 5);
}

// RINGWARDEN_ABORT_AFTER_WRITES ends the process right after the N-th write, as a kill would: what
// was committed stays, a transaction still open is gone.
TEST_F(PrefsTest, AbortAfterWritesEndsTheProcessAtThatWrite) {
  struct Case {
    const char* n;
    std::map<std::string, int> stored;
  };
  // The child writes a, then b and c in one transaction, then d. Stopping at write 2 or 3 falls
  // before the commit, so only a is left. Write 4 is d, after the commit, so all four are stored.
  const Case cases[] = {
      {"1", {{"a", 1}}},
      {"2", {{"a", 1}}},  // b is pending inside the transaction
      {"3", {{"a", 1}}},
      {"4", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}},
      {"9", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}},  // never reached: the child returns on its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Each case needs an empty store, or values from the one before would be counted.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The exit happens in a child process, since it would otherwise end the whole test run.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Set in the child only, and before Open, so the parent's own store is not affected.
      setenv("RINGWARDEN_ABORT_AFTER_WRITES", c.n, 1);
      Prefs::Open(path);
      Prefs::SetInt("a", 1);
      {
        Prefs::Transaction t;
        Prefs::SetInt("b", 2);
        Prefs::SetInt("c", 3);
        t.Commit();
      }
      Prefs::SetInt("d", 4);
      // _exit leaves without running the test framework's or any static clean-up in the child.
      // Status 3 tells the parent that the end was reached.
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The forced stop exits with 0, so only the case "9", with four writes made, gives 3.
    EXPECT_EQ(WEXITSTATUS(status), std::string(c.n) == "9" ? 3 : 0);
    Prefs::Open(path);
    std::map<std::string, int> stored;
    // std::get<int> would throw for another type, but the child stores only ints.
    for (const Prefs::Entry& e : Prefs::All()) stored[e.key] = std::get<int>(e.value);
    EXPECT_EQ(stored, c.stored);
    Prefs::Close();
  }
}

TEST_F(PrefsTest, UncreatableStoreStopsTheGameAndCreatesNothing) {
  // The parent folder does not exist, and Open must report that and not create it.
  std::string impossible = (dir / "no such folder" / "prefs.sqlite").string();
  EXPECT_THAT([&] { Prefs::Open(impossible); },
              ::testing::ThrowsMessage<StartupError>(::testing::HasSubstr(impossible)));
  // The store is in memory until the program exits.
  Prefs::SetInt("still", 3);
  EXPECT_EQ(Prefs::GetInt("still"), 3);
  EXPECT_FALSE(fs::exists(dir / "no such folder"));
}

}  // namespace
}  // namespace engine

#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include <sqlite3.h>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// The value column has no declared type on purpose: without a column affinity SQLite keeps each
// value in the storage class it was bound with (a REAL stays REAL, so -0.0 keeps its sign).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

constexpr const char* kTypeNames[] = {"int", "float", "string"};

struct Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* all = nullptr;
};

struct Store {
  sqlite3* db = nullptr;
  Statements st;
  std::string path;  // empty for the in-memory store
};

Store store;

// Resets a cached statement when the operation using it ends, whatever way it ends.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementUse() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

void FinalizeAll(Statements& st) {
  for (sqlite3_stmt** s : {&st.get, &st.set, &st.has, &st.remove, &st.removeAll, &st.all}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
}

void CloseStore() {
  FinalizeAll(store.st);
  if (store.db) sqlite3_close(store.db);
  store.db = nullptr;
  store.path.clear();
}

std::string ErrorText(sqlite3* db, int rc) {
  if (db) return fmt::format("{} ({})", sqlite3_errmsg(db), rc);
  return fmt::format("{} ({})", sqlite3_errstr(rc), rc);
}

// Why a store could not be used; code is the SQLite result that failed.
struct Failure {
  int code = SQLITE_OK;
  std::string reason;
};

bool Exec(sqlite3* db, const char* sql, Failure& failure) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  failure.code = rc;
  failure.reason = fmt::format("{}: {} ({})", sql, message ? message : sqlite3_errstr(rc), rc);
  sqlite3_free(message);
  return false;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out, Failure& failure) {
  int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
  if (rc == SQLITE_OK) return true;
  failure.code = rc;
  failure.reason = fmt::format("{}: {}", sql, ErrorText(db, rc));
  return false;
}

// The integrity check's single "ok" row, or the first problem it reports.
bool QuickCheck(sqlite3* db, Failure& failure) {
  sqlite3_stmt* stmt = nullptr;
  if (!Prepare(db, "PRAGMA quick_check", &stmt, failure)) return false;
  int rc = sqlite3_step(stmt);
  std::string first;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    first = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(stmt);
  if (rc == SQLITE_ROW && first == "ok") return true;
  // The report is several lines; the debug log wants one, and only its start.
  for (char& c : first) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  if (first.size() > 200) first = first.substr(0, 200) + "...";
  failure.code = rc == SQLITE_ROW ? SQLITE_CORRUPT : rc;
  failure.reason = rc == SQLITE_ROW ? "quick_check: " + first : "quick_check: " + ErrorText(db, rc);
  return false;
}

// Opens the database at path (":memory:" for the in-memory store) with its settings, schema and
// statements. On failure nothing stays open.
bool OpenStore(const std::string& path, Failure& failure) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    failure.code = rc;
    failure.reason = "open: " + ErrorText(db, rc);
    sqlite3_close(db);
    return false;
  }
  sqlite3_extended_result_codes(db, 1);
  // Until the file has passed every check, closing must not checkpoint a write-ahead log into it and
  // delete the log: a damaged store is kept byte for byte.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Another process (the prefs tool) may be writing for a moment.
  sqlite3_busy_timeout(db, 2000);

  Statements st;
  bool ok = true;
  if (sqlite3_db_readonly(db, "main") == 1) {
    failure.code = SQLITE_READONLY;
    failure.reason = "open: the file is read-only";
    ok = false;
  }
  ok = ok && Exec(db, "PRAGMA journal_mode=WAL", failure) && Exec(db, "PRAGMA synchronous=FULL", failure) &&
       QuickCheck(db, failure) && Exec(db, kSchema, failure);
  ok = ok && Prepare(db, "SELECT type, value FROM prefs WHERE key = ?1", &st.get, failure) &&
       Prepare(db,
               "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
               &st.set, failure) &&
       Prepare(db, "SELECT 1 FROM prefs WHERE key = ?1", &st.has, failure) &&
       Prepare(db, "DELETE FROM prefs WHERE key = ?1", &st.remove, failure) &&
       Prepare(db, "DELETE FROM prefs", &st.removeAll, failure) &&
       Prepare(db, "SELECT key, type, value FROM prefs ORDER BY key", &st.all, failure);
  if (!ok) {
    FinalizeAll(st);
    sqlite3_close(db);
    return false;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  store.db = db;
  store.st = st;
  store.path = path == ":memory:" ? "" : path;
  return true;
}

void OpenMemoryStore() {
  Failure failure;
  if (!OpenStore(":memory:", failure)) Log::Error("Prefs: cannot create the in-memory store: {}", failure.reason);
}

Store& Active() {
  if (!store.db) OpenMemoryStore();
  return store;
}

bool PathExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

std::string UtcStamp() {
  auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(Clock::UtcNow());
  std::time_t t = std::chrono::system_clock::to_time_t(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
  return buffer;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Which of the companion files were there before this run opened the store.
std::vector<std::string> ExistingCompanions(const std::string& path) {
  std::vector<std::string> found;
  for (const char* suffix : kCompanions) {
    if (PathExists(path + suffix)) found.emplace_back(suffix);
  }
  return found;
}

// Moves path and the companions it had before to a name that nothing has yet; companions that the
// failed check itself created hold nothing of the player's and are removed. Empty on failure.
std::string MoveAside(const std::string& path, const std::vector<std::string>& companions) {
  const std::string base = path + ".damaged-" + UtcStamp();
  auto taken = [](const std::string& name) {
    if (PathExists(name)) return true;
    for (const char* suffix : kCompanions) {
      if (PathExists(name + suffix)) return true;
    }
    return false;
  };
  std::string target = base;
  for (int n = 2; taken(target); ++n) target = fmt::format("{}-{}", base, n);

  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    Log::Error("Prefs: cannot move the damaged store {} aside to {}: {}", path, target, ec.message());
    return "";
  }
  for (const char* suffix : kCompanions) {
    const std::string from = path + suffix;
    if (!PathExists(from)) continue;
    if (std::find(companions.begin(), companions.end(), suffix) == companions.end()) {
      fs::remove(from, ec);
      continue;
    }
    fs::rename(from, target + suffix, ec);
    if (ec) Log::Error("Prefs: cannot move {} aside to {}{}: {}", from, target, suffix, ec.message());
  }
  return target;
}

// A non-empty file must start with SQLite's header. Checked before SQLite sees the file, so that a
// foreign file is not touched at all.
bool HeaderLooksWrong(const std::string& path, Failure& failure) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;  // missing (created) or not a file (open fails)
  std::ifstream in(path, std::ios::binary);
  char header[16] = {};
  in.read(header, sizeof header);
  std::streamsize got = in.gcount();
  if (got == 0) return false;  // an empty file is an empty database
  if (got == 16 && std::memcmp(header, "SQLite format 3", 16) == 0) return false;
  failure.code = SQLITE_NOTADB;
  failure.reason = "not an SQLite database";
  return true;
}

bool IsBusy(int code) {
  int primary = code & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::optional<Prefs::Type> TypeFromName(const unsigned char* text) {
  if (!text) return std::nullopt;
  std::string_view name(reinterpret_cast<const char*>(text));
  for (int i = 0; i < 3; ++i) {
    if (name == kTypeNames[i]) return static_cast<Prefs::Type>(i);
  }
  return std::nullopt;
}

std::string ColumnString(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  int bytes = sqlite3_column_bytes(stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)) : std::string();
}

float ColumnFloat(sqlite3_stmt* stmt, int column) {
  // SQLite stores a NaN as NULL.
  if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(sqlite3_column_double(stmt, column));
}

int ColumnInt(sqlite3_stmt* stmt, int column) {
  return static_cast<int>(sqlite3_column_int64(stmt, column));
}

// The value in valueColumn of the current row, read as type.
std::variant<int, float, std::string> ColumnValue(sqlite3_stmt* stmt, int valueColumn, Prefs::Type type) {
  switch (type) {
    case Prefs::Type::Int: return ColumnInt(stmt, valueColumn);
    case Prefs::Type::Float: return ColumnFloat(stmt, valueColumn);
    case Prefs::Type::String: return ColumnString(stmt, valueColumn);
  }
  return 0;
}

void BindKey(sqlite3_stmt* stmt, const std::string& key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Runs the upsert with the value already bound to ?3.
void StepSet(const std::string& key, Prefs::Type type) {
  sqlite3_stmt* stmt = store.st.set;
  BindKey(stmt, key);
  sqlite3_bind_text(stmt, 2, kTypeNames[static_cast<int>(type)], -1, SQLITE_STATIC);
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) Log::Error("Prefs: cannot write {}: {}", key, ErrorText(store.db, rc));
}

// The row of key when it holds the wanted type; the statement stays on the row until use ends.
bool FindTyped(const std::string& key, Prefs::Type wanted) {
  sqlite3_stmt* stmt = Active().st.get;
  if (!stmt) return false;
  BindKey(stmt, key);
  if (sqlite3_step(stmt) != SQLITE_ROW) return false;
  return TypeFromName(sqlite3_column_text(stmt, 0)) == wanted;
}

}  // namespace

bool Prefs::Open(const std::string& path) {
  CloseStore();
  const std::vector<std::string> companions = ExistingCompanions(path);
  Failure failure;
  if (!HeaderLooksWrong(path, failure) && OpenStore(path, failure)) return true;

  if (IsBusy(failure.code)) {
    // A store in use by another process is not damaged: leave it alone.
    Log::Error("Prefs: {} is in use ({}); keeping preferences in memory", path, failure.reason);
    OpenMemoryStore();
    return false;
  }
  if (PathExists(path)) {
    std::string moved = MoveAside(path, companions);
    if (moved.empty()) {
      OpenMemoryStore();
      return false;
    }
    Log::Warning("Prefs: damaged store {} moved aside to {} ({}); starting a fresh store", path, moved,
                 failure.reason);
  }
  Failure fresh;
  if (OpenStore(path, fresh)) return true;
  Log::Error("Prefs: cannot create a store at {} ({}); keeping preferences in memory", path, fresh.reason);
  OpenMemoryStore();
  return false;
}

void Prefs::Close() {
  CloseStore();
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  StatementUse use(Active().st.get);
  return FindTyped(key, Type::Int) ? ColumnInt(store.st.get, 1) : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
  StatementUse use(Active().st.get);
  return FindTyped(key, Type::Float) ? ColumnFloat(store.st.get, 1) : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  StatementUse use(Active().st.get);
  return FindTyped(key, Type::String) ? ColumnString(store.st.get, 1) : defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
  StatementUse use(Active().st.set);
  sqlite3_bind_int64(store.st.set, 3, value);
  StepSet(key, Type::Int);
}

void Prefs::SetFloat(const std::string& key, float value) {
  StatementUse use(Active().st.set);
  // The float's own double value, so reading it back as a float gives the same bits.
  sqlite3_bind_double(store.st.set, 3, static_cast<double>(value));
  StepSet(key, Type::Float);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  StatementUse use(Active().st.set);
  sqlite3_bind_text(store.st.set, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  StepSet(key, Type::String);
}

bool Prefs::HasKey(const std::string& key) {
  StatementUse use(Active().st.has);
  BindKey(store.st.has, key);
  return sqlite3_step(store.st.has) == SQLITE_ROW;
}

void Prefs::DeleteKey(const std::string& key) {
  StatementUse use(Active().st.remove);
  BindKey(store.st.remove, key);
  int rc = sqlite3_step(store.st.remove);
  if (rc != SQLITE_DONE) Log::Error("Prefs: cannot delete {}: {}", key, ErrorText(store.db, rc));
}

void Prefs::DeleteAll() {
  StatementUse use(Active().st.removeAll);
  int rc = sqlite3_step(store.st.removeAll);
  if (rc != SQLITE_DONE) Log::Error("Prefs: cannot delete all keys: {}", ErrorText(store.db, rc));
}

std::vector<Prefs::Entry> Prefs::All() {
  std::vector<Entry> entries;
  StatementUse use(Active().st.all);
  sqlite3_stmt* stmt = store.st.all;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::optional<Type> type = TypeFromName(sqlite3_column_text(stmt, 1));
    if (!type) continue;  // written by something else than this class
    entries.push_back({ColumnString(stmt, 0), *type, ColumnValue(stmt, 2, *type)});
  }
  return entries;
}

std::optional<Prefs::Entry> Prefs::Find(const std::string& key) {
  StatementUse use(Active().st.get);
  sqlite3_stmt* stmt = store.st.get;
  BindKey(stmt, key);
  if (sqlite3_step(stmt) != SQLITE_ROW) return std::nullopt;
  std::optional<Type> type = TypeFromName(sqlite3_column_text(stmt, 0));
  if (!type) return std::nullopt;
  return Entry{key, *type, ColumnValue(stmt, 1, *type)};
}

}  // namespace engine

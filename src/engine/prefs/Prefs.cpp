#include "engine/prefs/Prefs.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include <sqlite3.h>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/StartupError.h"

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
  int transactionDepth = 0;
  uint64_t generation = 0;  // changes whenever a store is opened or closed
  // Why the file refused a write; once set, nothing more is written until the store is reopened.
  std::string writeFailure;
};

Store store;

// The kill-test hooks.
struct WriteHooks {
  int64_t count = 0;
  int64_t abortAfter = 0;  // 0: never
  std::function<void(int64_t)> observer;
};

WriteHooks hooks;

// Runs at open and at run time: a single-row commit by the prefs tool takes far less, and a store
// held longer by another program must not stall every frame that writes.
constexpr int kBusyTimeoutMs = 250;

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
  // Closing with a transaction open rolls it back, as a crash would.
  if (store.db) sqlite3_close(store.db);
  store.db = nullptr;
  store.path.clear();
  store.transactionDepth = 0;
  store.writeFailure.clear();
  ++store.generation;
}

std::string ErrorText(sqlite3* db, int rc) {
  if (db) return fmt::format("{} ({})", sqlite3_errmsg(db), rc);
  return fmt::format("{} ({})", sqlite3_errstr(rc), rc);
}

// Why a store could not be used; code is the SQLite result that failed. damaged is set only when
// the file itself is proven bad (its bytes or its schema), the one case where it may be moved aside.
struct Failure {
  int code = SQLITE_OK;
  std::string reason;
  bool damaged = false;
  bool foreign = false;  // a sound database of another program (damaged is set too)
};

bool IsDamageCode(int code) {
  int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool Exec(sqlite3* db, const char* sql, Failure& failure) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  failure.code = rc;
  failure.reason = fmt::format("{}: {} ({})", sql, message ? message : sqlite3_errstr(rc), rc);
  failure.damaged = IsDamageCode(rc);
  sqlite3_free(message);
  return false;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out, Failure& failure) {
  int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
  if (rc == SQLITE_OK) return true;
  failure.code = rc;
  failure.reason = fmt::format("{}: {}", sql, ErrorText(db, rc));
  // Our own statements fail to compile only against another schema.
  failure.damaged = IsDamageCode(rc) || (rc & 0xFF) == SQLITE_ERROR;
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
  failure.damaged = rc == SQLITE_ROW || IsDamageCode(rc);
  return false;
}

// A name from another program's schema, fit for one log line.
std::string SchemaName(const unsigned char* text) {
  std::string name = text ? reinterpret_cast<const char*>(text) : "";
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return Log::Quote(name, 60);
}

// Whether the database is a preference store: no schema at all (a fresh file, or one whose
// creation was cut short) or our prefs table alone, with our three columns. Anything else belongs
// to another program and must not be adopted. Reads only. hasPrefs tells whether the table is there.
bool IsOurs(sqlite3* db, bool& hasPrefs, Failure& failure) {
  hasPrefs = false;
  sqlite3_stmt* stmt = nullptr;
  if (!Prepare(db, "SELECT type, name FROM sqlite_master", &stmt, failure)) return false;
  std::string other;
  int others = 0;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string type = SchemaName(sqlite3_column_text(stmt, 0));
    const std::string name = SchemaName(sqlite3_column_text(stmt, 1));
    if (type == "table" && name == "prefs") {
      hasPrefs = true;
    } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) {
      if (others++ == 0) other = type + " '" + name + "'";
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    failure.code = rc;
    failure.reason = "reading the schema: " + ErrorText(db, rc);
    failure.damaged = IsDamageCode(rc);
    return false;
  }
  if (others == 0 && hasPrefs) {
    std::vector<std::string> columns;
    stmt = nullptr;
    if (!Prepare(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", &stmt, failure)) return false;
    while (sqlite3_step(stmt) == SQLITE_ROW) columns.push_back(SchemaName(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    if (columns == std::vector<std::string>{"key", "type", "value"}) return true;
    failure.reason = "its prefs table has other columns";
  } else if (others > 0) {
    failure.reason = others == 1 ? fmt::format("it holds {}", other)
                                 : fmt::format("it holds {} and {} more", other, others - 1);
  } else {
    return true;
  }
  failure.code = SQLITE_ERROR;
  failure.damaged = true;
  failure.foreign = true;
  return false;
}

// How a store is opened: by the game (read-write, write-ahead log, schema created, writability
// checked) or for inspection (read-only, nothing in the file or its folder changed).
enum class Mode { Game, Inspect };

// SQLite's URI for path with the given query; '%', '?' and '#' in the path are escaped.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

bool PrepareStatements(sqlite3* db, Statements& st, Failure& failure) {
  return Prepare(db, "SELECT type, value FROM prefs WHERE key = ?1", &st.get, failure) &&
         Prepare(db,
                 "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 &st.set, failure) &&
         Prepare(db, "SELECT 1 FROM prefs WHERE key = ?1", &st.has, failure) &&
         Prepare(db, "DELETE FROM prefs WHERE key = ?1", &st.remove, failure) &&
         Prepare(db, "DELETE FROM prefs", &st.removeAll, failure) &&
         Prepare(db, "SELECT key, type, value FROM prefs ORDER BY key", &st.all, failure);
}

// Takes the write lock and gives it back at once: a store that another program holds, or that
// cannot be written, is found here rather than at the first write of a session.
bool CheckWritable(sqlite3* db, Failure& failure) {
  if (!Exec(db, "BEGIN IMMEDIATE", failure)) return false;
  return Exec(db, "ROLLBACK", failure);
}

// Opens the database at path (":memory:" for the in-memory store) with its settings, schema and
// statements. On failure nothing stays open. An inspected file without the prefs table and without
// any other table fails with code SQLITE_EMPTY: it is an empty store.
bool OpenStore(const std::string& path, Mode mode, bool noCompanions, Failure& failure) {
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  if (mode == Mode::Game) {
    rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  } else {
    // Without a log beside it the file holds every committed write, and an immutable open reads it
    // without creating the -wal and -shm files that a plain read-only open leaves behind.
    const std::string uri = FileUri(path, noCompanions ? "immutable=1" : "mode=ro");
    rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  }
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
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  Statements st;
  bool ok = true;
  if (mode == Mode::Game) {
    if (sqlite3_db_readonly(db, "main") == 1) {
      failure.code = SQLITE_READONLY;
      failure.reason = "open: the file is read-only";
      ok = false;
    }
    // The checks come before the journal switch and the table creation, which would rewrite a
    // damaged file or adopt another program's.
    bool hasPrefs = false;
    ok = ok && QuickCheck(db, failure) && IsOurs(db, hasPrefs, failure) &&
         Exec(db, "PRAGMA journal_mode=WAL", failure) &&
         Exec(db, "PRAGMA synchronous=FULL", failure) && Exec(db, kSchema, failure) &&
         PrepareStatements(db, st, failure) && CheckWritable(db, failure);
  } else {
    bool hasPrefs = false;
    ok = QuickCheck(db, failure) && IsOurs(db, hasPrefs, failure);
    if (ok && !hasPrefs) {
      ok = false;
      failure.code = SQLITE_EMPTY;
      failure.reason = "empty";
    }
    ok = ok && PrepareStatements(db, st, failure);
  }
  if (!ok) {
    FinalizeAll(st);
    sqlite3_close(db);
    return false;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  store.db = db;
  store.st = st;
  store.path = path == ":memory:" ? "" : path;
  ++store.generation;
  return true;
}

void OpenMemoryStore() {
  Failure failure;
  if (!OpenStore(":memory:", Mode::Game, false, failure)) Log::Error("Prefs: cannot create the in-memory store: {}", failure.reason);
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
// label names the new file's kind ("damaged", "foreign").
std::string MoveAside(const std::string& path, const std::vector<std::string>& companions, const char* label) {
  const std::string base = path + "." + label + "-" + UtcStamp();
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
    Log::Error("Prefs: cannot move the {} store {} aside to {}: {}", label, path, target, ec.message());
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
  failure.damaged = true;
  return true;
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

// The first write the database refuses (held by another program past the busy timeout, disk
// full, an I/O error) ends the writing: later writes would store a session with a hole in it, and a
// transaction that lost a write must not commit the rest. The game stops on it; the store keeps
// everything committed before.
void WriteRefused(const std::string& what, int rc) {
  if (!store.writeFailure.empty()) return;
  const int primary = rc & 0xFF;
  const std::string name = store.path.empty() ? std::string("the in-memory store") : store.path;
  const std::string why = primary == SQLITE_BUSY || primary == SQLITE_LOCKED
                              ? std::string("it is in use by another program")
                              : ErrorText(store.db, rc);
  store.writeFailure = fmt::format("{} cannot be written ({})", name, why);
  // A debug-log note only: the one who stops the game tells the player.
  Log::Info("Prefs: cannot write {}: {}; nothing more is written to this store", what, ErrorText(store.db, rc));
}

// True when writing has ended (see WriteRefused): the write is refused without reaching the file.
bool WritingEnded() {
  return !Active().writeFailure.empty();
}

// Runs the upsert with the value already bound to ?3.
bool StepSet(const std::string& key, Prefs::Type type) {
  sqlite3_stmt* stmt = store.st.set;
  BindKey(stmt, key);
  sqlite3_bind_text(stmt, 2, kTypeNames[static_cast<int>(type)], -1, SQLITE_STATIC);
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return true;
  WriteRefused(key, rc);
  return false;
}

// Counts a write that reached the database, after its statement is reset.
bool AfterWrite(bool written) {
  if (!written) return false;
  ++hooks.count;
  if (hooks.observer) hooks.observer(hooks.count);
  if (hooks.abortAfter > 0 && hooks.count == hooks.abortAfter && !store.path.empty()) _exit(0);
  return true;
}

// Tells the listeners of Changed; an empty key stands for every key.
void Announce(std::string_view key) {
  Prefs::Changed().Emit(key);
}

// Announces a change of every key when the scope ends, however it ends: Open may throw after it
// closed the store that was open.
struct AnnounceAllAtEnd {
  AnnounceAllAtEnd() = default;
  AnnounceAllAtEnd(const AnnounceAllAtEnd&) = delete;
  AnnounceAllAtEnd& operator=(const AnnounceAllAtEnd&) = delete;
  ~AnnounceAllAtEnd() { Announce({}); }
};

// RINGWARDEN_ABORT_AFTER_WRITES: a positive whole number, or nothing.
int64_t AbortAfterFromEnvironment() {
  const char* text = std::getenv("RINGWARDEN_ABORT_AFTER_WRITES");
  if (!text || !*text) return 0;
  int64_t n = 0;
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, n);
  if (ec != std::errc() || ptr != end || n < 1) {
    Log::Warning("Prefs: RINGWARDEN_ABORT_AFTER_WRITES must be a positive whole number; ignored");
    return 0;
  }
  return n;
}

// The one-line message of a store that Open must leave alone.
std::string RefusalText(const std::string& path, const Failure& failure) {
  const int primary = failure.code & 0xFF;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return fmt::format("{} is in use by another program; nothing was changed", path);
  const bool exists = PathExists(path);
  const fs::path folder = fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path();
  if (exists && access(path.c_str(), W_OK) != 0) return fmt::format("{} is read-only; nothing was changed", path);
  if (access(folder.c_str(), W_OK) != 0) {
    return exists ? fmt::format("{} cannot be written: its folder is read-only; nothing was changed", path)
                  : fmt::format("cannot create the preference store {}: its folder is read-only or missing", path);
  }
  if (primary == SQLITE_READONLY) return fmt::format("{} is read-only; nothing was changed", path);
  if (!exists) return fmt::format("cannot create the preference store {} ({})", path, failure.reason);
  return fmt::format("{} cannot be used ({}); nothing was changed", path, failure.reason);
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

void Prefs::Open(const std::string& path) {
  AnnounceAllAtEnd announce;
  CloseStore();
  const std::vector<std::string> companions = ExistingCompanions(path);
  Failure failure;
  const bool opened = !HeaderLooksWrong(path, failure) && OpenStore(path, Mode::Game, companions.empty(), failure);
  if (!opened) {
    // Only a file proven bad is moved aside; one that is merely locked or read-only holds the
    // player's progress and is left exactly as it is.
    if (!failure.damaged || !PathExists(path)) throw StartupError(RefusalText(path, failure));
    // Another program's database is set aside as it is, never adopted: no table added, no journal
    // switch.
    const char* kind = failure.foreign ? "not a preference store" : "damaged";
    std::string moved = MoveAside(path, companions, failure.foreign ? "foreign" : "damaged");
    if (moved.empty())
      throw StartupError(fmt::format("{} is {} ({}) and cannot be moved aside; nothing was changed", path, kind,
                                     failure.reason));
    Log::Warning("Prefs: {} is {} ({}); moved aside, untouched, to {}; starting an empty store", path, kind,
                 failure.reason, moved);
    Failure fresh;
    if (!OpenStore(path, Mode::Game, true, fresh)) throw StartupError(RefusalText(path, fresh));
  }
  hooks.count = 0;
  hooks.abortAfter = AbortAfterFromEnvironment();
}

void Prefs::OpenReadOnly(const std::string& path) {
  AnnounceAllAtEnd announce;
  CloseStore();
  std::error_code ec;
  if (!PathExists(path)) return;  // nothing stored yet: the empty in-memory store
  if (!fs::is_regular_file(path, ec)) throw StartupError(fmt::format("{} is not a file", path));
  Failure failure;
  const bool opened = !HeaderLooksWrong(path, failure) &&
                      OpenStore(path, Mode::Inspect, ExistingCompanions(path).empty(), failure);
  if (opened || failure.code == SQLITE_EMPTY) return;
  const int primary = failure.code & 0xFF;
  if (failure.foreign)
    throw StartupError(fmt::format("{} is not a preference store ({}); nothing was changed", path, failure.reason));
  if (failure.damaged)
    throw StartupError(fmt::format("{} is damaged ({}); nothing was changed", path, failure.reason));
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    throw StartupError(fmt::format("{} is in use by another program; nothing was changed", path));
  throw StartupError(fmt::format("{} cannot be read ({})", path, failure.reason));
}

void Prefs::Close() {
  AnnounceAllAtEnd announce;
  CloseStore();
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  StatementUse use(Active().st.get);
  return FindTyped(key, Type::Int) ? ColumnInt(store.st.get, 1) : defaultValue;
}

int64_t Prefs::GetInt64(const std::string& key, int64_t defaultValue) {
  StatementUse use(Active().st.get);
  return FindTyped(key, Type::Int) ? sqlite3_column_int64(store.st.get, 1) : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
  StatementUse use(Active().st.get);
  return FindTyped(key, Type::Float) ? ColumnFloat(store.st.get, 1) : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  StatementUse use(Active().st.get);
  return FindTyped(key, Type::String) ? ColumnString(store.st.get, 1) : defaultValue;
}

bool Prefs::SetInt(const std::string& key, int value) {
  if (WritingEnded()) return false;
  bool written = false;
  {
    StatementUse use(Active().st.set);
    sqlite3_bind_int64(store.st.set, 3, value);
    written = StepSet(key, Type::Int);
  }
  if (!AfterWrite(written)) return false;
  Announce(key);
  return true;
}

bool Prefs::SetFloat(const std::string& key, float value) {
  if (WritingEnded()) return false;
  bool written = false;
  {
    StatementUse use(Active().st.set);
    // The float's own double value, so reading it back as a float gives the same bits.
    sqlite3_bind_double(store.st.set, 3, static_cast<double>(value));
    written = StepSet(key, Type::Float);
  }
  if (!AfterWrite(written)) return false;
  Announce(key);
  return true;
}

bool Prefs::SetString(const std::string& key, const std::string& value) {
  if (WritingEnded()) return false;
  bool written = false;
  {
    StatementUse use(Active().st.set);
    sqlite3_bind_text(store.st.set, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    written = StepSet(key, Type::String);
  }
  if (!AfterWrite(written)) return false;
  Announce(key);
  return true;
}

bool Prefs::HasKey(const std::string& key) {
  StatementUse use(Active().st.has);
  BindKey(store.st.has, key);
  return sqlite3_step(store.st.has) == SQLITE_ROW;
}

bool Prefs::DeleteKey(const std::string& key) {
  if (WritingEnded()) return false;
  int rc = SQLITE_OK;
  {
    StatementUse use(Active().st.remove);
    BindKey(store.st.remove, key);
    rc = sqlite3_step(store.st.remove);
  }
  if (rc != SQLITE_DONE) WriteRefused("the deletion of " + key, rc);
  if (!AfterWrite(rc == SQLITE_DONE)) return false;
  Announce(key);
  return true;
}

bool Prefs::DeleteAll() {
  if (WritingEnded()) return false;
  int rc = SQLITE_OK;
  {
    StatementUse use(Active().st.removeAll);
    rc = sqlite3_step(store.st.removeAll);
  }
  if (rc != SQLITE_DONE) WriteRefused("the deletion of every key", rc);
  if (!AfterWrite(rc == SQLITE_DONE)) return false;
  Announce({});
  return true;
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

namespace {

// Runs sql on the open store; false with a debug-log line when it fails.
bool Run(const std::string& sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(store.db, sql.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK)
    Log::Error("Prefs: {}: {} ({})", sql, message ? message : sqlite3_errstr(rc), rc);
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

std::string SavepointName(int depth) {
  return fmt::format("rw_{}", depth);
}

}  // namespace

Prefs::Transaction::Transaction() {
  Active();
  depth = store.transactionDepth + 1;
  generation = store.generation;
  if (depth == 1) {
    // The write lock up front, so the first write cannot find a newer snapshot. Held by another
    // program past the busy timeout, the writes cannot be stored: writing ends, and a deferred
    // begin keeps the bookkeeping (and the reads inside) as they would be.
    if (!WritingEnded()) {
      const int rc = sqlite3_exec(store.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) WriteRefused("a transaction", rc);
    }
    if (sqlite3_get_autocommit(store.db)) Run("BEGIN");
  } else {
    Run("SAVEPOINT " + SavepointName(depth));
  }
  store.transactionDepth = depth;
}

Prefs::Transaction::~Transaction() {
  if (finished || generation != store.generation || depth != store.transactionDepth) return;
  if (depth == 1) {
    Run("ROLLBACK");
  } else {
    Run("ROLLBACK TO " + SavepointName(depth));
    Run("RELEASE " + SavepointName(depth));
  }
  store.transactionDepth = depth - 1;
  Announce({});
}

bool Prefs::Transaction::Commit() {
  if (finished) return false;
  if (generation != store.generation) {
    Log::Error("Prefs: a transaction outlived its store; its writes are gone");
    finished = true;
    return false;
  }
  if (depth != store.transactionDepth) {
    Log::Error("Prefs: a transaction committed while an inner one is open; it stays open");
    return false;
  }
  finished = true;
  store.transactionDepth = depth - 1;
  if (depth > 1) return Run("RELEASE " + SavepointName(depth)) && store.writeFailure.empty();
  // A transaction that lost a write stores none of them.
  if (store.writeFailure.empty()) {
    const int rc = sqlite3_exec(store.db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    WriteRefused("a transaction's commit", rc);
  }
  // A failed commit may leave the transaction open; the writes are undone either way.
  if (!sqlite3_get_autocommit(store.db)) Run("ROLLBACK");
  Announce({});
  return false;
}

// Never destroyed: a store closed from another static's destructor at exit still finds it.
Signal<std::string_view>& Prefs::Changed() {
  static auto* changed = new Signal<std::string_view>();
  return *changed;
}

void Prefs::SetWriteObserver(std::function<void(int64_t)> observer) {
  hooks.observer = std::move(observer);
}

int64_t Prefs::WriteCount() {
  return hooks.count;
}

std::string Prefs::WriteFailure() {
  return store.writeFailure;
}

}  // namespace engine

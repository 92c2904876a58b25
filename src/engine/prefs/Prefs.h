#pragma once
// The preference store: a persistent key-value store of ints, floats and texts on SQLite.
// Outside a transaction every write is its own committed transaction before the call returns
// (write-ahead log, full sync); a Transaction groups several writes into one commit. A damaged
// database, or another program's, is moved aside (never altered) with a debug-log line, and the game
// continues with a fresh store. An intact store that cannot be written is never moved aside: opening
// it stops the game with a StartupError instead of a session whose progress would be lost; a write
// it refuses later ends the writing (WriteFailure), and the game stops on that. Without Open the
// store lives in memory.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Signal.h"

namespace engine {

class Prefs {
 public:
  enum class Type { Int, Float, String };
  struct Entry {
    std::string key;
    Type type;
    std::variant<int, float, std::string> value;
  };

  // Opens (creating) the store at path for reading and writing; closes any store open before.
  // A damaged file (not an SQLite database, fails the quick check) is renamed to
  // path + ".damaged-YYYYMMDD-HHMMSS" (with its -wal/-shm), and a sound database that is not a
  // preference store (any table, index, view or trigger besides our prefs table, or a prefs table
  // of other columns) to path + ".foreign-YYYYMMDD-HHMMSS", untouched; a fresh store is created.
  // Throws StartupError, naming the file and leaving it as it was, when the store is intact but
  // cannot be written (a read-only file or folder), is locked by another program, cannot be
  // created, or is damaged but cannot be moved aside. The store then lives in memory.
  static void Open(const std::string& path);
  // Opens the store at path for inspection: read-only, no journal switch, no table creation, no
  // file created or moved aside; a running game's store reads as it was at its last commit. A
  // missing or empty file reads as an empty store. Throws StartupError naming the file when it is
  // damaged, not a preference store, or cannot be read.
  static void OpenReadOnly(const std::string& path);
  // Closes the file, rolling back an unfinished transaction; the store falls back to an empty
  // in-memory one.
  static void Close();

  // A key that is missing, or stored with another type, gives the default.
  static int GetInt(const std::string& key, int defaultValue = 0);
  // The stored integer whole, as 64 bits: GetInt wraps one outside int's range.
  static int64_t GetInt64(const std::string& key, int64_t defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  // The writes return false (with a debug-log line) when the database refused them. The first
  // refusal ends the writing until the store is reopened: every later write returns false at once
  // and every transaction rolls back, so the file keeps the state of the last commit before it.
  static bool SetInt(const std::string& key, int value);
  static bool SetFloat(const std::string& key, float value);
  static bool SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static bool DeleteKey(const std::string& key);
  static bool DeleteAll();

  // Every entry, sorted by key.
  static std::vector<Entry> All();
  static std::optional<Entry> Find(const std::string& key);

  // Several writes committed together: a kill or a failure at any point leaves the store either
  // before all of them or after all of them. Reads inside see the pending writes. Transactions
  // nest: an inner one joins the outer one, so its writes commit with the outermost; an inner one
  // destroyed without Commit undoes only its own writes. An outermost one destroyed without
  // Commit undoes everything it wrote.
  class Transaction {
   public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Commits (outermost) or hands the writes to the enclosing transaction. False (logged) when
    // the database refused the commit or writing has ended (WriteFailure): the writes are then
    // rolled back.
    bool Commit();

   private:
    int depth = 0;
    uint64_t generation = 0;
    bool finished = false;
  };
  // Runs fn inside a Transaction and commits it; an exception from fn rolls everything back.
  template <typename Fn>
  static bool Atomically(Fn&& fn) {
    Transaction transaction;
    fn();
    return transaction.Commit();
  }

  // Raised after each change the store's readers would see: with the key after a write or a
  // deletion that reached the database (inside a transaction too, as reads there see it), and with
  // an empty key when any key may have changed (DeleteAll, a transaction rolled back, a store opened
  // or closed). A value read every few frames can so be kept and read again only when it changed.
  // Listeners must not throw.
  static Signal<std::string_view>& Changed();

  // For kill tests. Every write that reached the database (Set*, DeleteKey, DeleteAll; committed
  // outside a transaction, pending inside one) counts, from 1 after each Open. The observer is
  // called after each with its number. With RINGWARDEN_ABORT_AFTER_WRITES=N in the environment,
  // a store opened by Open ends the process with _exit(0) right after write N, as a kill would.
  static void SetWriteObserver(std::function<void(int64_t write)> observer);
  static int64_t WriteCount();

  // Empty while writing goes on; after a refused write, one line saying which file could not be
  // written and why (e.g. "... cannot be written (it is in use by another program)").
  static std::string WriteFailure();
};

}  // namespace engine

#pragma once
// The preference store: a persistent key-value store of ints, floats and texts on SQLite.
// Every write is its own committed transaction before the call returns (write-ahead log, full sync).
// A database that cannot be opened or is damaged is moved aside (never overwritten) with a debug-log
// line, and the game continues with an empty store. Without Open the store lives in memory.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Prefs {
 public:
  enum class Type { Int, Float, String };
  struct Entry {
    std::string key;
    Type type;
    std::variant<int, float, std::string> value;
  };

  // Opens (creating) the store at path; closes any store open before. A file that is not a usable
  // store (cannot be opened, not a database, fails the quick check, foreign schema) is renamed to
  // path + ".damaged-YYYYMMDD-HHMMSS" (with its -wal/-shm) and a fresh store is created. Returns
  // false when no store could be used at path (the store then lives in memory); a store locked by
  // another process is left alone.
  static bool Open(const std::string& path);
  // Closes the file; the store falls back to an empty in-memory one.
  static void Close();

  // A key that is missing, or stored with another type, gives the default.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Every entry, sorted by key.
  static std::vector<Entry> All();
  static std::optional<Entry> Find(const std::string& key);
};

}  // namespace engine

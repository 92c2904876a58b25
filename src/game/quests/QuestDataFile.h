#pragma once
// Reading the two quest resource files and their numbers defensively: the files are authored by
// hand, so a missing file, broken JSON or a value of the wrong kind is reported in the debug log
// (naming the file) and read as nothing, never as a crash.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class QuestDataFile {
 public:
  // The parsed resource at path when it is a JSON object whose member listKey is an object;
  // otherwise none, with one debug-log line naming the file and the problem.
  static std::optional<nlohmann::ordered_json> Load(const std::string& path, const std::string& listKey);

  // A JSON number as an int (fractions truncated, clamped to the int range); fallback for
  // anything else.
  static int ToInt(const nlohmann::ordered_json& value, int fallback = 0);
  // The member key of an object as an int; fallback when absent or not a number.
  static int MemberInt(const nlohmann::ordered_json& object, const char* key, int fallback = 0);
  // A stored float component as an int: truncated, clamped, non-finite as 0.
  static int StoredInt(float value);
  static int SaturatingAdd(int a, int b);
  static int SaturatingMultiply(int a, int b);
};

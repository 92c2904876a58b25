/*
 * Turns quest JSON and its numbers into plain ints that stay in range. Load yields a document only
 * when the text parses and holds the wanted object, and the number readers and arithmetic helpers
 * clamp at the int limits, so callers can add up stars and rewards without testing for overflow
 * themselves.
 */
#include "game/quests/QuestDataFile.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

int ClampToInt(double value) {
  // NaN fails both comparisons below, and casting it or an out-of-range double to int is
  // undefined.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

int ClampToInt(int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

std::optional<nlohmann::ordered_json> QuestDataFile::Load(const std::string& path, const std::string& listKey) {
  std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Warning("\"{}\" is missing: no entries loaded", path);
    return std::nullopt;
  }
  // The false argument turns exceptions off: broken text gives a discarded value, tested next.
  nlohmann::ordered_json document = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (document.is_discarded()) {
    engine::Log::Warning("\"{}\" is not valid JSON: no entries loaded", path);
    return std::nullopt;
  }
  if (!document.is_object() || !document.contains(listKey) || !document[listKey].is_object()) {
    engine::Log::Warning("\"{}\" has no object \"{}\": no entries loaded", path, listKey);
    return std::nullopt;
  }
  return document;
}

int QuestDataFile::ToInt(const nlohmann::ordered_json& value, int fallback) {
  // Tested first because is_number_integer is also true for unsigned values, and one above the
  // int64_t range would come out wrong as int64_t.
  if (value.is_number_unsigned()) {
    const uint64_t u = value.get<uint64_t>();
    return u > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(u);
  }
  if (value.is_number_integer()) return ClampToInt(value.get<int64_t>());
  if (value.is_number_float()) return ClampToInt(value.get<double>());
  return fallback;
}

int QuestDataFile::MemberInt(const nlohmann::ordered_json& object, const char* key, int fallback) {
  if (!object.is_object()) return fallback;
  auto it = object.find(key);
  return it == object.end() ? fallback : ToInt(*it, fallback);
}

int QuestDataFile::StoredInt(float value) {
  if (!std::isfinite(value)) return 0;
  return ClampToInt(static_cast<double>(value));
}

// The sum is formed in 64 bits, where two ints cannot overflow: 2147483647 + 1 becomes 2147483647.
int QuestDataFile::SaturatingAdd(int a, int b) { return ClampToInt(static_cast<int64_t>(a) + b); }

int QuestDataFile::SaturatingMultiply(int a, int b) { return ClampToInt(static_cast<int64_t>(a) * b); }

/*
 * Reads the balance numbers of one research item from its JSON record and reports members that are
 * missing or unusable instead of failing. FromJson fills the struct through two readers:
 * ReadNumberAsText sends decimals through their text form, and ReadInt uses ToInt to truncate and
 * clamp whole numbers. The caller's where text is passed along to both so that a log line points
 * at the record.
 */
#include "game/research/ResearchItemRecord.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "game/core/GlobalVars.h"
#include "game/core/NumberFormat.h"

ResearchItemRecord ResearchItemRecord::FromJson(const nlohmann::ordered_json& record, const std::string& where) {
  ResearchItemRecord r;
  // Returning the default struct lets the item stay in the lab, with zeros and a timeMulti of 1.
  if (!record.is_object()) {
    engine::Log::Warning("{}: the item record is not an object; the item has no value or price", where);
    return r;
  }
  r.startValue = ReadNumberAsText(record, "startValue", where);
  r.levelUpBase = ReadNumberAsText(record, "levelUpBase", where);
  r.levelUpMulti = ReadNumberAsText(record, "levelUpMulti", where);
  r.maxValue = ReadNumberAsText(record, "maxValue", where);
  r.lvlupStartCrystal = ReadInt(record, "lvlupStartCrystal", where);
  r.lvlupBaseCrystalPrice = ReadInt(record, "lvlupBaseCrystalPrice", where);
  r.lvlupMultiCrystalPrice = ReadInt(record, "lvlupMultiCrystalPrice", where);
  // A record without a time multiplier simply uses the shared durations.
  r.timeMulti = record.contains("timeMulti") ? ReadNumberAsText(record, "timeMulti", where, 1) : 1.0f;
  return r;
}

float ResearchItemRecord::ReadNumberAsText(const nlohmann::ordered_json& object, const char* key,
                                           const std::string& where, float fallback) {
  auto it = object.is_object() ? object.find(key) : object.end();
  // A null member counts as missing here and gives the fallback; text that is present but no
  // number gives 0 instead. For timeMulti, null therefore reads as 1 and "fast" as 0.
  if (!object.is_object() || it == object.end() || it->is_null()) {
    engine::Log::Warning("{}: \"{}\" is missing; using {}", where, key, fallback);
    return fallback;
  }
  if (it->is_string() || it->is_number()) {
    // dump gives the JSON text of a number, so 1.5 and "1.5" take the same path.
    const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
    if (!NumberFormat::ParseFloat(text)) {
      engine::Log::Warning("{}: \"{}\" is \"{}\", not a number; using 0", where, key, engine::Log::Quote(text));
      return 0;
    }
    return Quorvik::GlobalVars::parseToFloat(text);
  }
  engine::Log::Warning("{}: \"{}\" is {}, not a number; using 0", where, key, it->dump());
  return 0;
}

int ResearchItemRecord::ReadInt(const nlohmann::ordered_json& object, const char* key, const std::string& where,
                                int fallback) {
  auto it = object.is_object() ? object.find(key) : object.end();
  if (!object.is_object() || it == object.end()) {
    engine::Log::Warning("{}: \"{}\" is missing; using {}", where, key, fallback);
    return fallback;
  }
  if (!it->is_number()) {
    engine::Log::Warning("{}: \"{}\" is {}, not a whole number; using {}", where, key, it->dump(), fallback);
    return fallback;
  }
  return ToInt(*it, fallback);
}

int ResearchItemRecord::ToInt(const nlohmann::ordered_json& value, int fallback) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      auto u = value.get<uint64_t>();
      return u > static_cast<uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                         : static_cast<int>(u);
    }
    auto i = value.get<int64_t>();
    if (i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(i);
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    // Must precede the range tests, which would turn an infinity into an int limit instead of the
    // fallback.
    if (!std::isfinite(d)) return fallback;
    d = std::trunc(d);
    // The limits are compared as doubles, since casting an out-of-range double to int is
    // undefined. By now 2.9 has become 2 and -2.9 has become -2.
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
  }
  return fallback;
}

#pragma once
// The balance numbers of one research item, as its record in the research resource file gives
// them, and the two ways that file writes numbers: decimals are read through their text (so a
// value means the same on every device), whole numbers through the JSON reader. A member that is
// missing or of the wrong kind reads as its default and is reported in the debug log with the
// place it was read from.

#include <string>

#include <nlohmann/json.hpp>

struct ResearchItemRecord {
  float startValue = 0;
  float levelUpBase = 0;
  float levelUpMulti = 0;
  float maxValue = 0;  // 0: no cap
  int lvlupStartCrystal = 0;
  int lvlupBaseCrystalPrice = 0;
  int lvlupMultiCrystalPrice = 0;
  float timeMulti = 1;  // optional in the file

  // where names the record in log lines, e.g. "JSON/researchLabData: labUpgradesList/ATTACK/ATK".
  static ResearchItemRecord FromJson(const nlohmann::ordered_json& record, const std::string& where);

  // The member as a number read from its text (a JSON number or a string holding one); fallback
  // when the member is missing, 0 when it is present but no number.
  static float ReadNumberAsText(const nlohmann::ordered_json& object, const char* key, const std::string& where,
                                float fallback = 0);
  // The member as an int (fractions truncated, clamped to the int range); fallback when missing or
  // not a number.
  static int ReadInt(const nlohmann::ordered_json& object, const char* key, const std::string& where, int fallback = 0);
  static int ToInt(const nlohmann::ordered_json& value, int fallback = 0);
};

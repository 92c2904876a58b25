#pragma once
// Tolerant readers for the members of the card data file. A value of the wrong kind reads as 0 with
// one debug-log line naming where it was found, so a hand-edited file never stops the game.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class CardsJsonFields {
 public:
  // An integer member: 0 when missing. A fractional number is rounded to the nearest integer; a
  // number outside the int range, or anything that is not a number, reads as 0 (logged).
  static int Int(const nlohmann::ordered_json& object, std::string_view key, std::string_view where);
  // The same for a value itself (an array element); where names it in full.
  static int IntValue(const nlohmann::ordered_json& value, std::string_view where);
  // A member that holds a number as a number or as a text: its text parsed culture-independently;
  // missing, empty, unreadable or not finite gives 0 (logged).
  static float TextNumber(const nlohmann::ordered_json& object, std::string_view key, std::string_view where);
  // A text member; empty when missing or not a text (logged unless missing).
  static std::string Text(const nlohmann::ordered_json& object, std::string_view key, std::string_view where);
};

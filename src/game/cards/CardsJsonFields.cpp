/*
 * Converts members of a JSON document to int, float or string, choosing the conversion by the kind
 * of value found. The keyed readers share one lookup that answers null for a missing key or a
 * non-object. Int passes the value it finds to IntValue, adding the key to the location text so
 * that the log line names the exact member. No state is kept between calls.
 */
#include "game/cards/CardsJsonFields.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/Log.h"
#include "game/core/NumberFormat.h"
#include "game/core/Numbers.h"

namespace {

// The result points into object, so it is valid only while that document lives unchanged.
const nlohmann::ordered_json* Member(const nlohmann::ordered_json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

// Surrounding spaces and one leading '+' are removed first because from_chars would stop at them.
// The whole remainder must then be one int: " +7 " gives 7, while "7a", "2.5" and "3000000000"
// give none.
std::optional<int> ParseIntText(std::string_view text) {
  constexpr std::string_view kSpaces = " \t\r\n";
  const size_t begin = text.find_first_not_of(kSpaces);
  if (begin == std::string_view::npos) return std::nullopt;
  text = text.substr(begin, text.find_last_not_of(kSpaces) - begin + 1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

int CardsJsonFields::Int(const nlohmann::ordered_json& object, std::string_view key, std::string_view where) {
  const nlohmann::ordered_json* value = Member(object, key);
  if (!value) return 0;
  return IntValue(*value, fmt::format("{} \"{}\"", where, key));
}

int CardsJsonFields::IntValue(const nlohmann::ordered_json& value, std::string_view where) {
  // An explicit null counts as a missing member: 0, with no log line.
  if (value.is_null()) return 0;
  if (value.is_number_integer()) {
    // Unsigned values are compared as uint64_t, since 18446744073709551615 read as int64_t would
    // turn into -1 and pass the range test.
    if (value.is_number_unsigned()) {
      const auto u = value.get<uint64_t>();
      if (u <= static_cast<uint64_t>(INT_MAX)) return static_cast<int>(u);
    } else {
      const auto i = value.get<int64_t>();
      if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
    }
  } else if (value.is_number_float()) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range test must precede
    // the cast, which is undefined outside int.
    const double d = Numbers::RoundHalfEven(value.get<double>());
    if (d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
  } else if (value.is_string()) {
    if (std::optional<int> parsed = ParseIntText(value.get_ref<const std::string&>())) return *parsed;
  }
  engine::Log::Warning("CardsData: {} is {}, not an integer; using 0", where, value.dump());
  return 0;
}

float CardsJsonFields::TextNumber(const nlohmann::ordered_json& object, std::string_view key, std::string_view where) {
  const nlohmann::ordered_json* value = Member(object, key);
  if (!value || value->is_null()) {
    engine::Log::Warning("CardsData: {} has no \"{}\"; using 0", where, key);
    return 0;
  }
  // The member's own text: a number as the reader prints it, a text as it stands.
  const std::string text = value->is_string() ? value->get<std::string>() : value->dump();
  std::optional<float> parsed = NumberFormat::ParseFloat(text);
  if (!parsed || !std::isfinite(*parsed)) {
    engine::Log::Warning("CardsData: {} \"{}\" is \"{}\", not a number; using 0", where, key, engine::Log::Quote(text));
    return 0;
  }
  return *parsed;
}

std::string CardsJsonFields::Text(const nlohmann::ordered_json& object, std::string_view key, std::string_view where) {
  const nlohmann::ordered_json* value = Member(object, key);
  if (!value || value->is_null()) return {};
  if (value->is_string()) return value->get<std::string>();
  engine::Log::Warning("CardsData: {} \"{}\" is {}, not a text; ignoring it", where, key, value->dump());
  return {};
}

#pragma once
// Number texts with the C#-style patterns the game's labels are written in, the same on every
// device: digits '0'-'9', '.' as the decimal point, ',' as the thousands separator, whatever the
// player's locale.
//
// Standard patterns are one letter and an optional precision:
//   "F2"/"f2" fixed, "N0"/"n2" fixed with thousands separators (precision 2 when omitted),
//   "D2" at least that many digits (whole numbers only), "E3" scientific, "G"/"G5" general,
//   "R" round-trip, "P1" percent ("12.5 %").
// Anything else is a custom pattern: '0' digit or zero, '#' digit if any, '.' decimal point,
// ',' between digits for thousands separators (commas right before the point divide by 1000),
// '%' percent, "pos;neg;zero" sections, 'quoted' and \escaped literals.
// The empty pattern is the shortest text that reads back as the same value ("0.1", "1E+10").
//
// Rounding is half away from zero on the exact binary value (2.5 with "F0" gives "3"). Custom
// patterns first round a float to 7 and a double to 15 significant digits, so that 2.675f with
// "0.00" gives "2.68" as the player expects, while "F2" shows the stored 2.67499995 as "2.67".
// A value that rounds to zero is shown without a minus sign. NaN and infinities give "NaN",
// "Infinity" and "-Infinity". An unsupported pattern logs a warning and uses the default.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class NumberFormat {
 public:
  static std::string Format(double value, std::string_view pattern = "");
  // As Format, except that the default and "G"/"R" texts are the shortest for a float (0.1f gives
  // "0.1", not its double expansion) and custom patterns keep 7 significant digits.
  static std::string FormatFloat(float value, std::string_view pattern = "");
  static std::string FormatInt(int64_t value, std::string_view pattern = "");
  // An amount as every price, counter and reward shows it: whole, with thousands separators
  // ("n0"): 162826 gives "162,826".
  static std::string Amount(double value);
  // The same text written into out, keeping out's room: a counter rolling through its values
  // allocates nothing.
  static void AmountInto(double value, std::string& out);

  // Reads a number the way the formats above write it: optional surrounding spaces, a sign,
  // digits with optional ',' thousands separators, an optional fraction and exponent, or
  // "Infinity"/"NaN". Out-of-range values become infinity or zero. Empty when the text is not a
  // number.
  static std::optional<float> ParseFloat(std::string_view text);
};

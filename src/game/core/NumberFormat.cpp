/*
 * Writes numbers as text by a pattern and reads floats back from text. A value first becomes a
 * Decimal, either with its exact digits or with the fewest that read back the same; it is then
 * rounded on those digits and laid out. A letter with an optional precision selects a standard
 * layout such as Fixed or General, and other patterns go to Custom, which picks a section and
 * fills its placeholders. Signs are decided after rounding, so a value that rounds to zero shows
 * none. No state is kept between calls.
 */
#include "game/core/NumberFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"

namespace {

// Precisions above this are taken as this: nothing the game shows needs more, and it bounds the
// text a typo in a pattern can make.
constexpr int kMaxPrecision = 1000;

// A decimal value 0.d1 d2 ... dn x 10^scale. digits has no leading or trailing zeros and is empty
// for zero; negative is kept for zero too, the layouts decide whether a sign shows.
struct Decimal {
  bool negative = false;
  // 12.5 is "125" with scale 2, 1200 is "12" with scale 4, and 0.05 is "5" with scale -1.
  std::string digits;
  int scale = 0;

  bool IsZero() const { return digits.empty(); }
  int size() const { return static_cast<int>(digits.size()); }
  // The digit at index i of the sequence (index scale is the first after the point); '0' outside.
  char At(int i) const { return i >= 0 && i < size() ? digits[static_cast<size_t>(i)] : '0'; }
};

// Restores the form without outer zeros after digits were built or rounded. Each leading zero
// removed lowers scale by one, while trailing zeros do not affect it: "0050" with scale 3 becomes
// "5" with scale 1. All zeros become the empty zero with scale 0.
void Normalize(Decimal& d) {
  size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    d.digits.clear();
    d.scale = 0;
    return;
  }
  d.digits.erase(0, first);
  d.scale -= static_cast<int>(first);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// Every digit of a finite double: a binary fraction has exactly as many decimal places as it has
// fractional bits, so printing that many places is exact.
Decimal ExactDecimal(double value) {
  Decimal d;
  d.negative = std::signbit(value);
  value = std::fabs(value);
  if (value == 0) return d;
  int exponent = 0;
  double mantissa = std::frexp(value, &exponent);
  // Scaling the mantissa by 2^53 makes it a whole number that holds every significant bit. The
  // lowest set bit then gives the places needed: for 0.75 it stands for 2^-2, so two places print
  // the value in full.
  auto bits = static_cast<uint64_t>(std::ldexp(mantissa, 53));
  int lowestBit = exponent - 53 + std::countr_zero(bits);
  int places = lowestBit < 0 ? -lowestBit : 0;
  std::string text = fmt::format("{:.{}f}", value, places);
  size_t point = text.find('.');
  // The point's position is the scale before leading zeros go: "0.75" gives "075" with scale 1,
  // which Normalize turns into "75" with scale 0.
  d.scale = static_cast<int>(point == std::string::npos ? text.size() : point);
  if (point != std::string::npos) text.erase(point, 1);
  d.digits = std::move(text);
  Normalize(d);
  return d;
}

// The fewest digits that read back as the same value of type T.
template <typename T>
Decimal ShortestDecimal(T value) {
  Decimal d;
  d.negative = std::signbit(value);
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as T. The type matters:
  // 0.1f gives 1e-01 as a float but a long run of digits once widened to double.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') d.digits += c;
  std::string_view exponentText = text.substr(e + 1);
  // from_chars does not accept a leading plus sign and would leave the exponent at 0.
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  // Scientific text has one digit before the point, while scale counts from in front of the first
  // digit: 1.25e+01 becomes "125" with scale 2.
  d.scale = exponent + 1;
  Normalize(d);
  return d;
}

Decimal IntegerDecimal(int64_t value) {
  Decimal d;
  d.negative = value < 0;
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive
  // counterpart does not fit in the signed type.
  uint64_t magnitude = d.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  d.digits = std::to_string(magnitude);
  // Must be taken before Normalize drops the trailing zeros: 1200 has scale 4 although only "12"
  // remains.
  d.scale = d.size();
  Normalize(d);
  return d;
}

// Keeps the first count digits, rounding the rest half away from zero.
void RoundToDigits(Decimal& d, int count) {
  if (count >= d.size()) return;
  // A negative count means that the first digit lies at least one place beyond the rounding digit,
  // so the value is below half a unit: 0.09 to no places is 0.
  if (count < 0) {
    d.digits.clear();
    d.scale = 0;
    return;
  }
  // The first dropped digit decides alone. With count 0 it is the leading digit, so 0.5 to no
  // places rounds up to 1.
  bool up = d.digits[static_cast<size_t>(count)] >= '5';
  d.digits.resize(static_cast<size_t>(count));
  if (up) {
    int i = count - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
    // The carry ran through all kept digits, so a new leading 1 moves the point: 0.96 to one place
    // goes from "9" to "0", then to "10" with scale 1, which is 1.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.scale;
    } else {
      ++d.digits[static_cast<size_t>(i)];
    }
  }
  Normalize(d);
}

// The first scale digits stand before the point, so scale + places are kept: "12345" with scale 2
// and two places keeps four and becomes 12.35.
void RoundToPlaces(Decimal& d, int places) {
  if (!d.IsZero()) RoundToDigits(d, d.scale + places);
}

// The digits before the point, without leading zeros ("" below 1).
std::string IntegerPart(const Decimal& d) {
  std::string out;
  for (int i = 0; i < d.scale; ++i) out += d.At(i);
  return out;
}

// At supplies the zeros on both sides: 0.05 to three places gives "050".
std::string FractionPart(const Decimal& d, int places) {
  std::string out;
  for (int j = 0; j < places; ++j) out += d.At(d.scale + j);
  return out;
}

std::string Grouped(std::string_view digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three, so 1234567 gets its
    // first after the 1.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Must be called on the rounded value: -0.001 to two places is then zero and shows "0.00" without
// a minus.
std::string Sign(const Decimal& d) {
  return d.negative && !d.IsZero() ? "-" : "";
}

// Takes d by value, so rounding does not touch the caller's digits. IntegerPart is empty below 1
// and the layout adds the single 0 itself.
std::string Fixed(Decimal d, int places, bool grouping) {
  RoundToPlaces(d, places);
  std::string whole = IntegerPart(d);
  if (whole.empty()) whole = "0";
  std::string out = Sign(d) + (grouping ? Grouped(whole) : whole);
  if (places > 0) out += '.' + FractionPart(d, places);
  return out;
}

std::string Exponent(int exponent, char letter, size_t minDigits) {
  std::string out(1, letter);
  out += exponent < 0 ? '-' : '+';
  std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return out + digits;
}

// One digit stands before the point, so places + 1 are kept: 1234.5 with two places gives
// "1.23E+003".
std::string Scientific(Decimal d, int places, char letter) {
  RoundToDigits(d, places + 1);
  std::string out = Sign(d);
  out += d.At(0);
  if (places > 0) {
    out += '.';
    for (int i = 1; i <= places; ++i) out += d.At(i);
  }
  // Read after rounding, because a carry such as 9.99 to 10 raises scale. Zero has scale 0 and
  // would otherwise show exponent -1.
  return out + Exponent(d.IsZero() ? 0 : d.scale - 1, letter, 3);
}

// Plain digits, or scientific when the point would sit more than maxDigits places right of the
// first digit or more than three zeros left of it.
std::string General(const Decimal& d, int maxDigits, char letter) {
  if (d.IsZero()) return "0";
  std::string out = Sign(d);
  // With scale -3, 0.000123 still prints plainly; with scale -4, 0.0000123 becomes "1.23E-05".
  if (d.scale > maxDigits || d.scale < -3) {
    out += d.digits[0];
    if (d.size() > 1) out += '.' + d.digits.substr(1);
    return out + Exponent(d.scale - 1, letter, 2);
  }
  if (d.scale <= 0) return out + "0." + std::string(static_cast<size_t>(-d.scale), '0') + d.digits;
  out += IntegerPart(d);
  if (d.size() > d.scale) out += '.' + d.digits.substr(static_cast<size_t>(d.scale));
  return out;
}

std::string Percent(Decimal d, int places) {
  // Shifting the scale multiplies by 100 without rounding error, and doing it first makes places
  // count on the percentage: 0.12345 with one place gives "12.3 %". Zero keeps scale 0, or its
  // whole part would print as "00".
  if (!d.IsZero()) d.scale += 2;
  return Fixed(std::move(d), places, true) + " %";
}

struct Standard {
  char letter;     // upper case
  bool lowerCase;  // the pattern's letter was lower case (the exponent letter follows it)
  int precision;   // -1 when the pattern gives none
};

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Recognises one ASCII letter followed by digits only, in at most ten characters. "n0" qualifies;
// "0.0" does not and is treated as a custom pattern by the callers. The letter itself is not
// checked here, so an unknown one still counts as standard and is logged by the caller.
std::optional<Standard> ParseStandard(std::string_view pattern) {
  if (pattern.empty() || pattern.size() > 10 || !IsAsciiLetter(pattern[0])) return std::nullopt;
  int precision = -1;
  if (pattern.size() > 1) {
    precision = 0;
    for (char c : pattern.substr(1)) {
      if (!IsDigit(c)) return std::nullopt;
      precision = std::min(precision * 10 + (c - '0'), kMaxPrecision);
    }
  }
  bool lower = pattern[0] >= 'a';
  char upper = lower ? static_cast<char>(pattern[0] - 'a' + 'A') : pattern[0];
  return Standard{upper, lower, precision};
}

void LogUnsupported(std::string_view pattern, std::string_view what) {
  engine::Log::Warning("NumberFormat: pattern \"{}\" is not supported for {}; using the default", pattern, what);
}

// Splits at semicolons outside quotes, keeping quotes and backslashes in the pieces for the later
// scans. There is at least one piece, and a pattern ending in a semicolon adds an empty last one.
std::vector<std::string_view> Sections(std::string_view pattern) {
  std::vector<std::string_view> out;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '\\') {
      // Steps over the escaped character, so an escaped semicolon does not split and an escaped
      // quote opens nothing.
      ++i;
    } else if (c == ';') {
      out.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(pattern.substr(std::min(start, pattern.size())));
  return out;
}

// What a custom section asks for, from one scan of its placeholders.
struct SectionShape {
  int digitCount = 0;      // '0' and '#' placeholders
  int decimalPos = -1;     // placeholders before the first '.'
  int firstZero = INT_MAX;  // index of the first '0' placeholder
  int lastZero = -1;       // index after the last '0' placeholder
  bool grouping = false;
  int scaleShift = 0;      // powers of ten from '%' and dividing commas
};

// Measures the section before any output, because rounding, padding and grouping depend on the
// whole pattern. "#,##0.00" gives decimalPos 4, digitCount 6, firstZero 3, lastZero 6 and
// grouping.
SectionShape Scan(std::string_view section) {
  SectionShape s;
  int thousandPos = -1;
  int thousandCount = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    switch (c) {
      case '\'':
      case '"':
        while (++i < section.size() && section[i] != c) {
        }
        break;
      case '\\': ++i; break;
      case '#': ++s.digitCount; break;
      case '0':
        if (s.firstZero == INT_MAX) s.firstZero = s.digitCount;
        ++s.digitCount;
        s.lastZero = s.digitCount;
        break;
      case '.':
        if (s.decimalPos < 0) s.decimalPos = s.digitCount;
        break;
      case ',':
        // Commas between digit placeholders group; commas right before the point divide by 1000.
        if (s.digitCount > 0 && s.decimalPos < 0) {
          if (thousandPos >= 0) {
            // Another comma at the same place adds a further division by 1000: "0,," shifts the
            // scale by -6. A comma after more digits proves that the earlier one stood between
            // digits and so asks for grouping.
            if (thousandPos == s.digitCount) {
              ++thousandCount;
              break;
            }
            s.grouping = true;
          }
          thousandPos = s.digitCount;
          thousandCount = 1;
        }
        break;
      case '%': s.scaleShift += 2; break;
      default: break;
    }
  }
  if (s.decimalPos < 0) s.decimalPos = s.digitCount;
  if (thousandPos >= 0) {
    // What the last comma means is known only now. Level with the point it divides; with digit
    // placeholders after it, it groups.
    if (thousandPos == s.decimalPos)
      s.scaleShift -= 3 * thousandCount;
    else
      s.grouping = true;
  }
  return s;
}

// Rounds d to the section's places and then walks the section, replacing placeholders by digits.
// roundsToZero tells Custom that nothing was left, so that it can choose the section for zero.
// Quote, escape and point handling must stay in step with Scan, or placeholders would be matched
// to the wrong digits.
std::string FormatSection(Decimal d, std::string_view section, bool showSign, bool& roundsToZero) {
  const SectionShape shape = Scan(section);
  // Shift before rounding, so that the section's places apply to the shown percentage or
  // thousands.
  if (!d.IsZero()) d.scale += shape.scaleShift;
  const int maxFraction = shape.digitCount - shape.decimalPos;
  RoundToPlaces(d, maxFraction);
  roundsToZero = d.IsZero();

  std::string whole = IntegerPart(d);
  // Zeros reach from the first '0' placeholder to the point: "000" shows 7 as "007". With no '0'
  // there the minimum is 0, so "#.0" shows 0.5 as ".5".
  const int minWhole = shape.firstZero < shape.decimalPos ? shape.decimalPos - shape.firstZero : 0;
  if (static_cast<int>(whole.size()) < minWhole) whole.insert(0, static_cast<size_t>(minWhole) - whole.size(), '0');
  std::string fraction = FractionPart(d, maxFraction);
  // Trailing zeros stay only up to the last '0' placeholder: "0.0##" shows 2.5 as "2.5", not
  // "2.500".
  const int minFraction = shape.lastZero > shape.decimalPos ? shape.lastZero - shape.decimalPos : 0;
  while (static_cast<int>(fraction.size()) > minFraction && fraction.back() == '0') fraction.pop_back();

  std::string out;
  if (showSign && d.negative && !d.IsZero()) out += '-';
  const int wholeSize = static_cast<int>(whole.size());
  auto emitWhole = [&](int position) {  // position counted from the units digit
    out += whole[static_cast<size_t>(wholeSize - 1 - position)];
    if (shape.grouping && position > 0 && position % 3 == 0) out += ',';
  };
  // Digits beyond the pattern's integer placeholders come out at the first placeholder or point.
  bool leadWritten = false;
  // For 1234 in the pattern "0", this writes 123 and leaves the 4 to the placeholder. Nothing is
  // cut when a number is longer than its pattern.
  auto emitLead = [&] {
    if (leadWritten) return;
    leadWritten = true;
    for (int p = wholeSize - 1; p >= shape.decimalPos; --p) emitWhole(p);
  };

  int placeholder = 0;
  bool pointSeen = false;
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    switch (c) {
      case '\'':
      case '"':
        while (++i < section.size() && section[i] != c) out += section[i];
        break;
      case '\\':
        if (i + 1 < section.size()) out += section[++i];
        break;
      case '#':
      case '0':
        if (placeholder < shape.decimalPos) {
          emitLead();
          // Placeholders map to positions counted from the units digit, so literals can stand
          // between them: "00-00" shows 1234 as "12-34".
          int position = shape.decimalPos - 1 - placeholder;
          if (position < wholeSize) emitWhole(position);
        } else {
          auto j = static_cast<size_t>(placeholder - shape.decimalPos);
          if (j < fraction.size()) out += fraction[j];
        }
        ++placeholder;
        break;
      case '.':
        if (!pointSeen) {
          pointSeen = true;
          // A pattern such as ".00" has no placeholder before the point, so the whole digits are
          // written here: 12.5 gives "12.50".
          emitLead();
          // No point is written when no fraction digits remain: "0.#" shows 2 as "2".
          if (!fraction.empty()) out += '.';
        }
        break;
      case ',': break;
      // A percent sign is printed here like other plain text; Scan has already counted its two
      // powers of ten.
      default: out += c; break;
    }
  }
  return out;
}

std::string Custom(const Decimal& value, std::string_view pattern) {
  const std::vector<std::string_view> sections = Sections(pattern);
  // A missing or empty section falls back to the first, which then shows the sign itself.
  auto pick = [&](size_t wanted) { return wanted < sections.size() && !sections[wanted].empty() ? wanted : 0; };
  // The sections stand for positive, negative and zero values, in that order.
  size_t index = pick(value.IsZero() ? 2 : value.negative ? 1 : 0);
  bool roundsToZero = false;
  // Only the first section adds a minus. For -5, "0;(0)" gives "(5)" and a lone "0" gives "-5".
  std::string out = FormatSection(value, sections[index], index == 0, roundsToZero);
  // A nonzero value that rounds away is shown as zero: -0.4 in "0;(0)" first gives "(0)", then is
  // redone with the first section as "0".
  if (roundsToZero && !value.IsZero()) {
    size_t zeroIndex = pick(2);
    if (zeroIndex != index) out = FormatSection(Decimal{}, sections[zeroIndex], false, roundsToZero);
  }
  return out;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

std::string FormatReal(double value, std::string_view pattern, bool single) {
  if (!std::isfinite(value)) return NonFinite(value);
  auto shortest = [&] {
    // Narrowing back to float is exact, as the value came from one, and gives its short digits
    // rather than those of the widened double.
    Decimal d = single ? ShortestDecimal(static_cast<float>(value)) : ShortestDecimal(value);
    // Plain layout is allowed up to at least 9 digits before the point for a float and 17 for a
    // double, so 1e8f prints as "100000000" and 1e10f as "1E+10".
    return General(d, std::max(d.size(), single ? 9 : 17), 'E');
  };
  if (pattern.empty()) return shortest();
  std::optional<Standard> standard = ParseStandard(pattern);
  if (!standard) {
    Decimal d = ExactDecimal(value);
    // Custom patterns work on 7 significant digits of a float and 15 of a double: 16777216 as a
    // float in "0" gives "16777220". The standard layouts below start from the exact digits
    // instead.
    RoundToDigits(d, single ? 7 : 15);
    return Custom(d, pattern);
  }
  const int p = standard->precision;
  const char exponentLetter = standard->lowerCase ? 'e' : 'E';
  switch (standard->letter) {
    case 'F': return Fixed(ExactDecimal(value), p < 0 ? 2 : p, false);
    case 'N': return Fixed(ExactDecimal(value), p < 0 ? 2 : p, true);
    case 'E': return Scientific(ExactDecimal(value), p < 0 ? 6 : p, exponentLetter);
    case 'P': return Percent(ExactDecimal(value), p < 0 ? 2 : p);
    case 'G':
      if (p > 0) {
        Decimal d = ExactDecimal(value);
        RoundToDigits(d, p);
        return General(d, p, exponentLetter);
      }
      return shortest();
    case 'R': return shortest();
    default:
      LogUnsupported(pattern, single ? "a float" : "a double");
      return shortest();
  }
}

// Decimal exponent of the first significant digit of a plain number text ("0.05e3" gives 1).
long long LeadingExponent(std::string_view mantissa, long long exponent) {
  size_t point = mantissa.find('.');
  std::string_view whole = mantissa.substr(0, point);
  size_t firstWhole = whole.find_first_not_of('0');
  if (firstWhole != std::string_view::npos) return static_cast<long long>(whole.size() - firstWhole) - 1 + exponent;
  std::string_view fraction = point == std::string_view::npos ? std::string_view{} : mantissa.substr(point + 1);
  size_t firstFraction = fraction.find_first_not_of('0');
  if (firstFraction == std::string_view::npos) return LLONG_MIN / 2;  // zero
  return -static_cast<long long>(firstFraction) - 1 + exponent;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

std::string NumberFormat::Format(double value, std::string_view pattern) {
  return FormatReal(value, pattern, false);
}

std::string NumberFormat::FormatFloat(float value, std::string_view pattern) {
  return FormatReal(value, pattern, true);
}

std::string NumberFormat::FormatInt(int64_t value, std::string_view pattern) {
  const Decimal d = IntegerDecimal(value);
  if (pattern.empty()) return std::to_string(value);
  std::optional<Standard> standard = ParseStandard(pattern);
  if (!standard) return Custom(d, pattern);
  const int p = standard->precision;
  switch (standard->letter) {
    case 'D': {
      std::string digits = IntegerPart(d);
      if (digits.empty()) digits = "0";
      // Padding goes in before the sign is added, so precision counts digits only: -5 with "D3"
      // gives "-005".
      if (static_cast<int>(digits.size()) < p) digits.insert(0, static_cast<size_t>(p) - digits.size(), '0');
      return Sign(d) + digits;
    }
    case 'F': return Fixed(d, p < 0 ? 2 : p, false);
    case 'N': return Fixed(d, p < 0 ? 2 : p, true);
    case 'E': return Scientific(d, p < 0 ? 6 : p, standard->lowerCase ? 'e' : 'E');
    case 'P': return Percent(d, p < 0 ? 2 : p);
    case 'G':
      // Rounding applies only when it would drop digits: 12345 with "G2" gives "1.2E+04".
      if (p > 0 && p < d.size()) {
        Decimal rounded = d;
        RoundToDigits(rounded, p);
        return General(rounded, p, standard->lowerCase ? 'e' : 'E');
      }
      return std::to_string(value);
    default:
      LogUnsupported(pattern, "an integer");
      return std::to_string(value);
  }
}

// Trims the text, takes a sign, tries the words for infinity and NaN, then collects digits into a
// clean number for from_chars. Text left over after the number makes the result empty.
std::optional<float> NumberFormat::ParseFloat(std::string_view text) {
  constexpr std::string_view kSpaces = " \t\n\r\f\v";
  size_t begin = text.find_first_not_of(kSpaces);
  if (begin == std::string_view::npos) return std::nullopt;
  text = text.substr(begin, text.find_last_not_of(kSpaces) - begin + 1);

  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const float sign = negative ? -1.0f : 1.0f;
  if (EqualsIgnoreCase(text, "infinity") || text == "\xE2\x88\x9E") return sign * std::numeric_limits<float>::infinity();
  if (EqualsIgnoreCase(text, "nan")) return std::numeric_limits<float>::quiet_NaN();

  std::string mantissa;
  bool anyDigit = false;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      mantissa += text[i];
      anyDigit = true;
    } else if (!(text[i] == ',' && anyDigit)) {
      break;
    }
  }
  if (i < text.size() && text[i] == '.') {
    mantissa += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      mantissa += text[i];
      anyDigit = true;
    }
  }
  if (!anyDigit) return std::nullopt;

  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i >= text.size() || !IsDigit(text[i])) return std::nullopt;
    // The cap stops a long run of exponent digits from overflowing the integer.
    for (; i < text.size() && IsDigit(text[i]); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000LL);
    if (negativeExponent) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  const std::string number = fmt::format("{}e{}", mantissa, exponent);
  float value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // from_chars reports too large and too small alike and leaves value unset, so the leading
    // exponent tells them apart: "1e50" becomes infinity and "1e-60" becomes 0.
    value = LeadingExponent(mantissa, exponent) > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (error != std::errc{} || end != number.data() + number.size()) {
    return std::nullopt;
  }
  return sign * value;
}

std::string NumberFormat::Amount(double value) { return Format(value, "n0"); }

// Gives the same text as Amount but writes into out, so a counter refreshed often can reuse its
// string. std::round takes halves away from zero, as RoundToDigits does: -1234.5 gives "-1,235" on
// both paths.
void NumberFormat::AmountInto(double value, std::string& out) {
  const double whole = std::round(value);
  // Exact in a long long and in the double: digits written here. Anything else (huge, NaN, the
  // infinities) takes the general formatter.
  if (!(std::fabs(whole) < 1e15)) {
    out = Amount(value);
    return;
  }
  char digits[24];
  const auto magnitude = static_cast<long long>(std::fabs(whole));
  const size_t n = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
  out.clear();
  if (whole < 0) out.push_back('-');  // a value that rounds to zero shows no sign
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
}

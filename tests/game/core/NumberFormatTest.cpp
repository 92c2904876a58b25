#include "game/core/NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/Log.h"

namespace {

struct DoubleCase {
  double value;
  const char* pattern;
  const char* expected;
};

TEST(NumberFormat, StandardPatterns) {
  const DoubleCase cases[] = {
      {1234.0, "n0", "1,234"},
      {1234.5678, "N2", "1,234.57"},
      {1234.5678, "N", "1,234.57"},  // N defaults to two decimals
      {-1234567.891, "n1", "-1,234,567.9"},
      {999.5, "n0", "1,000"},
      {0.5, "n0", "1"},
      {2.5, "F0", "3"},  // half away from zero
      {-2.5, "F0", "-3"},
      {2.5, "f2", "2.50"},
      {0.125, "F2", "0.13"},
      {0.1, "F3", "0.100"},
      {1234.5, "F1", "1234.5"},
      {-0.0001, "F2", "0.00"},  // rounds to zero: no sign
      {1e21, "F0", "1000000000000000000000"},
      {0.000123, "F", "0.00"},
      {12345.678, "E2", "1.23E+004"},
      {0.00012, "e1", "1.2e-004"},
      {0.0, "E3", "0.000E+000"},
      {0.5, "P0", "50 %"},
      {0.12345, "P1", "12.3 %"},
      {12345.678, "G3", "1.23E+04"},
      {123.456, "G5", "123.46"},
      {0.0001234, "g2", "0.00012"},
      {100.0, "G", "100"},
      {0.1, "R", "0.1"},
  };
  for (const DoubleCase& c : cases)
    EXPECT_EQ(NumberFormat::Format(c.value, c.pattern), c.expected) << c.value << " \"" << c.pattern << '"';
}

TEST(NumberFormat, CustomPatterns) {
  const DoubleCase cases[] = {
      {3.14159, "0", "3"},
      {3.5, "0", "4"},
      {3.14159, "0.0", "3.1"},
      {3.14159, "0.00", "3.14"},
      {7.0, "0.00", "7.00"},
      {1234567.0, "#,##0", "1,234,567"},
      {1234.5, "#,##0.00", "1,234.50"},
      {12.0, "#,##0", "12"},
      {0.0, "#,##0", "0"},
      {5.0, "00", "05"},
      {123.0, "00", "123"},
      {0.5, "#.##", ".5"},
      {2.0, "0.##", "2"},
      {2.345, "0.##", "2.35"},
      {0.0, "#", ""},
      {1.5, ".00", "1.50"},
      {1234567.0, "#,##0,K", "1,235K"},  // a comma before the end divides by 1000
      {0.256, "0%", "26%"},
      {5.0, "+0;-0;zero", "+5"},
      {-5.0, "+0;-0;zero", "-5"},
      {0.0, "+0;-0;zero", "zero"},
      {0.2, "+0;-0;zero", "zero"},  // rounds to zero: the zero section
      {-5.0, "0;;zero", "-5"},      // an empty negative section uses the first with a sign
      {-5.0, "0", "-5"},
      {-0.2, "0", "0"},
      {42.0, "'#'0", "#42"},
      {42.0, "\\#0 \"pts\"", "#42 pts"},
      {42.0, "x0y", "x42y"},
      {3.0, "0 \xE2\x98\x85", "3 \xE2\x98\x85"},  // UTF-8 literals pass through
      {5.0, "abc", "abc"},
  };
  for (const DoubleCase& c : cases)
    EXPECT_EQ(NumberFormat::Format(c.value, c.pattern), c.expected) << c.value << " \"" << c.pattern << '"';
}

// The default text is the shortest that reads back as the same float, laid out plainly unless the
// exponent is large: the float's own digits, not those of its double expansion.
TEST(NumberFormat, DefaultIsTheShortestRoundTrip) {
  struct Case {
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {0.1f, "0.1"},          {2.0f, "2"},           {-60.0f, "-60"},     {1.0f / 3, "0.33333334"},
      {16777216.0f, "16777216"}, {123456789.0f, "123456790"}, {1e9f, "1E+09"}, {1.5e10f, "1.5E+10"},
      {0.0001f, "0.0001"},    {0.00001f, "1E-05"},   {-0.0f, "0"},        {3.4028235e38f, "3.4028235E+38"},
      {1e-45f, "1E-45"},      {INFINITY, "Infinity"}, {-INFINITY, "-Infinity"}, {NAN, "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFormat::FormatFloat(c.value), c.expected) << c.value;
  EXPECT_EQ(NumberFormat::Format(0.1), "0.1");
  EXPECT_EQ(NumberFormat::Format(static_cast<double>(0.1f)), "0.10000000149011612");
  EXPECT_EQ(NumberFormat::Format(1e15), "1000000000000000");
  EXPECT_EQ(NumberFormat::Format(1e18), "1E+18");
}

// Custom patterns see a float with 7 significant digits, as the player reads it; standard ones
// see its exact value.
TEST(NumberFormat, FloatsKeepSevenDigitsInCustomPatterns) {
  EXPECT_EQ(NumberFormat::FormatFloat(2.675f, "0.00"), "2.68");
  EXPECT_EQ(NumberFormat::FormatFloat(2.675f, "F2"), "2.67");
  EXPECT_EQ(NumberFormat::FormatFloat(1234567.89f, "0.00"), "1234568.00");
  EXPECT_EQ(NumberFormat::FormatFloat(1234567.89f, "F2"), "1234567.88");
  EXPECT_EQ(NumberFormat::FormatFloat(NAN, "0.00"), "NaN");
}

// Over many floats of every size, fixed texts agree with the C library's correctly rounded ones
// except at exact ties (which go away from zero here), and every default text reads back exactly.
TEST(NumberFormat, AgreesWithCorrectRoundingOnRandomFloats) {
  std::mt19937 random(99);
  int checked = 0;
  for (int i = 0; i < 20000; ++i) {
    const auto bits = static_cast<uint32_t>(random());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f) || std::fabs(f) > 1e12f) f = static_cast<float>(static_cast<int>(random() % 200000) - 100000) / 64;
    for (int places = 0; places <= 3; ++places) {
      char expected[128];
      std::snprintf(expected, sizeof expected, "%.*f", places, static_cast<double>(f));
      std::string reference = expected;
      if (reference.find_first_not_of("-0.") == std::string::npos && reference[0] == '-') reference.erase(0, 1);
      const std::string got = NumberFormat::FormatFloat(f, "F" + std::to_string(places));
      if (got == reference) {
        ++checked;
        continue;
      }
      // Only an exact tie may differ: the exact expansion stops at a 5 one place further.
      char exact[256];
      std::snprintf(exact, sizeof exact, "%.*f", places + 1, static_cast<double>(f));
      char longer[256];
      std::snprintf(longer, sizeof longer, "%.*f", places + 60, static_cast<double>(f));
      const std::string tie = std::string(exact) + std::string(59, '0');
      EXPECT_TRUE(tie == longer && tie[std::strlen(exact) - 1] == '5') << f << " F" << places << ": " << got
                                                                        << " vs " << reference;
    }
    EXPECT_EQ(NumberFormat::ParseFloat(NumberFormat::FormatFloat(f)), f) << NumberFormat::FormatFloat(f);
    const std::string grouped = NumberFormat::FormatFloat(std::round(f), "N0");
    std::string plain = grouped;
    std::erase(plain, ',');
    EXPECT_EQ(plain, NumberFormat::FormatFloat(std::round(f), "F0")) << grouped;
  }
  EXPECT_GT(checked, 70000);
}

TEST(NumberFormat, IntegerPatterns) {
  struct Case {
    int64_t value;
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {1234, "n0", "1,234"},
      {1234, "N", "1,234.00"},
      {-1234567, "n0", "-1,234,567"},
      {7, "D2", "07"},
      {-7, "D3", "-007"},
      {12345, "d2", "12345"},
      {0, "D", "0"},
      {7, "00", "07"},
      {-7, "00", "-07"},
      {123, "00", "123"},
      {5, "F1", "5.0"},
      {12345, "G2", "1.2E+04"},
      {12345, "G", "12345"},
      {INT64_MIN, "", "-9223372036854775808"},
      {INT64_MIN, "n0", "-9,223,372,036,854,775,808"},
      {1500, "#,##0,k", "2k"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberFormat::FormatInt(c.value, c.pattern), c.expected) << c.value << " \"" << c.pattern << '"';
}

TEST(NumberFormat, UnsupportedPatternsWarnAndUseTheDefault) {
  engine::Log::SetEchoToStderr(false);
  engine::Log::ClearRecent();
  EXPECT_EQ(NumberFormat::Format(2.5, "D2"), "2.5");  // D is for whole numbers only
  EXPECT_EQ(NumberFormat::FormatInt(42, "Z"), "42");
  EXPECT_EQ(NumberFormat::FormatFloat(1.5f, "Q3"), "1.5");
  EXPECT_NE(engine::Log::Recent().find("\"D2\" is not supported"), std::string::npos) << engine::Log::Recent();
  EXPECT_NE(engine::Log::Recent().find("\"Z\" is not supported"), std::string::npos);
  engine::Log::SetEchoToStderr(true);
}

TEST(NumberFormat, ParseFloatReadsWhatTheFormatsWrite) {
  struct Case {
    const char* text;
    std::optional<float> expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"1,234", 1234.0f},  {"1,234.5", 1234.5f}, {"-0.25", -0.25f},     {"+3", 3.0f},
      {"  7.5\t", 7.5f},   {"5.", 5.0f},          {".5", 0.5f},         {"1E+10", 1e10f},
      {"2.5e-3", 0.0025f}, {"Infinity", inf},     {"-infinity", -inf},  {"1e50", inf},
      {"-1e50", -inf},     {"1e-50", 0.0f},       {"0.1", 0.1f},        {"", std::nullopt},
      {",5", std::nullopt}, {"1..2", std::nullopt}, {"1e", std::nullopt}, {"--1", std::nullopt},
      {"1 2", std::nullopt}, {"0x10", std::nullopt}, {"one", std::nullopt}, {".", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFormat::ParseFloat(c.text), c.expected) << '"' << c.text << '"';
  EXPECT_TRUE(std::isnan(*NumberFormat::ParseFloat("NaN")));
  // Every shortest text reads back as the same float.
  for (float f : {0.1f, 1.0f / 3, 3.4028235e38f, 1e-45f, 16777217.0f, -123.456f})
    EXPECT_EQ(NumberFormat::ParseFloat(NumberFormat::FormatFloat(f)), f) << f;
}

}  // namespace

TEST(NumberFormat, AmountsAreWholeWithThousandsSeparators) {
  EXPECT_EQ(NumberFormat::Amount(162826), "162,826");
  EXPECT_EQ(NumberFormat::Amount(999999999), "999,999,999");
  EXPECT_EQ(NumberFormat::Amount(9999999999.0), "9,999,999,999");
  EXPECT_EQ(NumberFormat::Amount(12.5), "13");
  EXPECT_EQ(NumberFormat::Amount(0), "0");
}

// AmountInto writes its digits itself (no new string per value): the same text as the general
// formatter, wherever the digits are exact and where they are not.
TEST(NumberFormat, AmountIntoWritesWhatAmountWrites) {
  const double values[] = {0,        -0.0,      0.49,     0.5,       -0.4,        -0.5,          1.5,
                           2.5,      999,       999.5,    1000,      1234.4,      -1234.5,       999999,
                           1000000,  12345678,  -9876543, 1e14 + 3,  999999999999999.0, 1e15, 1e15 + 2,
                           -1e16,    1e20,      3.4e38,   std::nan(""), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  std::string out = "left over from a longer amount, 9,999,999";
  for (double v : values) {
    NumberFormat::AmountInto(v, out);
    EXPECT_EQ(out, NumberFormat::Amount(v)) << v;
  }
}

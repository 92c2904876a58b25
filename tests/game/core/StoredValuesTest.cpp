/*
 * Pins down how flags, numbers, arrays, vectors and dates become entries of the key-value store
 * and how they are read back. Tests either write through StoredValues and look at the raw entry
 * with Prefs, or plant a raw entry and read it through StoredValues. Arrays are Base64 with a type
 * code in the first byte: 0 float, 1 int, 2 bool, 3 text. A damaged array reads as its default and
 * is reported in the engine log. Store and log are shared by the whole process, so the fixture
 * empties both before each test.
 */
#include "game/core/StoredValues.h"

#include <climits>
#include <cmath>
#include <random>

#include <cstdio>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"

namespace {

using engine::Prefs;

class StoredValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    // The tests damage values on purpose, and the reports would flood the console. TearDown turns
    // the echo on again for the tests that follow.
    engine::Log::SetEchoToStderr(false);
    engine::Log::ClearRecent();
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }
};

// The stored texts are the saved game's format: they must stay byte for byte what they are.
TEST_F(StoredValuesTest, WritesTheFixedEncodings) {
  // After the type code each int takes four bytes, lowest byte first.
  StoredValues::SetIntArray("ints", {3, 0, 7});
  EXPECT_EQ(Prefs::GetString("ints"), "AQMAAAAAAAAABwAAAA==");  // 01 03000000 00000000 07000000
  // An empty array still stores its type code, so it differs from a missing key.
  StoredValues::SetIntArray("noInts", {});
  EXPECT_EQ(Prefs::GetString("noInts"), "AQ==");
  StoredValues::SetIntArray("extremes", {-1, INT_MIN});
  EXPECT_EQ(Prefs::GetString("extremes"), "Af////8AAACA");
  // The code 00 is followed by the four bytes of each float, lowest first: 1.0f is 00 00 80 3F and
  // -2.5f is 00 00 20 C0.
  StoredValues::SetFloatArray("floats", {1.0f, -2.5f});
  EXPECT_EQ(Prefs::GetString("floats"), "AAAAgD8AACDA");
  // A vector is stored exactly as a float array of three, without a code of its own.
  StoredValues::SetVector3("vector", {1, 2, 3});
  EXPECT_EQ(Prefs::GetString("vector"), "AAAAgD8AAABAAABAQA==");
  // The Base64 part holds the code and one length byte per element; the elements follow the bar
  // without gaps. The lengths 2, 0 and 3 cut abxyz into ab, an empty text and xyz.
  StoredValues::SetStringArray("texts", {"ab", "", "xyz"});
  EXPECT_EQ(Prefs::GetString("texts"), "AwIAAw==|abxyz");  // 03 02 00 03
  StoredValues::SetStringArray("noTexts", {});
  EXPECT_EQ(Prefs::GetString("noTexts"), "Aw==|");
  // Flags are packed eight to a byte, so the count has to be stored too: five flags and eight
  // flags both fill one byte.
  StoredValues::SetBoolArray("fiveFalse", std::vector<bool>(5, false));
  EXPECT_EQ(Prefs::GetString("fiveFalse"), "AgUAAAAA");  // 02 05000000 00
  // Flags 0, 2 and 3 are set, which gives 1 + 4 + 8 = 13 = 0D; the ninth flag opens a second byte
  // as 01.
  StoredValues::SetBoolArray("nine", {true, false, true, true, false, false, false, false, true});
  EXPECT_EQ(Prefs::GetString("nine"), "AgkAAAANAQ==");  // flags 0D 01, lowest bit first
  StoredValues::SetBool("on", true);
  StoredValues::SetBool("off", false);
  // The default of -1 shows that a real entry was read, not a missing one.
  EXPECT_EQ(Prefs::GetInt("on", -1), 1);
  EXPECT_EQ(Prefs::GetInt("off", -1), 0);
}

TEST_F(StoredValuesTest, ArraysReadBackWhatWasWritten) {
  const std::vector<int> ints{3, 0, 7, -1, INT_MIN, INT_MAX};
  StoredValues::SetIntArray("ints", ints);
  EXPECT_EQ(StoredValues::GetIntArray("ints"), ints);

  StoredValues::SetFloatArray("floats", {0.1f, -0.0f, 1e30f, INFINITY});
  const std::vector<float> floats = StoredValues::GetFloatArray("floats");
  ASSERT_EQ(floats.size(), 4u);
  EXPECT_EQ(floats[0], 0.1f);
  // -0.0f equals 0, so only signbit shows that the sign bit survived.
  EXPECT_TRUE(floats[1] == 0 && std::signbit(floats[1]));
  EXPECT_EQ(floats[2], 1e30f);
  EXPECT_EQ(floats[3], INFINITY);

  // Sizes on both sides of a byte's end: 8 flags fill one byte, 9 need a second and 17 a third.
  for (size_t size : {0u, 1u, 7u, 8u, 9u, 17u}) {
    std::vector<bool> flags(size);
    // True for every third flag (0, 3, 6 and so on), a pattern that differs from one byte to the
    // next, so swapped bytes would show.
    for (size_t i = 0; i < size; ++i) flags[i] = (i * 7 + 3) % 3 == 0;
    StoredValues::SetBoolArray("flags", flags);
    EXPECT_EQ(StoredValues::GetBoolArray("flags"), flags) << "size " << size;
  }

  // A bar inside an element is just text: only the first bar separates.
  const std::vector<std::string> texts{"ab", "", "x|y", "\xC3\xA9t\xC3\xA9", "\xF0\x9F\x98\x80!"};
  StoredValues::SetStringArray("texts", texts);
  EXPECT_EQ(StoredValues::GetStringArray("texts"), texts);

  // Sound values must leave no line in the log, or the damage reports would mean nothing.
  EXPECT_TRUE(engine::Log::Recent().empty()) << engine::Log::Recent();
}

TEST_F(StoredValuesTest, MissingKeysReadAsDefaults) {
  EXPECT_TRUE(StoredValues::GetBool("none", true));
  EXPECT_FALSE(StoredValues::GetBool("none", false));
  EXPECT_TRUE(StoredValues::GetIntArray("none").empty());
  EXPECT_TRUE(StoredValues::GetFloatArray("none").empty());
  EXPECT_TRUE(StoredValues::GetBoolArray("none").empty());
  EXPECT_TRUE(StoredValues::GetStringArray("none").empty());
  // A default with a size gives a filled array of that size; without them a missing key gives an
  // empty one.
  EXPECT_EQ(StoredValues::GetBoolArray("none", true, 3), std::vector<bool>(3, true));
  EXPECT_EQ(StoredValues::GetStringArray("none", "x", 2), (std::vector<std::string>{"x", "x"}));
  EXPECT_EQ(StoredValues::GetVector3("none", {4, 5, 6}), engine::Vector3(4, 5, 6));
  EXPECT_FALSE(StoredValues::GetDateTime("none").has_value());
  // A missing key is normal, as in a new game, and is not reported as damage.
  EXPECT_TRUE(engine::Log::Recent().empty()) << engine::Log::Recent();
}

TEST_F(StoredValuesTest, BoolIsTrueOnlyForOne) {
  struct Case {
    int stored;
    bool expected;
  };
  // The default passed is true, so a false for 2 and -1 comes from the stored number and not from
  // the fallback.
  for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    Prefs::SetInt("flag", c.stored);
    EXPECT_EQ(StoredValues::GetBool("flag", true), c.expected) << c.stored;
  }
  // Stored as another type: damaged, so the default.
  Prefs::SetString("flag", "1");
  EXPECT_TRUE(StoredValues::GetBool("flag", true));
  EXPECT_FALSE(StoredValues::GetBool("flag", false));
}

TEST_F(StoredValuesTest, VectorNeedsThreeFloats) {
  StoredValues::SetVector3("v", {1.5f, -2, 3});
  EXPECT_EQ(StoredValues::GetVector3("v", {9, 9, 9}), engine::Vector3(1.5f, -2, 3));
  StoredValues::SetFloatArray("v", {1, 2});
  // A vector that is present but too short reads as zero, not as the caller's default, which is
  // used only for a missing key.
  EXPECT_EQ(StoredValues::GetVector3("v", {9, 9, 9}), engine::Vector3(0, 0, 0));
  StoredValues::SetFloatArray("v", {1, 2, 3, 4});
  // Floats after the third are ignored.
  EXPECT_EQ(StoredValues::GetVector3("v", {9, 9, 9}), engine::Vector3(1, 2, 3));
}

// Every way a stored value can be damaged reads as the default, with one line in the debug log.
TEST_F(StoredValuesTest, DamagedValuesReadAsDefaultsAndAreLogged) {
  // Selects which readers a case is put through.
  enum Kind { IntArray, FloatArray, BoolArray, StringArray };
  struct Case {
    const char* what;
    Kind kind;
    const char* stored;
  };
  // Each text breaks one rule and keeps near to a valid one otherwise. AAMAAAA= decodes to 00 03
  // 00 00 00, a sound int array but for its code. AgkAAAD/ claims nine flags and carries one byte,
  // room for eight. AwIF|abcd asks for 2 + 5 units out of four. AwE= gives a length of 1 to an
  // emoji of two units, which would cut it in half.
  const Case cases[] = {
      {"int array with the float type code", IntArray, "AAMAAAA="},
      {"int array with a partial element", IntArray, "AQMAAA=="},
      {"int array of zero bytes", IntArray, ""},
      {"int array with a character outside Base64", IntArray, "AQMA*AAA"},
      {"int array with a bad length of Base64", IntArray, "AQMAAAA"},
      {"int array with padding inside", IntArray, "AQ==AQ=="},
      {"float array with the int type code", FloatArray, "AQMAAAAAAAAABwAAAA=="},
      {"float array with text", FloatArray, "hello world"},
      {"bool array shorter than its header", BoolArray, "AgAAAA=="},
      {"bool array with the int type code", BoolArray, "AQUAAAAA"},
      {"bool array counting past its flags", BoolArray, "AgkAAAD/"},
      {"bool array with a negative count", BoolArray, "Av////8="},
      {"text array with the int type code", StringArray, "AQI=|ab"},
      {"text array whose lengths run past the end", StringArray, "AwIF|abcd"},
      {"text array with the separator before position 4", StringArray, "Aw=|abc"},
      {"text array with the separator first", StringArray, "|AwIAAw=="},
      {"text array without a separator", StringArray, "AwIAAw=="},
      {"text array with bad Base64 lengths", StringArray, "Aw!=|abc"},
      {"text array whose length splits a character", StringArray, "AwE=|\xF0\x9F\x98\x80"},
      {"text array that is not UTF-8", StringArray, "AwI=|\xC3\x28"},
  };
  int index = 0;
  for (const Case& c : cases) {
    // A fresh key per case: each damaged value is reported once.
    const std::string key = "damaged" + std::to_string(index++);
    Prefs::SetString(key, c.stored);
    engine::Log::ClearRecent();
    switch (c.kind) {
      case IntArray: EXPECT_TRUE(StoredValues::GetIntArray(key).empty()) << c.what; break;
      case FloatArray:
        EXPECT_TRUE(StoredValues::GetFloatArray(key).empty()) << c.what;
        // A second reader on the same key: it must fall back as well, yet add no second report.
        EXPECT_EQ(StoredValues::GetVector3(key, {1, 1, 1}), engine::Vector3(0, 0, 0)) << c.what;
        break;
      case BoolArray:
        EXPECT_TRUE(StoredValues::GetBoolArray(key).empty()) << c.what;
        EXPECT_EQ(StoredValues::GetBoolArray(key, false, 5), std::vector<bool>(5, false)) << c.what;
        break;
      case StringArray:
        EXPECT_TRUE(StoredValues::GetStringArray(key).empty()) << c.what;
        EXPECT_EQ(StoredValues::GetStringArray(key, "d", 2), (std::vector<std::string>{"d", "d"})) << c.what;
        break;
    }
    const std::string& log = engine::Log::Recent();
    EXPECT_NE(log.find("\"" + key + "\" is damaged"), std::string::npos) << c.what << "\n" << log;
    // The first and the last line break are the same one, so the log holds a single line although
    // some cases read the key twice.
    EXPECT_EQ(log.find('\n'), log.rfind('\n')) << c.what << ": logged more than once\n" << log;
  }
}

TEST_F(StoredValuesTest, ArrayKeyOfAnotherStoreTypeIsDamaged) {
  // The entry is an int where the array reader needs text; it must not be converted.
  Prefs::SetInt("BestWaveList", 12);
  EXPECT_TRUE(StoredValues::GetIntArray("BestWaveList").empty());
  EXPECT_NE(engine::Log::Recent().find("\"BestWaveList\" is damaged"), std::string::npos);
}

// Lengths count UTF-16 units: 'é' is one unit (two UTF-8 bytes), an emoji two (four bytes).
TEST_F(StoredValuesTest, TextElementsAreLimitedTo255Utf16Units) {
  std::string accents;
  // 255 is the most that one length byte can hold. The limit is on units, so the 510 bytes here
  // are still accepted.
  for (int i = 0; i < 255; ++i) accents += "\xC3\xA9";  // 255 units, 510 bytes
  ASSERT_TRUE(StoredValues::SetStringArray("texts", {accents, "x"}));
  EXPECT_EQ(StoredValues::GetStringArray("texts"), (std::vector<std::string>{accents, "x"}));

  struct Case {
    const char* what;
    std::string element;
  };
  std::string emoji;
  // Each emoji is two units, so 128 of them make 256, one too many, although there are only 128
  // characters.
  for (int i = 0; i < 128; ++i) emoji += "\xF0\x9F\x98\x80";  // 256 units
  const Case rejected[] = {
      {"256 ASCII characters", std::string(256, 'a')},
      {"128 characters outside the basic plane", emoji},
      {"bytes that are not UTF-8", "ok\xFF"},
  };
  for (const Case& c : rejected) {
    engine::Log::ClearRecent();
    // One bad element refuses the whole array: the good "keep" is not written either, and the
    // array stored before the loop stays readable.
    EXPECT_FALSE(StoredValues::SetStringArray("texts", {"keep", c.element})) << c.what;
    EXPECT_EQ(StoredValues::GetStringArray("texts"), (std::vector<std::string>{accents, "x"}))
        << c.what << ": the stored value must stay";
    EXPECT_NE(engine::Log::Recent().find("nothing written"), std::string::npos) << c.what;
  }
}

TEST_F(StoredValuesTest, TextLengthsCountUnitsNotBytes) {
  StoredValues::SetStringArray("texts", {"\xF0\x9F\x98\x80", "\xC3\xA9"});
  EXPECT_EQ(Prefs::GetString("texts"), "AwIB|\xF0\x9F\x98\x80\xC3\xA9");  // 03 02 01
  // The literal is split because a hex escape takes in all hex digits that follow, and a, b and c
  // are hex digits. Counted in bytes, the length 1 would cut the accented letter in two.
  Prefs::SetString("read", "AwED|\xC3\xA9" "abc");                           // 03 01 03
  EXPECT_EQ(StoredValues::GetStringArray("read"), (std::vector<std::string>{"\xC3\xA9", "abc"}));
}

TEST_F(StoredValuesTest, DateTimesAreTextInTheFixedPattern) {
  // The month, minute and second have one digit, so the text shows that they are padded to two.
  // The leap day must survive the way back too.
  const engine::UtcTime time{std::chrono::sys_days{std::chrono::year{2024} / 2 / 29} + std::chrono::hours{23} +
                             std::chrono::minutes{5} + std::chrono::seconds{9}};
  StoredValues::SetDateTime("when", time);
  EXPECT_EQ(Prefs::GetString("when"), "2024/02/29 23:05:09");
  EXPECT_EQ(StoredValues::GetDateTime("when"), time);

  Prefs::SetString("when", "");
  EXPECT_FALSE(StoredValues::GetDateTime("when").has_value());
  Prefs::SetString("when", "yesterday");
  // Text that is no date gives the first day of year 1, not an empty result, so has_value alone
  // does not tell a caller that the stored time was readable.
  EXPECT_EQ(StoredValues::GetDateTime("when"), engine::UtcTime{std::chrono::sys_days{
                                                   std::chrono::year{1} / 1 / 1}});
}

// Whatever text sits under a key, every reader returns without crashing (the sanitizer build
// turns any out-of-bounds read into a failure).
TEST_F(StoredValuesTest, GarbageNeverCrashesAReader) {
  // A fixed seed, so a failing sample comes up again in the next run.
  std::mt19937 random(20240229);
  const std::string alphabet = "AQIDwgBC+/=|\xC3\xA9\xF0\x9F\x98\x80\xFF\x00xyz";
  std::vector<std::string> samples{"", "|", "====", "A===", "AQ==|", "Aw==||", "AgUAAAAA|"};
  for (int i = 0; i < 2000; ++i) {
    std::string text;
    const int length = static_cast<int>(random() % 24);
    for (int j = 0; j < length; ++j) text += alphabet[random() % alphabet.size()];
    samples.push_back(text);
  }
  // Well-formed Base64 of random blocks with the right type codes reaches the deeper checks.
  for (int i = 0; i < 2000; ++i) {
    std::string block(1 + random() % 12, '\0');
    for (char& b : block) b = static_cast<char>(random());
    // Keeps the first byte to 0..3, the four type codes, so that many samples pass the code check
    // and reach the checks on counts and lengths.
    block[0] = static_cast<char>(random() % 4);
    samples.push_back(block);  // raw bytes as text
    static constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    // Base64 by hand: three bytes form 24 bits, cut into four groups of six, with = for groups
    // that have no byte. The single byte 01 gives the groups 0 and 16, hence AQ==, the same text
    // as the empty int array.
    for (size_t j = 0; j < block.size(); j += 3) {
      uint32_t chunk = static_cast<uint8_t>(block[j]) << 16;
      if (j + 1 < block.size()) chunk |= static_cast<uint32_t>(static_cast<uint8_t>(block[j + 1])) << 8;
      if (j + 2 < block.size()) chunk |= static_cast<uint8_t>(block[j + 2]);
      encoded += kBase64[chunk >> 18 & 63];
      encoded += kBase64[chunk >> 12 & 63];
      encoded += j + 1 < block.size() ? kBase64[chunk >> 6 & 63] : '=';
      encoded += j + 2 < block.size() ? kBase64[chunk & 63] : '=';
    }
    samples.push_back(encoded);
    // The text reader gives up early without a bar, so only this form takes it on to the lengths
    // and the UTF-8 check.
    samples.push_back(encoded + "|abc\xC3\xA9");
  }
  for (const std::string& text : samples) {
    Prefs::SetString("garbage", text);
    // Going through the elements touches each one, so the sanitizer also sees memory that was
    // returned but is not valid.
    for (float f : StoredValues::GetFloatArray("garbage")) (void)f;
    for (int n : StoredValues::GetIntArray("garbage")) (void)n;
    StoredValues::GetBoolArray("garbage", true, 3);
    // At most 255 units of no more than four bytes each.
    for (const std::string& s : StoredValues::GetStringArray("garbage")) EXPECT_LE(s.size(), 255u * 4);
    StoredValues::GetVector3("garbage");
    StoredValues::GetDateTime("garbage");
    StoredValues::GetBool("garbage");
  }
}

// A stored int outside its range, even outside int's (99,999,999,999 once read as 1,215,752,191),
// reads as the nearest bound.
TEST_F(StoredValuesTest, NumbersAreReadWholeAndHeldToTheirRange) {
  // The store is moved to a file here so that a second SQLite connection can change it directly;
  // SetInt takes an int and could not write the numbers needed.
  const std::string path = ::testing::TempDir() + "ringwarden-StoredValuesTest-range.sqlite";
  std::remove(path.c_str());
  Prefs::Open(path);
  // The UPDATE statements below need an existing row, as they would change nothing without one.
  Prefs::SetInt("probe", 1);  // the table exists
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 99999999999 WHERE key = 'probe'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  // The full number comes back, so Prefs reads the row again and does not answer with the 1 it
  // wrote itself.
  EXPECT_EQ(Prefs::GetInt64("probe"), 99'999'999'999);
  EXPECT_EQ(StoredValues::GetIntIn("probe", 0, 0, INT_MAX), INT_MAX);
  // The same entry gives another bound because the range belongs to the call, not to the key.
  EXPECT_EQ(StoredValues::GetIntIn("probe", 0, 0, 10), 10);
  EXPECT_NE(engine::Log::Recent().find("\"probe\" holds 99999999999, outside 0..10; using 10"), std::string::npos)
      << engine::Log::Recent();
  db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The lower 32 bits of this number are exactly 1, so a reader that cut it to int would return
  // true.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 4294967297 WHERE key = 'probe'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_FALSE(StoredValues::GetBool("probe")) << "2^32 + 1 is not 1";
  Prefs::Close();
  std::remove(path.c_str());
  // In write-ahead mode SQLite keeps two side files next to the database, which would otherwise be
  // left behind with it.
  std::remove((path + "-wal").c_str());
  std::remove((path + "-shm").c_str());

  Prefs::SetInt("low", -4);
  // A number below the range gives the lower bound 0 and not the default 3, which is kept for
  // missing keys.
  EXPECT_EQ(StoredValues::GetIntIn("low", 3, 0, 10), 0);
  EXPECT_EQ(StoredValues::GetIntIn("missing", 3, 0, 10), 3);
}

}  // namespace

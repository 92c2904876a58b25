/*
 * Packs arrays, vectors, flags and date-times into single Prefs entries and checks them again on
 * the way out. Numeric and bool arrays become a type code plus little-endian data in Base64;
 * string arrays put only their lengths in Base64 and keep the text readable after a bar. Readers
 * go through StoredText, then Base64Decode, then checks of type code and length before touching
 * elements. A missing key is silent, while a damaged one is logged through a shared memory of past
 * reports and then read as a substitute value.
 */
#include "game/core/StoredValues.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/DateTimeText.h"

namespace {

using Bytes = std::vector<uint8_t>;

// These numbers are written as the first byte of stored arrays, so renumbering them would make
// existing data fail the type check.
enum TypeCode : uint8_t { kFloatArray = 0, kIntArray = 1, kBoolArray = 2, kStringArray = 3 };

// Each string's length is stored in a single byte, so 255 is the largest that fits.
constexpr size_t kMaxElementUnits = 255;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and emits four 6-bit characters, with '=' standing for bytes the
// last group lacks. The single byte 3 gives "Aw==".
std::string Base64Encode(const Bytes& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t chunk = static_cast<uint32_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) chunk |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
    out += kAlphabet[(chunk >> 18) & 63];
    out += kAlphabet[(chunk >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
  }
  return out;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Strict standard Base64: whole groups of four, padding only at the very end.
std::optional<Bytes> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  // The size is a multiple of four here, so a text that is not empty has a second-last character
  // to look at.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    uint32_t chunk = 0;
    for (size_t j = 0; j < 4; ++j) {
      // Without padding the bound is 4, which j never reaches. An '=' anywhere else goes to
      // Base64Value, gets -1 and rejects the whole text.
      const bool padded = last && j >= 4 - padding;
      const int value = padded ? 0 : Base64Value(text[i + j]);
      if (value < 0) return std::nullopt;
      chunk = chunk << 6 | static_cast<uint32_t>(value);
    }
    out.push_back(static_cast<uint8_t>(chunk >> 16));
    // Padding characters counted as zero bits, and the bytes made of them are dropped: "AQI="
    // gives the chunk 0x010200, of which only 1 and 2 are kept.
    if (!(last && padding == 2)) out.push_back(static_cast<uint8_t>(chunk >> 8));
    if (!(last && padding >= 1)) out.push_back(static_cast<uint8_t>(chunk));
  }
  return out;
}

// Reads one code point at pos, advancing pos; false on a malformed, overlong or surrogate sequence.
bool NextCodePoint(std::string_view text, size_t& pos, char32_t& codePoint) {
  const auto lead = static_cast<uint8_t>(text[pos]);
  size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    codePoint = lead;
    ++pos;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    // The minimum is the smallest code point that needs this many bytes. It catches overlong
    // forms: C0 80 decodes to 0, below 0x80, and is refused.
    length = 2, codePoint = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07, minimum = 0x10000;
  } else {
    return false;
  }
  // Checked before the loop so that a sequence cut off at the end of the text is not read past it.
  if (pos + length > text.size()) return false;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return false;
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
  // On failure pos stays at the lead byte, though codePoint may already hold a partial value.
  pos += length;
  return true;
}

// Code points from 0x10000 up take a surrogate pair in UTF-16, so U+1F600 counts as 2 although it
// is one character.
size_t Utf16Units(char32_t codePoint) {
  return codePoint >= 0x10000 ? 2 : 1;
}

// The length of text in UTF-16 units; empty when it is not valid UTF-8.
std::optional<size_t> Utf16Length(std::string_view text) {
  size_t units = 0;
  for (size_t pos = 0; pos < text.size();) {
    char32_t codePoint = 0;
    if (!NextCodePoint(text, pos, codePoint)) return std::nullopt;
    units += Utf16Units(codePoint);
  }
  return units;
}

// Writes the lowest byte first by shifting, so the stored order does not depend on the machine:
// 258 becomes 02 01 00 00.
void AppendUInt32(Bytes& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The inverse of AppendUInt32. The caller must have checked that four bytes exist from at onwards.
uint32_t ReadUInt32(const Bytes& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// One line per damaged value: a value read every frame must not flood the log.
void ReportDamaged(const std::string& key, const std::string& stored, std::string_view reason) {
  static std::unordered_set<size_t> reported;
  // The zero byte keeps key and text apart, so "a" with "bc" differs from "ab" with "c". The
  // stored text is part of the id, so a key damaged in a new way is reported again.
  const size_t id = std::hash<std::string>{}(key + '\0' + stored);
  // Bounds the memory used. After the clear, damage already reported can be logged once more.
  if (reported.size() > 4096) reported.clear();
  if (!reported.insert(id).second) return;
  engine::Log::Warning("StoredValues: \"{}\" is damaged ({}); reading the default", key, reason);
}

void ReportOutOfRange(const std::string& key, int64_t stored, int low, int high, int used) {
  static std::unordered_set<size_t> reported;
  // The limits are part of the id, so one stored value read with two different ranges gets a line
  // for each. The value used follows from these and is left out.
  const size_t id = std::hash<std::string>{}(fmt::format("{}|{}|{}|{}", key, stored, low, high));
  if (reported.size() > 4096) reported.clear();
  if (!reported.insert(id).second) return;
  engine::Log::Warning("StoredValues: \"{}\" holds {}, outside {}..{}; using {}", key, stored, low, high, used);
}

// The stored text of key; empty when missing. A key of another store type is damaged.
std::optional<std::string> StoredText(const std::string& key) {
  std::optional<engine::Prefs::Entry> entry = engine::Prefs::Find(key);
  if (!entry) return std::nullopt;
  if (entry->type != engine::Prefs::Type::String) {
    ReportDamaged(key, "", "not stored as text");
    return std::nullopt;
  }
  return std::get<std::string>(entry->value);
}

// The byte block of a numeric array: the type code, then 4 bytes per element.
std::optional<Bytes> NumberBlock(const std::string& key, uint8_t typeCode) {
  std::optional<std::string> text = StoredText(key);
  if (!text) return std::nullopt;
  std::optional<Bytes> bytes = Base64Decode(*text);
  if (!bytes) {
    ReportDamaged(key, *text, "not Base64");
    return std::nullopt;
  }
  // Three elements make 13 bytes. A lone type code is valid and means an empty array, whereas an
  // empty text decodes to no bytes and is damaged.
  if (bytes->empty() || (bytes->size() - 1) % 4 != 0) {
    ReportDamaged(key, *text, "length is not a type code and whole elements");
    return std::nullopt;
  }
  if ((*bytes)[0] != typeCode) {
    ReportDamaged(key, *text, "wrong type code");
    return std::nullopt;
  }
  return bytes;
}

// Takes elements as raw 32-bit words, so ints and floats share one layout and differ only in the
// type code.
std::string NumberArrayText(uint8_t typeCode, const std::vector<uint32_t>& words) {
  Bytes bytes{typeCode};
  bytes.reserve(1 + words.size() * 4);
  for (uint32_t word : words) AppendUInt32(bytes, word);
  return Base64Encode(bytes);
}

std::optional<std::vector<bool>> ReadBoolArray(const std::string& key) {
  std::optional<std::string> text = StoredText(key);
  if (!text) return std::nullopt;
  std::optional<Bytes> bytes = Base64Decode(*text);
  if (!bytes) {
    ReportDamaged(key, *text, "not Base64");
    return std::nullopt;
  }
  if (bytes->size() < 5) {
    ReportDamaged(key, *text, "shorter than its header");
    return std::nullopt;
  }
  if ((*bytes)[0] != kBoolArray) {
    ReportDamaged(key, *text, "wrong type code");
    return std::nullopt;
  }
  const auto count = static_cast<int32_t>(ReadUInt32(*bytes, 1));
  // The flags need their count divided by 8, rounded up: 9 flags take 2 bytes. Testing this before
  // the vector is built keeps a corrupt count from causing a huge allocation, and the size check
  // above keeps the subtraction from wrapping.
  if (count < 0 || (static_cast<size_t>(count) + 7) / 8 > bytes->size() - 5) {
    ReportDamaged(key, *text, "count runs past the end");
    return std::nullopt;
  }
  std::vector<bool> values(static_cast<size_t>(count));
  // Flags are packed lowest bit first: flag 10 is bit 2 of byte 6, after the five header bytes.
  for (size_t i = 0; i < values.size(); ++i) values[i] = ((*bytes)[5 + i / 8] >> (i % 8)) & 1;
  return values;
}

std::optional<std::vector<std::string>> ReadStringArray(const std::string& key) {
  std::optional<std::string> text = StoredText(key);
  if (!text) return std::nullopt;
  // The shortest header (one type code) is four Base64 characters, so the bar is at 4 or later.
  const size_t separator = text->find('|');
  if (separator == std::string::npos || separator < 4) {
    ReportDamaged(key, *text, "no lengths before the separator");
    return std::nullopt;
  }
  // The bar is not a Base64 character, so the first one always ends the header, and elements may
  // contain bars themselves.
  std::optional<Bytes> bytes = Base64Decode(std::string_view(*text).substr(0, separator));
  if (!bytes) {
    ReportDamaged(key, *text, "lengths are not Base64");
    return std::nullopt;
  }
  if (bytes->empty() || (*bytes)[0] != kStringArray) {
    ReportDamaged(key, *text, "wrong type code");
    return std::nullopt;
  }
  std::vector<std::string> values;
  values.reserve(bytes->size() - 1);
  const std::string_view body = std::string_view(*text).substr(separator + 1);
  size_t pos = 0;
  // Each header byte after the type code is the length of one element in UTF-16 units, while the
  // body is UTF-8, so characters are decoded one by one to find where an element ends. Lengths 2
  // and 1 over "abc" give "ab" and "c"; a length of 0 gives an empty string and moves nothing.
  for (size_t i = 1; i < bytes->size(); ++i) {
    const size_t start = pos;
    size_t units = 0;
    while (units < (*bytes)[i]) {
      char32_t codePoint = 0;
      if (pos >= body.size()) {
        ReportDamaged(key, *text, "lengths run past the end");
        return std::nullopt;
      }
      if (!NextCodePoint(body, pos, codePoint)) {
        ReportDamaged(key, *text, "not UTF-8");
        return std::nullopt;
      }
      units += Utf16Units(codePoint);
    }
    // A two-unit character can overshoot: a length of 1 in front of U+1F600 ends the loop with
    // units at 2.
    if (units != (*bytes)[i]) {
      ReportDamaged(key, *text, "a length splits a character");
      return std::nullopt;
    }
    values.emplace_back(body.substr(start, pos - start));
  }
  return values;
}

}  // namespace

int StoredValues::GetIntIn(const std::string& key, int defaultValue, int low, int high) {
  // std::clamp is undefined when low exceeds high, so a reversed range such as 10..5 collapses to
  // 10..10.
  high = std::max(low, high);
  // Read in 64 bits so that a number too big for int is held to the nearer limit instead of
  // wrapping into the range.
  const int64_t stored = engine::Prefs::GetInt64(key, defaultValue);
  const int value = static_cast<int>(std::clamp<int64_t>(stored, low, high));
  if (value != stored) ReportOutOfRange(key, stored, low, high, value);
  return value;
}

void StoredValues::SetBool(const std::string& key, bool value) {
  engine::Prefs::SetInt(key, value ? 1 : 0);
}

bool StoredValues::GetBool(const std::string& key, bool defaultValue) {
  std::optional<engine::Prefs::Entry> entry = engine::Prefs::Find(key);
  if (!entry) return defaultValue;
  // The type is tested first, so an entry of another type gives defaultValue; an int entry is true
  // only for exactly 1, and 2 reads as false.
  if (entry->type != engine::Prefs::Type::Int) {
    ReportDamaged(key, "", "not stored as an int");
    return defaultValue;
  }
  return engine::Prefs::GetInt64(key) == 1;  // whole: 2^32 + 1 wrapped to int would read as true
}

void StoredValues::SetIntArray(const std::string& key, const std::vector<int>& values) {
  std::vector<uint32_t> words;
  words.reserve(values.size());
  // The cast keeps the bit pattern, so -1 is stored as four FF bytes and comes back as -1.
  for (int value : values) words.push_back(static_cast<uint32_t>(value));
  engine::Prefs::SetString(key, NumberArrayText(kIntArray, words));
}

// Missing, damaged and stored-empty arrays all come back empty; the caller cannot tell them apart
// from the result.
std::vector<int> StoredValues::GetIntArray(const std::string& key) {
  std::optional<Bytes> bytes = NumberBlock(key, kIntArray);
  if (!bytes) return {};
  std::vector<int> values;
  // NumberBlock has ensured whole elements after the type code, so each four-byte read stays
  // inside the block.
  for (size_t at = 1; at < bytes->size(); at += 4) values.push_back(static_cast<int>(ReadUInt32(*bytes, at)));
  return values;
}

void StoredValues::SetFloatArray(const std::string& key, const std::vector<float>& values) {
  std::vector<uint32_t> words;
  words.reserve(values.size());
  // Copies the bits rather than converting the number, so 0.1f comes back exactly, with no
  // rounding through text.
  for (float value : values) words.push_back(std::bit_cast<uint32_t>(value));
  engine::Prefs::SetString(key, NumberArrayText(kFloatArray, words));
}

std::vector<float> StoredValues::GetFloatArray(const std::string& key) {
  std::optional<Bytes> bytes = NumberBlock(key, kFloatArray);
  if (!bytes) return {};
  std::vector<float> values;
  for (size_t at = 1; at < bytes->size(); at += 4) values.push_back(std::bit_cast<float>(ReadUInt32(*bytes, at)));
  return values;
}

void StoredValues::SetVector3(const std::string& key, engine::Vector3 value) {
  SetFloatArray(key, {value.x, value.y, value.z});
}

engine::Vector3 StoredValues::GetVector3(const std::string& key, engine::Vector3 defaultValue) {
  // The default applies only to a missing key. An entry that is damaged or holds fewer than three
  // floats gives a value-initialised vector instead, and floats past the third are ignored.
  if (!engine::Prefs::HasKey(key)) return defaultValue;
  std::vector<float> values = GetFloatArray(key);
  if (values.size() < 3) return {};
  return {values[0], values[1], values[2]};
}

void StoredValues::SetBoolArray(const std::string& key, const std::vector<bool>& values) {
  Bytes bytes{kBoolArray};
  // The count has to be stored because the last byte may be partly used: 3 flags and 8 flags both
  // fill one byte.
  AppendUInt32(bytes, static_cast<uint32_t>(values.size()));
  // The new bytes start at zero, so only true flags need setting below. Nine flags give 5 + 2 = 7
  // bytes.
  bytes.resize(5 + (values.size() + 7) / 8, 0);
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i]) bytes[5 + i / 8] = static_cast<uint8_t>(bytes[5 + i / 8] | 1u << (i % 8));
  engine::Prefs::SetString(key, Base64Encode(bytes));
}

std::vector<bool> StoredValues::GetBoolArray(const std::string& key) {
  return ReadBoolArray(key).value_or(std::vector<bool>{});
}

std::vector<bool> StoredValues::GetBoolArray(const std::string& key, bool defaultValue, int size) {
  // A readable array is returned at its stored length, even when that differs from size. Only a
  // missing or damaged one is replaced by size copies of defaultValue, and a negative size then
  // gives none.
  if (std::optional<std::vector<bool>> values = ReadBoolArray(key)) return std::move(*values);
  return std::vector<bool>(static_cast<size_t>(std::max(size, 0)), defaultValue);
}

// Checks every element before the single write at the end, so a refused element leaves whatever
// the key held untouched.
bool StoredValues::SetStringArray(const std::string& key, const std::vector<std::string>& values) {
  Bytes lengths{kStringArray};
  std::string body;
  for (size_t i = 0; i < values.size(); ++i) {
    std::optional<size_t> units = Utf16Length(values[i]);
    if (!units) {
      engine::Log::Warning("StoredValues: element {} of \"{}\" is not UTF-8; nothing written", i, key);
      return false;
    }
    if (*units > kMaxElementUnits) {
      engine::Log::Warning("StoredValues: element {} of \"{}\" is {} characters long, over {}; nothing written", i,
                           key, *units, kMaxElementUnits);
      return false;
    }
    lengths.push_back(static_cast<uint8_t>(*units));
    body += values[i];
  }
  // {"ab", "c"} is stored as "AwIB|abc", and an empty array as "Aw==|", which still has the four
  // header characters that ReadStringArray demands.
  engine::Prefs::SetString(key, Base64Encode(lengths) + '|' + body);
  return true;
}

std::vector<std::string> StoredValues::GetStringArray(const std::string& key) {
  return ReadStringArray(key).value_or(std::vector<std::string>{});
}

std::vector<std::string> StoredValues::GetStringArray(const std::string& key, const std::string& defaultValue,
                                                      int size) {
  if (std::optional<std::vector<std::string>> values = ReadStringArray(key)) return std::move(*values);
  return std::vector<std::string>(static_cast<size_t>(std::max(size, 0)), defaultValue);
}

void StoredValues::SetDateTime(const std::string& key, engine::UtcTime value) {
  engine::Prefs::SetString(key, DateTimeText::Format(value));
}

// Has three outcomes: nullopt for a missing key, a non-text entry or an empty text, the parsed
// time for a good text, and MinValue for a text that does not parse. Callers must therefore treat
// MinValue as a possible result.
std::optional<engine::UtcTime> StoredValues::GetDateTime(const std::string& key) {
  std::optional<std::string> text = StoredText(key);
  if (!text || text->empty()) return std::nullopt;
  if (std::optional<engine::UtcTime> time = DateTimeText::Parse(*text)) return time;
  ReportDamaged(key, *text, "not a date-time");
  return DateTimeText::MinValue();
}

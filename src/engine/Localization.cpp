/*
 * Parses the CSV text table, looks up texts by key and works out the device's language. LoadCsv
 * splits the text into views, copies the fields into a Table and swaps that into the shared
 * LocalizationState; Get and Has then read the current language's column and, if it has no text,
 * the English one. The current language is kept as a name plus a cached column index, which must
 * be looked up again whenever the name or the table changes. DeviceLanguage only reports a name:
 * making it current takes a call to SetCurrentLanguage. The state has no lock, so loading must not
 * overlap with lookups on another thread.
 */
#include "engine/Localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <SDL.h>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {

struct Table {
  std::vector<std::string> languages;
  // Per key, the texts in the order of languages (a short line leaves the rest empty).
  std::unordered_map<std::string, std::vector<std::string>> texts;
  // -1 when the table has no English column; TextAt then finds nothing and the fallback ends at
  // the key.
  int englishIndex = -1;
};

// current outlives a reload of the table, while currentIndex belongs to one table and is -1 when
// that table lacks the language.
struct LocalizationState {
  Table table;
  std::string current = "English";
  int currentIndex = -1;
  std::string deviceOverride;
  std::unordered_set<std::string> reportedMissing;
};

LocalizationState& State() {
  static LocalizationState state;
  return state;
}

// The match is exact, including case, and the first of two equal names wins.
int IndexOf(const std::vector<std::string>& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// There is no quoting: every comma separates, so "a,,b" gives three fields with the middle one
// empty. The result has at least one field, even for an empty line, so callers may read the first
// unchecked. The fields are views into line's text and must not outlive it.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The lines of text without their "\n" or "\r\n".
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // Text ending in "\n" yields no extra empty line, while blank lines in between are kept, so an
  // index plus one is the line number in the file.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Treats a negative index, one past the end and an empty text alike as "no text", which lets
// callers chain the fallbacks.
const std::string* TextAt(const std::vector<std::string>& texts, int index) {
  if (index < 0 || static_cast<size_t>(index) >= texts.size() || texts[static_cast<size_t>(index)].empty()) {
    return nullptr;
  }
  return &texts[static_cast<size_t>(index)];
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The locale variables that choose the language of messages ahead of LANG, in glibc's order.
std::optional<std::string> EnvironmentOverride(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string_view v(value);
    // LANGUAGE may hold a priority list, of which only the first entry is used: "fr:de" becomes
    // "fr".
    if (std::string_view(name) == "LANGUAGE") v = v.substr(0, v.find(':'));
    // Cuts the encoding and modifier: "pt_BR.UTF-8" becomes "pt_BR", and "C.UTF-8" becomes "C",
    // which is skipped below.
    std::string_view code = v.substr(0, v.find_first_of(".@"));
    if (code.empty() || code == "C" || code == "POSIX") continue;
    return std::string(code);
  }
  return std::nullopt;
}

// The desktop's (or phone's) preferred languages as SDL reports them, first one first; on a Linux
// desktop SDL reads them from LANG and then LANGUAGE.
std::optional<std::string> PreferredLocale() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return std::nullopt;
  std::optional<std::string> found;
  // SDL ends the array with an entry whose language is null.
  for (const SDL_Locale* l = locales; l->language && !found; ++l) {
    std::string_view language(l->language);
    if (language.empty() || language == "C" || language == "POSIX") continue;
    found = std::string(language) + (l->country ? std::string("_") + l->country : std::string());
  }
  // One call frees the whole array with its strings, so found must already hold its own copy.
  SDL_free(locales);
  return found;
}

// "pt_BR", "zh-Hant-TW", "fr" -> the engine's language name.
std::string LanguageFromLocale(const std::string& locale) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The <= makes even an empty locale yield one part, so parts[0] exists.
  while (start <= locale.size()) {
    size_t end = locale.find_first_of("_-", start);
    if (end == std::string::npos) end = locale.size();
    parts.push_back(locale.substr(start, end - start));
    start = end + 1;
  }
  std::string language = Lower(parts[0]);
  if (language == "zh") {
    // Script or region decides, wherever it stands: "zh-Hant-TW" matches at "HANT", while "zh_CN"
    // matches nothing and is simplified.
    for (size_t i = 1; i < parts.size(); ++i) {
      std::string part = Upper(parts[i]);
      if (part == "HANT" || part == "TW" || part == "HK" || part == "MO") return "ChineseTraditional";
    }
    return "ChineseSimplified";
  }
  static const std::unordered_map<std::string, std::string> names = {
      {"en", "English"},    {"fr", "French"},    {"de", "German"},    {"es", "Spanish"},
      {"pt", "Portuguese"}, {"it", "Italian"},   {"nl", "Dutch"},     {"nb", "Norwegian"},
      {"nn", "Norwegian"},  {"no", "Norwegian"}, {"ja", "Japanese"},  {"ko", "Korean"},
      {"vi", "Vietnamese"}, {"ru", "Russian"},   {"tr", "Turkish"},   {"pl", "Polish"},
      {"bg", "Bulgarian"},  {"ro", "Romanian"},  {"th", "Thai"},      {"fa", "Persian"},
      {"hi", "Hindi"},
  };
  auto found = names.find(language);
  return found == names.end() ? "English" : found->second;
}

// A BOM left in place would become part of the first header field, which would then not equal
// "ID".
std::string_view WithoutBom(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

// Three fields are the minimum: the two ID columns and one language.
bool HeaderUsable(const std::vector<std::string_view>& header) {
  return header.size() >= 3 && Trim(header[0]) == "ID" && Trim(header[1]) == "EnumID";
}

}  // namespace

bool Localization::LoadCsv(const std::string& csvText) {
  LocalizationState& s = State();
  // Emptied before the header is checked, so a failed load leaves no texts of the previous table
  // behind.
  s.table = Table{};
  s.reportedMissing.clear();
  s.currentIndex = -1;

  std::vector<std::string_view> lines = SplitLines(WithoutBom(csvText));

  std::vector<std::string_view> header = lines.empty() ? std::vector<std::string_view>{} : SplitFields(lines[0]);
  if (!HeaderUsable(header)) {
    Log::Error("Localization: the header must be \"ID,EnumID,<language>,...\", found \"{}\"",
               lines.empty() ? std::string_view() : lines[0]);
    return false;
  }
  Table table;
  // Languages start at column 2, so header column i becomes language i - 2, the same shift as for
  // the texts below.
  for (size_t i = 2; i < header.size(); ++i) table.languages.emplace_back(Trim(header[i]));
  table.englishIndex = IndexOf(table.languages, "English");

  // Problems are counted and reported in one line each, naming the first case.
  int shortLines = 0, longLines = 0, unnamed = 0, duplicates = 0;
  size_t firstShort = 0, firstLong = 0, firstUnnamed = 0;
  std::string firstDuplicate;
  for (size_t n = 1; n < lines.size(); ++n) {
    std::string_view line = lines[n];
    if (Trim(line).empty()) continue;
    std::vector<std::string_view> fields = SplitFields(line);
    std::string key(Trim(fields[0]));
    if (key.empty()) {
      if (unnamed++ == 0) firstUnnamed = n + 1;
      continue;
    }
    // The counter goes up for each short line, but only the first sets firstShort.
    if (fields.size() < header.size() && shortLines++ == 0) firstShort = n + 1;
    if (fields.size() > header.size() && longLines++ == 0) firstLong = n + 1;
    std::vector<std::string> texts;
    // Texts keep their surrounding spaces, unlike keys and language names. Field 1, the EnumID, is
    // not stored.
    for (size_t i = 2; i < fields.size() && i < header.size(); ++i) texts.emplace_back(fields[i]);
    // Pads short lines: with three languages, a line of four fields has two texts and gets an
    // empty third.
    texts.resize(table.languages.size());
    // A repeated key replaces the whole earlier entry; texts of the two lines are not merged. key
    // may be moved from here, so the name is read from it->first.
    auto [it, inserted] = table.texts.insert_or_assign(std::move(key), std::move(texts));
    if (!inserted && duplicates++ == 0) firstDuplicate = it->first;
  }
  if (shortLines > 0) {
    Log::Warning("Localization: {} line(s) have fewer fields than the header (first at line {}); their "
                 "missing texts fall back to English",
                 shortLines, firstShort);
  }
  if (longLines > 0) {
    Log::Warning("Localization: {} line(s) have more fields than the header (first at line {}); the extra "
                 "fields are ignored",
                 longLines, firstLong);
  }
  if (unnamed > 0) {
    Log::Warning("Localization: {} line(s) without an ID skipped (first at line {})", unnamed, firstUnnamed);
  }
  if (duplicates > 0) {
    Log::Warning("Localization: {} duplicate ID(s), the last line wins (first: {})", duplicates, firstDuplicate);
  }
  s.table = std::move(table);
  // The new table may order its columns differently, so the old index cannot be reused.
  s.currentIndex = IndexOf(s.table.languages, s.current);
  return true;
}

void Localization::LoadFromResources() {
  const std::string text = Resources::LoadRequiredText("Localization", ".csv");
  // Checked before loading, so that a broken table stops the game with one message.
  std::vector<std::string_view> lines = SplitLines(WithoutBom(text));
  const std::vector<std::string_view> header = lines.empty() ? std::vector<std::string_view>{} : SplitFields(lines[0]);
  if (!HeaderUsable(header))
    Resources::Reject("Localization", ".csv", "the first line must be the header \"ID,EnumID,<language>,...\"");
  // Skipping two columns relies on the header check above, whose Reject must not return.
  if (std::none_of(header.begin() + 2, header.end(), [](std::string_view name) { return Trim(name) == "English"; }))
    Resources::Reject("Localization", ".csv", "no \"English\" column, which every missing text falls back to");
  LoadCsv(text);
}

std::string Localization::Get(const std::string& key) {
  LocalizationState& s = State();
  auto found = s.table.texts.find(key);
  if (found == s.table.texts.end()) {
    // insert reports true only for a new key, which limits the warning to once per key until the
    // next load.
    if (s.reportedMissing.insert(key).second) Log::Warning("Localization: no text for \"{}\"", key);
    return key;
  }
  if (const std::string* text = TextAt(found->second, s.currentIndex)) return *text;
  if (const std::string* text = TextAt(found->second, s.table.englishIndex)) return *text;
  // A key that is in the table but has no usable text ends here, without a warning.
  return key;
}

// Logs nothing for a missing key, so it suits optional texts; when it is false, Get would return
// the key itself.
bool Localization::Has(const std::string& key) {
  const LocalizationState& s = State();
  auto found = s.table.texts.find(key);
  if (found == s.table.texts.end()) return false;
  return TextAt(found->second, s.currentIndex) || TextAt(found->second, s.table.englishIndex);
}

// The reference is to the live table, so its contents change with the next LoadCsv.
const std::vector<std::string>& Localization::Languages() {
  return State().table.languages;
}

const std::string& Localization::CurrentLanguage() {
  return State().current;
}

void Localization::SetCurrentLanguage(const std::string& language) {
  LocalizationState& s = State();
  s.current = language;
  s.currentIndex = IndexOf(s.table.languages, language);
}

std::string Localization::DeviceLanguage() {
  const LocalizationState& s = State();
  // Returned as it is, without LanguageFromLocale: the override must be a language name such as
  // "French", not a code such as "fr".
  if (!s.deviceOverride.empty()) return s.deviceOverride;
  // What a desktop user set for messages wins (as every program there obeys it), then the
  // system's preferred languages, then LANG itself.
  std::optional<std::string> locale = EnvironmentOverride({"LANGUAGE", "LC_ALL", "LC_MESSAGES"});
  if (!locale) locale = PreferredLocale();
  if (!locale) locale = EnvironmentOverride({"LANG"});
  // With LANGUAGE unset, LC_ALL "C" and LC_MESSAGES "de_DE.UTF-8", the locale is "de_DE" and the
  // result "German".
  return locale ? LanguageFromLocale(*locale) : "English";
}

bool Localization::HasDeviceLanguageOverride() {
  return !State().deviceOverride.empty();
}

void Localization::SetDeviceLanguageOverride(const std::string& language) {
  State().deviceOverride = language;
}

}  // namespace engine

#pragma once
// The localisation table, fed from assets/Localization.csv in the converter's output format:
// a header "ID,EnumID,<language>,<language>,..." and one line per key with the fields joined by ",".
// A text missing in the current language falls back to English, then to the key itself.

#include <string>
#include <vector>

namespace engine {

class Localization {
 public:
  // Replaces the table with the parsed text. Tolerates "\r\n", a UTF-8 BOM and empty lines; a line
  // with fewer fields than the header keeps the texts it has, a line without an ID is skipped, extra
  // fields are ignored, a repeated ID replaces the earlier line (one debug-log line per kind of
  // problem). Returns false when the header is unusable (the table is then empty).
  static bool LoadCsv(const std::string& csvText);
  // Loads "Localization.csv" of the resource folder. The game cannot show a word without it: a
  // missing file, an unusable header or a table without English throws StartupError naming the file.
  static void LoadFromResources();

  // A key not in the table gives the key itself and one debug-log line (once per key).
  static std::string Get(const std::string& key);
  static bool Has(const std::string& key);  // true when English or the current language has a text

  // Language names are the header's column names ("English", "French", ...), in file order.
  static const std::vector<std::string>& Languages();
  static const std::string& CurrentLanguage();
  // A name not in the table is kept as current; its texts then all fall back to English.
  static void SetCurrentLanguage(const std::string& language);

  // The device's language name ("French", "Japanese", ...): the override (--lang) when set;
  // otherwise the first of LANGUAGE, LC_ALL and LC_MESSAGES that is set, then the system's preferred
  // languages (SDL_GetPreferredLocales, the phone's setting or the desktop's), then LANG, skipping
  // "C" and "POSIX"; "English" when unknown. Chinese is "ChineseTraditional" (zh_TW, zh_HK, zh_MO,
  // Hant) or "ChineseSimplified". An empty override clears it.
  static std::string DeviceLanguage();
  static void SetDeviceLanguageOverride(const std::string& language);
  static bool HasDeviceLanguageOverride();
};

}  // namespace engine

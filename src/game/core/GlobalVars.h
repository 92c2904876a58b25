#pragma once
// The player's settings (battle speed, display settings, chosen language, privacy consent) and the
// small text, number and date-time helpers every screen shares. All of it is static: the settings
// live for the whole run and are loaded once from the preference store.

#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"

namespace Quorvik {

enum class QualitySettingsModes { Low = 0, Medium = 1, High = 2, Ultra = 3 };

enum class AntialiasingSettingsModes { Off = 0, X2 = 1, X4 = 2, X8 = 3 };

enum class LanguagesAvailable {
  English = 0,
  Russian = 1,
  Brasil = 2,
  Portugal = 3,
  Turkish = 4,
  Polish = 5,
  Bulgarian = 6,
  German = 7,
  France = 8,
  Italian = 9,
  Spanish = 10,
  Romanian = 11,
  ChineseSimplified = 12,
  Japan = 13,
  Korean = 14,
  Indian = 15,
  Thailand = 16,
  Persian = 17,
  ChineseTraditional = 18,
};

// The settings are stored by member name ("Ultra", "X2", "German"). A value outside the
// enumeration gives its number as text; a name that is not a member (exact case) gives nothing.
std::string ToName(QualitySettingsModes value);
std::string ToName(AntialiasingSettingsModes value);
std::string ToName(LanguagesAvailable value);
std::optional<QualitySettingsModes> ParseQualitySettingsModes(std::string_view name);
std::optional<AntialiasingSettingsModes> ParseAntialiasingSettingsModes(std::string_view name);
std::optional<LanguagesAvailable> ParseLanguagesAvailable(std::string_view name);

class GlobalVars {
 public:
  static inline float gameSpeedTimeScale = 1;
  static inline QualitySettingsModes qualitySettings = QualitySettingsModes::Ultra;
  static inline AntialiasingSettingsModes AntialiasingSettings = AntialiasingSettingsModes::X2;
  static inline LanguagesAvailable languageChoosed = LanguagesAvailable::English;
  static inline bool isLanguageChoosed = false;
  static inline int screenScalePercent = 65;
  static inline bool isPrivacyAccepted = false;
  static inline bool doWeNeedToMakeALoad = true;
  static inline bool localSaveLoaded = false;

  // Reads the settings once: after a load, further calls return at once until SaveGameData asks
  // for a fresh one. A missing key keeps the current value, and so does a stored name that is no
  // member (logged). Always returns true.
  static bool LoadGameData();
  // Writes every setting ("languageChoosed" only once a language was chosen).
  static void SaveGameData();
  // The battle speed nearest to speed that the speed button can reach when the research lets it
  // go up to maxSpeed: the steps 1, 1.5, 2, ... up to the first one at or past maxSpeed. A speed
  // off the steps is taken down to the step below; one that is no number at all gives 1.
  static float ClampGameSpeed(float speed, float maxSpeed);
  // Every field back to its value at start-up (a new run in the same process, as tests do).
  static void ResetToDefaults();

  // value in the pattern (NumberFormat; the shortest text when empty), then a "." followed only
  // by zeros is dropped: with "f1", 2 gives "2" and 2.5 gives "2.5".
  static std::string floatToString(float value, std::string_view format = "");
  static std::string intToVisualString(int value, std::string_view format = "");
  // Empty or unreadable text gives 0 and a warning; "1,234.5" gives 1234.5.
  static float parseToFloat(std::string_view text);
  // "HH:mm:ss" of the duration (whole days are not shown), to the nearest millisecond:
  // 90.5 gives "01:30:30".
  static std::string minutesToTimer(double minutes);
  // Empty text: never set (empty result). Text in no valid "yyyy/MM/dd HH:mm:ss" form: the smallest
  // date-time 0001/01/01 00:00:00, with a warning, so a damaged start time counts as long past.
  static std::optional<engine::UtcTime> stringToDateTimeParse_24h(std::string_view text);
  static std::string DateTimeParseToString_24h(engine::UtcTime dateTime);
  // True when the float's default text has a "." with something after it.
  static bool HasDigitsAfterDecimal(float number);
};

}  // namespace Quorvik

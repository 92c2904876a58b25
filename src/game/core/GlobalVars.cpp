/*
 * Holds the settings in static fields, moves them to and from the preference store, and wraps
 * number and date-time formatting for the screens. Enum settings travel as text: ToName writes the
 * names from the tables below, and LoadSetting reads them back through the matching parser.
 * Loading and saving are tied by doWeNeedToMakeALoad, which a load clears and a save sets again.
 * The text helpers touch no setting and can be called before a load.
 */
#include "game/core/GlobalVars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/DateTimeText.h"
#include "game/core/EnumNames.h"
#include "game/core/NumberFormat.h"
#include "game/core/StoredValues.h"

namespace Quorvik {

namespace {

// Names stand in the order of the enum's values. The assert catches a wrong count, not two swapped
// names. These texts are also what the store holds, so after renaming one, a setting saved under
// the old name is no longer recognised.
constexpr auto kQualityNames = MakeEnumNames<QualitySettingsModes>({"Low", "Medium", "High", "Ultra"});
static_assert(kQualityNames.size() == static_cast<size_t>(QualitySettingsModes::Ultra) + 1);
constexpr auto kAntialiasingNames = MakeEnumNames<AntialiasingSettingsModes>({"Off", "X2", "X4", "X8"});
static_assert(kAntialiasingNames.size() == static_cast<size_t>(AntialiasingSettingsModes::X8) + 1);
constexpr auto kLanguageNames = MakeEnumNames<LanguagesAvailable>(
    {"English", "Russian", "Brasil", "Portugal", "Turkish", "Polish", "Bulgarian", "German", "France", "Italian",
     "Spanish", "Romanian", "ChineseSimplified", "Japan", "Korean", "Indian", "Thailand", "Persian",
     "ChineseTraditional"});
static_assert(kLanguageNames.size() == static_cast<size_t>(LanguagesAvailable::ChineseTraditional) + 1);

// Sets field to the member the stored text names; a text naming none keeps the field.
template <typename Enum>
void LoadSetting(const char* key, Enum& field, std::optional<Enum> (*parse)(std::string_view)) {
  if (!engine::Prefs::HasKey(key)) return;
  const std::string text = engine::Prefs::GetString(key);
  if (std::optional<Enum> value = parse(text))
    field = *value;
  else
    engine::Log::Warning("GlobalVars: \"{}\" holds \"{}\", which names no setting; keeping the current one", key,
                         engine::Log::Quote(text));
}

constexpr int64_t kMsPerMinute = 60'000;
// About 29,000 years, in milliseconds: past that a duration is surely a mistake, not a countdown.
constexpr double kMaxDurationMs = 9.2e14;

}  // namespace

std::string ToName(QualitySettingsModes value) { return kQualityNames.NameOrNumber(value); }
std::string ToName(AntialiasingSettingsModes value) { return kAntialiasingNames.NameOrNumber(value); }
std::string ToName(LanguagesAvailable value) { return kLanguageNames.NameOrNumber(value); }

std::optional<QualitySettingsModes> ParseQualitySettingsModes(std::string_view name) {
  return kQualityNames.Parse(name);
}

std::optional<AntialiasingSettingsModes> ParseAntialiasingSettingsModes(std::string_view name) {
  return kAntialiasingNames.Parse(name);
}

std::optional<LanguagesAvailable> ParseLanguagesAvailable(std::string_view name) { return kLanguageNames.Parse(name); }

bool GlobalVars::LoadGameData() {
  if (!doWeNeedToMakeALoad) return true;
  // The key's presence alone marks the language as chosen. If its text names no language, the flag
  // is still set and languageChoosed keeps its current value.
  if (engine::Prefs::HasKey("languageChoosed")) {
    isLanguageChoosed = true;
    LoadSetting("languageChoosed", languageChoosed, &ParseLanguagesAvailable);
  }
  LoadSetting("qualitySettings", qualitySettings, &ParseQualitySettingsModes);
  LoadSetting("antialiasingSettings", AntialiasingSettings, &ParseAntialiasingSettingsModes);
  screenScalePercent = StoredValues::GetIntIn("screenScalePercentSaved", screenScalePercent, 0,
                                              std::numeric_limits<int>::max());
  // The speed becomes the global time scale: 0 would freeze every battle and a negative one run
  // it backwards. The upper bound needs the research, which the game controller applies at start.
  const float speed = engine::Prefs::GetFloat("gameSpeedTimeScale", gameSpeedTimeScale);
  // Held at once below the speed button's ceiling: a huge speed (1e8 once crashed the animations)
  // must not reach a frame before the research bound is applied.
  constexpr float kMostSpeed = 100;
  // Three outcomes: 2.5 is taken as it is, a finite 1e8 becomes 100, and 0.5, NaN or infinity
  // leave the current speed alone. Infinity passes the comparison with 100, so the second branch
  // needs its own finite check to keep it out.
  if (std::isfinite(speed) && speed >= 1 && speed <= kMostSpeed) {
    gameSpeedTimeScale = speed;
  } else if (std::isfinite(speed) && speed > kMostSpeed) {
    engine::Log::Warning("GlobalVars: \"gameSpeedTimeScale\" holds {}, above {}; using {}", speed, kMostSpeed, kMostSpeed);
    gameSpeedTimeScale = kMostSpeed;
  } else {
    engine::Log::Warning("GlobalVars: \"gameSpeedTimeScale\" holds {}, which is no battle speed; using {}", speed,
                         gameSpeedTimeScale);
  }
  doWeNeedToMakeALoad = false;
  localSaveLoaded = true;
  return true;
}

void GlobalVars::SaveGameData() {
  StoredValues::SetBool("isPrivacyAccepted", isPrivacyAccepted);
  if (isLanguageChoosed) engine::Prefs::SetString("languageChoosed", ToName(languageChoosed));
  engine::Prefs::SetString("qualitySettings", ToName(qualitySettings));
  engine::Prefs::SetString("antialiasingSettings", ToName(AntialiasingSettings));
  engine::Prefs::SetInt("screenScalePercentSaved", screenScalePercent);
  engine::Prefs::SetFloat("gameSpeedTimeScale", gameSpeedTimeScale);
  doWeNeedToMakeALoad = true;
}

float GlobalVars::ClampGameSpeed(float speed, float maxSpeed) {
  constexpr float kStep = 0.5f;
  // Far above any research: keeps the loop short whatever the data says.
  constexpr float kCeiling = 100;
  if (!std::isfinite(speed)) return 1;
  // A limit that is no number allows speed 1 only. Without this an infinite maxSpeed would be cut
  // to the ceiling and open every step.
  const float limit = std::isfinite(maxSpeed) ? std::min(maxSpeed, kCeiling) : 1.0f;
  float top = 1;
  while (top < limit) top += kStep;
  if (speed <= 1) return 1;
  if (speed >= top) return top;
  // Counts the whole steps above 1: for 1.9 that is floor(1.8), one step, so 1.5. The small
  // addition keeps a speed a hair below a step, such as 1.99999, on 2 instead of dropping it to
  // 1.5.
  return 1 + std::floor((speed - 1) / kStep + 1e-4f) * kStep;
}

// Repeats the initial values in the class, so a changed default must be changed in both places.
// Only memory is reset: the stored settings stay, and the next LoadGameData reads them again.
void GlobalVars::ResetToDefaults() {
  gameSpeedTimeScale = 1;
  qualitySettings = QualitySettingsModes::Ultra;
  AntialiasingSettings = AntialiasingSettingsModes::X2;
  languageChoosed = LanguagesAvailable::English;
  isLanguageChoosed = false;
  screenScalePercent = 65;
  isPrivacyAccepted = false;
  doWeNeedToMakeALoad = true;
  localSaveLoaded = false;
}

std::string GlobalVars::floatToString(float value, std::string_view format) {
  std::string text = NumberFormat::FormatFloat(value, format);
  const size_t point = text.find('.');
  // Only a fraction made of zeros alone is cut. With "f2", 2 gives "2" but 2.5 stays "2.50",
  // because a digit other than zero follows the point.
  if (point != std::string::npos && text.find_first_not_of('0', point + 1) == std::string::npos) text.erase(point);
  return text;
}

std::string GlobalVars::intToVisualString(int value, std::string_view format) {
  return NumberFormat::FormatInt(value, format);
}

float GlobalVars::parseToFloat(std::string_view text) {
  if (text.empty()) {
    engine::Log::Warning("GlobalVars: parseToFloat of an empty text; using 0");
    return 0;
  }
  // Texts such as "NaN" and "Infinity" count as numbers here and come back as those values without
  // a warning.
  if (std::optional<float> value = NumberFormat::ParseFloat(text)) return *value;
  engine::Log::Warning("GlobalVars: parseToFloat of \"{}\", which is not a number; using 0", engine::Log::Quote(text));
  return 0;
}

std::string GlobalVars::minutesToTimer(double minutes) {
  // Rounding to whole milliseconds comes first, so a product such as 59999.9999 does not lose a
  // second when the divisions below cut off the rest.
  const double totalMs = std::round(minutes * static_cast<double>(kMsPerMinute));
  // Written as a negated comparison so that NaN, which fails every ordering test, is refused as
  // well. The bound also keeps the cast to int64_t in range.
  if (!(std::fabs(totalMs) <= kMaxDurationMs)) {
    engine::Log::Warning("GlobalVars: minutesToTimer of {} minutes, which is no duration; showing zero", minutes);
    return "00:00:00";
  }
  // For 1500 minutes, 90,000,000 ms make 25 hours, shown as "01:00:00". Division truncates toward
  // zero, so -90.5 minutes gives "-01:-30:-30".
  const auto ms = static_cast<int64_t>(totalMs);
  // Components keep the duration's sign, as a negative duration's fields do.
  const int64_t hours = ms / (60 * kMsPerMinute) % 24;
  const int64_t mins = ms / kMsPerMinute % 60;
  const int64_t seconds = ms / 1000 % 60;
  return NumberFormat::FormatInt(hours, "D2") + ":" + NumberFormat::FormatInt(mins, "D2") + ":" +
         NumberFormat::FormatInt(seconds, "D2");
}

std::optional<engine::UtcTime> GlobalVars::stringToDateTimeParse_24h(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (std::optional<engine::UtcTime> time = DateTimeText::Parse(text)) return time;
  engine::Log::Warning("GlobalVars: \"{}\" is not a date-time; using 0001/01/01 00:00:00", engine::Log::Quote(text));
  return DateTimeText::MinValue();
}

std::string GlobalVars::DateTimeParseToString_24h(engine::UtcTime dateTime) {
  return DateTimeText::Format(dateTime);
}

bool GlobalVars::HasDigitsAfterDecimal(float number) {
  // Uses the shortest text that reads back as the same float, so 0.1f is judged as "0.1" and not
  // by its long binary expansion. 2 gives "2", which has no point.
  const std::string text = NumberFormat::FormatFloat(number);
  const size_t point = text.find('.');
  return point != std::string::npos && point + 1 < text.size();
}

}  // namespace Quorvik

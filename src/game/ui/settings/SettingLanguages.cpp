/*
 * Maps language names to flags and button names, steps through the localisation table and keeps
 * the player's choice in Prefs. StoreChoice only writes the choice; making it current is up to the
 * caller, or to ApplyStoredChoice at start-up. The flags are fixed here while the languages come
 * from the table, so a language may have no flag.
 */
#include "game/ui/settings/SettingLanguages.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/prefs/Prefs.h"

namespace {
// Names must match the table's spelling exactly. A further entry needs a larger kFlagCount, or the
// array does not compile.
constexpr std::array<std::pair<std::string_view, int>, SettingLanguages::kFlagCount> kFlags{{
    {"Dutch", 0},
    {"English", 1},
    {"French", 2},
    {"German", 3},
    {"Japanese", 4},
    {"Korean", 5},
    {"Norwegian", 6},
    {"Portuguese", 7},
    {"Spanish", 8},
    {"Vietnamese", 9},
    {"ChineseTraditional", 10},
}};

bool InTable(const std::string& language) {
  const auto& names = engine::Localization::Languages();
  return std::find(names.begin(), names.end(), language) != names.end();
}
}  // namespace

int SettingLanguages::FlagIndex(const std::string& language) {
  for (const auto& [name, index] : kFlags)
    if (name == language) return index;
  return -1;
}

std::string SettingLanguages::ShownName(const std::string& language) {
  return language == "ChineseTraditional" ? "Chinese" : language;
}

std::string SettingLanguages::Next(const std::string& current) {
  const auto& names = engine::Localization::Languages();
  if (names.empty()) return current;
  size_t index = 0;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == current) index = i;
  // With three names, the last has index 2 and (2 + 1) % 3 gives 0, the first. An unknown name
  // keeps index 0 and so leads to the second.
  return names[(index + 1) % names.size()];
}

void SettingLanguages::StoreChoice(const std::string& language) {
  engine::Prefs::SetString(kChosenKey, language);
}

void SettingLanguages::ApplyStoredChoice() {
  if (engine::Localization::HasDeviceLanguageOverride() || !engine::Prefs::HasKey(kChosenKey)) return;
  const std::string stored = engine::Prefs::GetString(kChosenKey, "");
  if (InTable(stored)) {
    engine::Localization::SetCurrentLanguage(stored);
    return;
  }
  // The stored text is left as it is, so the warning comes back at each start until another choice
  // is stored or the table gains the name.
  engine::Log::Warning("\"{}\" holds \"{}\", which the localisation table lacks; using English", kChosenKey, engine::Log::Quote(stored));
  engine::Localization::SetCurrentLanguage("English");
}

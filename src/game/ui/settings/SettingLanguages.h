#pragma once
// The languages the settings show: per language of the localisation table, its flag (an index into
// the settings' flag sprites) and the name shown on the language button. The player's choice is
// stored under "SettingsLanguage" as the table's name for it.

#include <string>

class SettingLanguages {
 public:
  static constexpr const char* kChosenKey = "SettingsLanguage";
  static constexpr int kFlagCount = 11;

  // -1 for a language outside the table (the button then keeps the flag it had).
  static int FlagIndex(const std::string& language);
  // The language's own name, except that traditional Chinese shows as "Chinese".
  static std::string ShownName(const std::string& language);
  // The language after current in the localisation table's order, wrapping from the last to the
  // first; a current language the table lacks counts as the first (the last match wins when a
  // name appears twice).
  static std::string Next(const std::string& current);

  // The choice kept from an earlier run: applied at start-up unless --lang named a language for this
  // run. A stored name the table lacks gives English, with one log line.
  static void StoreChoice(const std::string& language);
  static void ApplyStoredChoice();
};

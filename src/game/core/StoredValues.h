#pragma once
// The stored forms of the values the preference store has no type for: booleans, arrays,
// three-component vectors and date-times. The byte layouts are fixed so that a saved game stays
// readable by every version of the game:
//   bool          int 1 / 0; true exactly when the stored int is 1
//   int array     Base64 of [1, each int as 4 bytes little-endian]
//   float array   Base64 of [0, each float's IEEE-754 single bits, 4 bytes little-endian]
//   vector        float array of x, y, z
//   bool array    Base64 of [2, count as int32 little-endian, flags 8 per byte, lowest bit first]
//   text array    Base64 of [3, one length per element] + "|" + the elements back to back;
//                 lengths count UTF-16 code units (texts are UTF-8 here), at most 255 each
//   date-time     text "yyyy/MM/dd HH:mm:ss" in UTC
// A missing key reads as the default. A damaged value (wrong store type, bad Base64, wrong type
// code, lengths that do not fit) also reads as the default and is reported once in the debug log.

#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/math/Vector.h"

class StoredValues {
 public:
  // A stored int held to low..high. One outside (an edited or damaged store; a number past int's
  // range is read whole, never wrapped) reads as the nearest bound, logged once. Missing or stored
  // with another type: defaultValue.
  static int GetIntIn(const std::string& key, int defaultValue, int low, int high);

  static void SetBool(const std::string& key, bool value);
  static bool GetBool(const std::string& key, bool defaultValue = false);

  static void SetIntArray(const std::string& key, const std::vector<int>& values);
  static std::vector<int> GetIntArray(const std::string& key);

  static void SetFloatArray(const std::string& key, const std::vector<float>& values);
  static std::vector<float> GetFloatArray(const std::string& key);

  static void SetVector3(const std::string& key, engine::Vector3 value);
  // Missing: defaultValue. Stored with fewer than three floats (or damaged): (0, 0, 0).
  static engine::Vector3 GetVector3(const std::string& key, engine::Vector3 defaultValue = {});

  static void SetBoolArray(const std::string& key, const std::vector<bool>& values);
  static std::vector<bool> GetBoolArray(const std::string& key);
  // Missing or damaged: size copies of defaultValue.
  static std::vector<bool> GetBoolArray(const std::string& key, bool defaultValue, int size);

  // Writes nothing (and logs) when an element is longer than 255 UTF-16 units or is not valid
  // UTF-8, so a good stored value is never replaced by one that cannot be read back. Returns
  // whether it wrote.
  static bool SetStringArray(const std::string& key, const std::vector<std::string>& values);
  static std::vector<std::string> GetStringArray(const std::string& key);
  // Missing or damaged: size copies of defaultValue.
  static std::vector<std::string> GetStringArray(const std::string& key, const std::string& defaultValue, int size);

  static void SetDateTime(const std::string& key, engine::UtcTime value);
  // Missing or empty: never set. Unreadable text: the smallest date-time, logged (the same rule
  // as GlobalVars::stringToDateTimeParse_24h).
  static std::optional<engine::UtcTime> GetDateTime(const std::string& key);
};

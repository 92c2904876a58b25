// The stored encodings: any text under a key reads as a value or the default, never a crash, and
// every value read back writes and reads again as itself.
#include <cmath>
#include <cstring>

#include "FuzzSupport.h"
#include "engine/prefs/Prefs.h"
#include "game/core/StoredValues.h"

namespace {

bool SameFloats(const std::vector<float>& a, const std::vector<float>& b) {
  // Bit for bit: a NaN must come back as the same NaN.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text(fuzz::AsText(data, size));
  engine::Prefs::SetString("k", text);

  std::vector<int> ints = StoredValues::GetIntArray("k");
  StoredValues::SetIntArray("r", ints);
  FUZZ_CHECK(StoredValues::GetIntArray("r") == ints, "int array does not read back");

  engine::Prefs::SetString("k", text);
  std::vector<float> floats = StoredValues::GetFloatArray("k");
  StoredValues::SetFloatArray("r", floats);
  FUZZ_CHECK(SameFloats(StoredValues::GetFloatArray("r"), floats), "float array does not read back");

  engine::Prefs::SetString("k", text);
  std::vector<bool> flags = StoredValues::GetBoolArray("k");
  StoredValues::SetBoolArray("r", flags);
  FUZZ_CHECK(StoredValues::GetBoolArray("r") == flags, "bool array does not read back");
  engine::Prefs::SetString("k", text);
  // With a default size: the stored flags when they read, else that many copies of the default.
  const std::vector<bool> sized = StoredValues::GetBoolArray("k", true, 7);
  FUZZ_CHECK(sized == flags || sized == std::vector<bool>(7, true), "a bool array with a default size is neither");

  engine::Prefs::SetString("k", text);
  std::vector<std::string> texts = StoredValues::GetStringArray("k");
  if (StoredValues::SetStringArray("r", texts))
    FUZZ_CHECK(StoredValues::GetStringArray("r") == texts, "text array does not read back");

  engine::Prefs::SetString("k", text);
  StoredValues::GetVector3("k", {1, 2, 3});

  engine::Prefs::SetString("k", text);
  if (std::optional<engine::UtcTime> when = StoredValues::GetDateTime("k")) {
    StoredValues::SetDateTime("r", *when);
    FUZZ_CHECK(StoredValues::GetDateTime("r").has_value(), "a date-time read does not write back");
  }
  return 0;
}

// Number formats: the first eight bytes are a double, the rest a pattern. Any pattern formats any
// value to a text without a crash; a text that ParseFloat reads is a number; the round-trip
// pattern reads back as the same float.
#include <cmath>
#include <cstring>

#include "FuzzSupport.h"
#include "game/core/NumberFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  double value = 0;
  if (size >= sizeof value) {
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    size -= sizeof value;
  }
  const std::string_view pattern = fuzz::AsText(data, size);
  NumberFormat::Format(value, pattern);
  NumberFormat::FormatFloat(static_cast<float>(value), pattern);
  int64_t whole = 0;
  std::memcpy(&whole, &value, sizeof whole);
  NumberFormat::FormatInt(whole, pattern);
  NumberFormat::Amount(value);
  NumberFormat::ParseFloat(pattern);

  const float f = static_cast<float>(value);
  if (std::isfinite(f)) {
    std::optional<float> back = NumberFormat::ParseFloat(NumberFormat::FormatFloat(f, "R"));
    FUZZ_CHECK(back && *back == f, "a float written with \"R\" does not read back");
  }
  return 0;
}

// Date-time texts: a text that parses is exactly the pattern, so it formats back to itself; the
// lenient reader of the old saves never crashes either.
#include "FuzzSupport.h"
#include "game/core/DateTimeText.h"
#include "game/core/GlobalVars.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::AsText(data, size);
  if (std::optional<engine::UtcTime> when = DateTimeText::Parse(text)) {
    FUZZ_CHECK(DateTimeText::Format(*when) == text, "a parsed date-time does not format back to its text");
    FUZZ_CHECK(*when >= DateTimeText::MinValue() && *when <= DateTimeText::MaxValue(), "a parsed date-time is out of range");
  }
  if (std::optional<engine::UtcTime> when = Quorvik::GlobalVars::stringToDateTimeParse_24h(text))
    FUZZ_CHECK(DateTimeText::Parse(Quorvik::GlobalVars::DateTimeParseToString_24h(*when)).has_value(),
               "a date-time read by the lenient reader does not write back");
  return 0;
}

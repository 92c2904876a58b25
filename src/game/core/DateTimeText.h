#pragma once
// The one text form of every stored date-time: "yyyy/MM/dd HH:mm:ss" in UTC, 24-hour clock, ASCII
// digits, whatever the device's locale or time zone. Dates are proleptic Gregorian, years 1 to
// 9999; the civil-date arithmetic is our own, so no locale or time-zone database is involved.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"

class DateTimeText {
 public:
  struct CivilDate {
    int64_t year;
    unsigned month;  // 1..12
    unsigned day;    // 1..31
  };

  // Whole seconds only (milliseconds are dropped). Times outside years 1..9999 are written as the
  // nearest end of that range, so every written text reads back.
  static std::string Format(engine::UtcTime time);
  // Exactly the pattern, every field in range; anything else is empty.
  static std::optional<engine::UtcTime> Parse(std::string_view text);

  static engine::UtcTime MinValue();  // 0001/01/01 00:00:00
  static engine::UtcTime MaxValue();  // 9999/12/31 23:59:59.999

  // Days since 1970-01-01 and back.
  static int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);
  static CivilDate CivilFromDays(int64_t days);
  static unsigned DaysInMonth(int64_t year, unsigned month);
};

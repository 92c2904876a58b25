/*
 * Converts UTC time points to and from fixed 19-character text, yyyy/MM/dd HH:mm:ss. Both
 * directions go through a day count relative to 1970-01-01, which the two civil-date functions map
 * to and from year, month and day. Format clamps to years 1 to 9999 and drops milliseconds, so
 * parsing its output gives the time rounded down to the second.
 */
#include "game/core/DateTimeText.h"

#include <algorithm>

#include <fmt/format.h>

namespace {

using std::chrono::milliseconds;

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kSecondsPerDay = 86400;

// Rounds down where plain division truncates toward zero: FloorDiv(-1, 1000) is -1, which puts a
// time just before 1970 in 23:59:59 of the previous day.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The caller must have checked that text reaches at + count. Signs and spaces fail, and out may
// hold a partial value on false.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& out) {
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

// Howard Hinnant's days_from_civil: counts in 400-year eras starting on March 1st, so the leap
// day is the last day of its year and needs no special case.
int64_t DateTimeText::DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // Day 0 is March 1st: month 3 gives 2 / 5 = 0, while January 1st gives 1532 / 5 = 306.
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era has 146097 days; subtracting 719468 makes 1970-01-01 day 0 (4 * 146097 + 135080 -
  // 719468).
  return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

DateTimeText::CivilDate DateTimeText::CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  // The corrections take out leap days before dividing by 365: day 1460, a February 29th, gives
  // 1459 / 365 = 3 and stays in its year.
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const int64_t year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2);
  return {year, month, day};
}

// An invalid month gives 0, so no day from 1 up fits it.
unsigned DateTimeText::DaysInMonth(int64_t year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

engine::UtcTime DateTimeText::MinValue() {
  return engine::UtcTime(milliseconds(DaysFromCivil(1, 1, 1) * kSecondsPerDay * kMsPerSecond));
}

engine::UtcTime DateTimeText::MaxValue() {
  // The last millisecond of year 9999, keeping the formatted year at four digits.
  return engine::UtcTime(milliseconds(DaysFromCivil(10000, 1, 1) * kSecondsPerDay * kMsPerSecond - 1));
}

std::string DateTimeText::Format(engine::UtcTime time) {
  time = std::clamp(time, MinValue(), MaxValue());
  const int64_t seconds = FloorDiv(time.time_since_epoch().count(), kMsPerSecond);
  const int64_t days = FloorDiv(seconds, kSecondsPerDay);
  const int64_t secondOfDay = seconds - days * kSecondsPerDay;
  const CivilDate date = CivilFromDays(days);
  return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", date.year, date.month, date.day, secondOfDay / 3600,
                     secondOfDay / 60 % 60, secondOfDay % 60);
}

std::optional<engine::UtcTime> DateTimeText::Parse(std::string_view text) {
  // yyyy/MM/dd HH:mm:ss
  if (text.size() != 19 || text[4] != '/' || text[7] != '/' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
      !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second))
    return std::nullopt;
  // The day limit depends on the year: 2024/02/29 passes, 2023/02/29 does not.
  if (year < 1 || month < 1 || month > 12 || day < 1 ||
      static_cast<unsigned>(day) > DaysInMonth(year, static_cast<unsigned>(month)) || hour > 23 || minute > 59 ||
      second > 59)
    return std::nullopt;
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const int64_t seconds = days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  return engine::UtcTime(milliseconds(seconds * kMsPerSecond));
}

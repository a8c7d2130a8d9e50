/*
 * Converts between calendar dates and day counts from 1970-01-01, and reads and writes both dates
 * and clock times as text. daysFromCivil and civilFromDays do the arithmetic; the parsers compute
 * a count, convert it back and refuse the date if its month or day has changed. firstDay and
 * lastDay bound what parseDate and parseTypedDate accept. Local time enters through localAt, which
 * asks the C library for the zone in force at that moment.
 */
#include "core/date.h"

#include <algorithm>
#include <charconv>
#include <ctime>

namespace ww {

// Years are counted from March, which puts the leap day last, and grouped in eras of 400 years or
// 146097 days. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306, doe 135080; 584388 + 135080
// - 719468 is 0. The day is not checked: 30 February 2027 yields 2 March, which the parsers rely
// on.
long daysFromCivil(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted to round down: year -1 is in era
  // -1 with yoe 399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March is month 0 and February 11. The -3 wraps in unsigned arithmetic and the sum comes out
  // right.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

Civil civilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before dividing by 365. On an era's last day, 146096 - 100 + 4 - 1
  // gives 145999 and year 399; a plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so their civil year is one higher.
  return {static_cast<long>(yoe) + era * 400 + (m <= 2), m, d};
}

long firstDay() { return daysFromCivil(1900, 1, 1); }

long lastDay() { return daysFromCivil(9999, 12, 31); }

std::optional<long> parseCalendarDay(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto num = [&](std::size_t at, std::size_t len, unsigned& out) {
    // from_chars stops at the first other character and still reports success, so "1x" would pass
    // as 1 without this loop.
    for (std::size_t k = at; k < at + len; ++k)
      if (s[k] < '0' || s[k] > '9') return false;
    std::from_chars(s.data() + at, s.data() + at + len, out);
    return true;
  };
  unsigned y = 0, m = 0, d = 0;
  if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d) || m < 1 || m > 12 || d < 1) return std::nullopt;
  const long days = daysFromCivil(y, m, d);
  const Civil back = civilFromDays(days);
  // A day past the month's end comes back in a later month: 2027-02-30 returns as 2 March and is
  // refused.
  if (back.m != m || back.d != d) return std::nullopt;
  return days;
}

std::optional<long> parseDate(std::string_view s) {
  const auto days = parseCalendarDay(s);
  if (!days || *days < firstDay() || *days > lastDay()) return std::nullopt;
  return days;
}

std::optional<long> parseTypedDate(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (auto iso = parseDate(s)) return iso;
  // M/D/YYYY or M/D/YY: three runs of digits between two slashes.
  unsigned parts[3] = {0, 0, 0};
  // The lengths are kept because the value cannot tell "27", meaning 2027, from "0027", a year out
  // of range.
  std::size_t lengths[3] = {0, 0, 0};
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t start = at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    lengths[i] = at - start;
    // Four digits at most also means that from_chars cannot overflow, so its result needs no
    // check.
    if (lengths[i] == 0 || lengths[i] > 4) return std::nullopt;
    std::from_chars(s.data() + start, s.data() + at, parts[i]);
    if (i < 2) {
      if (at == s.size() || s[at] != '/') return std::nullopt;
      ++at;
    }
  }
  if (at != s.size() || lengths[0] > 2 || lengths[1] > 2 || (lengths[2] != 2 && lengths[2] != 4))
    return std::nullopt;
  const unsigned m = parts[0], d = parts[1];
  const long y = lengths[2] == 2 ? 2000 + static_cast<long>(parts[2]) : static_cast<long>(parts[2]);
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  const long days = daysFromCivil(y, m, d);
  const Civil back = civilFromDays(days);
  if (back.m != m || back.d != d || days < firstDay() || days > lastDay()) return std::nullopt;
  return days;
}

// " 3/5/27 " is stored as 2027-03-05; text that is no date keeps even its spaces.
std::string storedDate(std::string_view typed) {
  if (auto days = parseTypedDate(typed)) return formatDate(*days);
  return std::string(typed);
}

std::string formatDate(long days) {
  const Civil c = civilFromDays(days);
  std::string out = "0000-00-00";
  auto put = [&](std::size_t at, std::size_t len, unsigned long v) {
    // Digits are filled from the right, so 5 becomes "05". A year past 9999 would lose its leading
    // digit.
    for (std::size_t k = at + len; k-- > at; v /= 10) out[k] = static_cast<char>('0' + v % 10);
  };
  put(0, 4, static_cast<unsigned long>(c.y < 0 ? 0 : c.y));
  put(5, 2, c.m);
  put(8, 2, c.d);
  return out;
}

// 1970-01-01 was a Thursday.
int weekday(long days) { return static_cast<int>(((days % 7) + 7 + 4) % 7); }

std::string_view weekdayLetters(long days) {
  static constexpr std::string_view kLetters[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
  return kLetters[weekday(days)];
}

std::string weekDayHeading(std::string_view ending, int day) {
  const std::optional<long> end = parseDate(ending);
  if (!end) return "Day " + std::to_string(day);
  // Day 7 is the ending itself and day 1 falls six days before it.
  const long days = *end - 7 + day;
  const Civil c = civilFromDays(days);
  return std::string(weekdayLetters(days)) + " " + std::to_string(c.m) + "/" + std::to_string(c.d);
}

LocalTime localNow() { return localAt(static_cast<long long>(std::time(nullptr))).local; }

// Code that needs the day and the second together should call localNow once, since two calls may
// straddle midnight.
long todayLocal() { return localNow().day; }

ZonedTime localAt(long long utcSeconds) {
  const std::time_t at = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
#ifdef _WIN32
  // The two functions take their arguments in opposite order; both fill the caller's own tm.
  localtime_s(&local, &at);
#else
  localtime_r(&at, &local);
#endif
  ZonedTime z;
  z.local.day = daysFromCivil(local.tm_year + 1900L, static_cast<unsigned>(local.tm_mon + 1),
                              static_cast<unsigned>(local.tm_mday));
  // A leap second (tm_sec 60) is still the day's last second.
  z.local.second = std::min(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, 86399);
  // The local clock read as if it were UTC, less the moment itself.
  const long long shown = static_cast<long long>(z.local.day) * 86400 + local.tm_hour * 3600 + local.tm_min * 60 +
                          local.tm_sec;
  // When 12:00 UTC shows as 07:00, the difference is -18000 seconds, or -300 minutes.
  z.offsetMinutes = static_cast<int>((shown - utcSeconds) / 60);
  return z;
}

std::string zoneText(int offsetMinutes) {
  if (offsetMinutes == 0) return "UTC";
  // The digits are taken from the magnitude, as a negative remainder would not give a digit: -330
  // becomes "UTC-05:30".
  const int m = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  std::string out = offsetMinutes < 0 ? "UTC-00:00" : "UTC+00:00";
  out[4] = static_cast<char>('0' + m / 60 / 10);
  out[5] = static_cast<char>('0' + m / 60 % 10);
  out[7] = static_cast<char>('0' + m % 60 / 10);
  out[8] = static_cast<char>('0' + m % 60 % 10);
  return out;
}

std::string formatClock(int second, char separator) {
  std::string out = "00:00:00";
  out[2] = out[5] = separator;
  // 45296 splits into 12, 34 and 56, written at positions 0, 3 and 6.
  const int parts[] = {second / 3600, second / 60 % 60, second % 60};
  for (int i = 0; i < 3; ++i) {
    out[static_cast<std::size_t>(3 * i)] = static_cast<char>('0' + parts[i] / 10);
    out[static_cast<std::size_t>(3 * i + 1)] = static_cast<char>('0' + parts[i] % 10);
  }
  return out;
}

}  // namespace ww

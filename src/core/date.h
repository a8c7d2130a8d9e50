// Civil-date arithmetic on the proleptic Gregorian calendar.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace ww {

struct Civil {
  long y;
  unsigned m, d;
};

// Days since 1970-01-01.
long daysFromCivil(long y, unsigned m, unsigned d);
Civil civilFromDays(long z);
// The days parseDate reads and formatDate writes, as days since 1970-01-01:
// 1900-01-01 to 9999-12-31. Every date the records hold is a week ending;
// a year of four digits cannot go past 9999, and none before 1900 is a
// payroll week.
long firstDay();
long lastDay();
// Text written exactly YYYY-MM-DD naming a real day from firstDay to
// lastDay, as days since 1970-01-01; nullopt for anything else (30
// February, one-digit months, spaces around it, year 0000 or 1899).
std::optional<long> parseDate(std::string_view s);
// A real day written YYYY-MM-DD of any year 0000 to 9999: told apart from
// parseDate only to say why a date is refused.
std::optional<long> parseCalendarDay(std::string_view s);
// A date as a person types it in a date box: YYYY-MM-DD as parseDate reads
// it, or month/day/year, M/D/YYYY or M/D/YY (month and day of one or two
// digits). A two-digit year is one of 2000-2099: the weeks of a payroll
// in use are this century's, and a year of the last one is typed whole.
// Spaces around it are ignored; nullopt for anything else, a day that does
// not exist (2/30/2027) and days outside firstDay..lastDay.
std::optional<long> parseTypedDate(std::string_view s);
// What a date box's save stores: the date written YYYY-MM-DD when
// parseTypedDate reads it, else the text as typed, so that the save's own
// check refuses it in the words it always used.
std::string storedDate(std::string_view typed);
// Days since 1970-01-01 written YYYY-MM-DD (days from firstDay to lastDay).
std::string formatDate(long days);
// A moment in the computer's local time zone: days since 1970-01-01 and
// seconds since that day's midnight (0 to 86399).
struct LocalTime {
  long day = 0;
  int second = 0;
  auto operator<=>(const LocalTime&) const = default;
};
LocalTime localNow();
// A moment, as seconds since 1970-01-01 00:00 UTC, in the computer's local
// time zone: the day and second there, and the zone's offset from UTC at
// that moment in minutes (-300 for New York in winter).
struct ZonedTime {
  LocalTime local;
  int offsetMinutes = 0;
};
ZonedTime localAt(long long utcSeconds);
// The offset as people read it: "UTC", "UTC-05:00", "UTC+05:30".
std::string zoneText(int offsetMinutes);
// Today in the computer's local time zone, as days since 1970-01-01.
long todayLocal();
// Seconds since midnight (0 to 86399) written HH:MM:SS, the separator
// given in place of ":" ('-' where a file name cannot hold a colon).
std::string formatClock(int second, char separator = ':');
// The weekday of days since 1970-01-01: 0 Sunday .. 6 Saturday.
int weekday(long days);
// Its two letters as the form's day row and the Timesheet write them:
// "Su", "Mo", "Tu", "We", "Th", "Fr", "Sa".
std::string_view weekdayLetters(long days);
// Day 1 to 7 of the week ending `ending` as the Timesheet heads it, weekday
// letters and month/day: "We 11/11" for day 5 of the week ending
// 2026-11-13; "Day 5" when the ending is not a date.
std::string weekDayHeading(std::string_view ending, int day);

}  // namespace ww

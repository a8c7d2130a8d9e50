// Civil-date arithmetic on the proleptic Gregorian calendar.
#pragma once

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
// Text written exactly YYYY-MM-DD naming a real day, as days since
// 1970-01-01; nullopt for anything else (30 February, one-digit months,
// spaces around it).
std::optional<long> parseDate(std::string_view s);
// Days since 1970-01-01 written YYYY-MM-DD (years 0 to 9999).
std::string formatDate(long days);
// Today in the computer's local time zone, as days since 1970-01-01.
long todayLocal();

}  // namespace ww

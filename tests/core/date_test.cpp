/*
 * Pins how typed dates are read and stored, how a zone offset is written, and how a moment in UTC
 * becomes a local day, clock time and offset. One table drives both parseTypedDate and storedDate,
 * so the two must agree on what counts as a date. The local time test changes the process's TZ
 * variable outside Windows and puts it back at its end.
 */
#include "core/date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace ww {
namespace {

TEST(TypedDate, FormsReadAndStored) {
  struct Case {
    std::string_view typed;
    std::string_view stored;  // empty: not a date
  };
  // Two-digit years fall in the 2000s, so 99 gives 2099. Outer spaces are dropped but inner ones
  // refuse the date, as do years of three or five digits.
  const Case cases[] = {
      {"2027-03-05", "2027-03-05"},
      {"3/5/2027", "2027-03-05"},
      {"03/05/2027", "2027-03-05"},
      {"3/5/27", "2027-03-05"},
      {"12/31/99", "2099-12-31"},
      {"1/1/00", "2000-01-01"},
      {"  3/5/2027 ", "2027-03-05"},
      {"2/29/2028", "2028-02-29"},
      {"12/31/9999", "9999-12-31"},
      {"2/29/2027", ""},
      {"2/30/28", ""},
      {"13/1/2027", ""},
      {"0/1/2027", ""},
      {"3/0/2027", ""},
      {"3/5/027", ""},
      {"3/5/20277", ""},
      {"3/5", ""},
      {"3/5/", ""},
      {"/5/2027", ""},
      {"003/5/2027", ""},
      {"3-5-2027", ""},
      {"3/5/2027x", ""},
      {"3 /5/2027", ""},
      {"+3/5/2027", ""},
      {"12/31/1899", ""},
      {"2027-3-5", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    const std::optional<long> days = parseTypedDate(c.typed);
    if (c.stored.empty()) {
      EXPECT_FALSE(days) << c.typed;
      // Kept as typed, for the save's own refusal.
      EXPECT_EQ(storedDate(c.typed), c.typed);
    } else {
      // Stops the test here, since the next line dereferences the value.
      ASSERT_TRUE(days) << c.typed;
      EXPECT_EQ(formatDate(*days), c.stored) << c.typed;
      EXPECT_EQ(storedDate(c.typed), c.stored) << c.typed;
    }
  }
}

}  // namespace
}  // namespace ww

namespace ww {
namespace {

TEST(ZoneText, OffsetsAsRead) {
  // Offsets are minutes east of UTC; -570 is nine and a half hours west, with the sign written
  // once.
  const std::pair<int, std::string_view> cases[] = {
      {0, "UTC"}, {-300, "UTC-05:00"}, {330, "UTC+05:30"}, {-570, "UTC-09:30"}, {840, "UTC+14:00"}, {-720, "UTC-12:00"},
  };
  for (const auto& [offset, text] : cases) EXPECT_EQ(zoneText(offset), text) << offset;
}

TEST(LocalAt, TheClockAndOffsetOfTheMomentThere) {
  // 2026-12-18 05:39:47 UTC.
  const long long moment = static_cast<long long>(daysFromCivil(2026, 12, 18)) * 86400 + 5 * 3600 + 39 * 60 + 47;
  const ZonedTime z = localAt(moment);
  // Taking the offset off the local time must give the moment back, which holds in whatever zone
  // the test runs.
  EXPECT_EQ(static_cast<long long>(z.local.day) * 86400 + z.local.second - z.offsetMinutes * 60LL, moment);
  EXPECT_EQ(z.offsetMinutes % 15, 0);
#ifndef _WIN32
  // A zone given by its rule, winter and summer.
  const char* was = std::getenv("TZ");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  const std::string saved = was ? was : "";
  // Five hours behind UTC, with summer time from March's second Sunday to November's first.
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  const ZonedTime winter = localAt(moment);
  EXPECT_EQ(winter.offsetMinutes, -300);
  EXPECT_EQ(formatDate(winter.local.day), "2026-12-18");
  // 05:39:47 less five hours, still on the same day.
  EXPECT_EQ(formatClock(winter.local.second), "00:39:47");
  // 160 days earlier is 11 July, within summer time.
  const ZonedTime summer = localAt(moment - 160LL * 86400);
  EXPECT_EQ(summer.offsetMinutes, -240);
  // An unset TZ differs from an empty one, so the null check decides which to restore.
  if (was) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
#endif
}

}  // namespace
}  // namespace ww

/*
 * Checks validateWeek and cleanData by feeding them records and comparing the error message or the
 * normalised result. The builders entry and week give valid defaults, so a case changes just the
 * field under test. validateWeek hands back a new record and leaves its argument alone, while
 * cleanData takes a whole data record and writes the cleaned weeks back into it. Where a record
 * has several faults, the expected message also fixes which check comes first.
 */
#include <gtest/gtest.h>

#include "core/assets.h"
#include "core/date.h"
#include "core/json.h"
#include "payroll/week.h"
#include "test_util.h"

namespace ww {
namespace {

// The three text fields stay valid, so only day1 can make a row built here fail. It is text, as
// typed hours would be: "8" passes and "25" is over the daily limit.
Record entry(const char* day1 = "8") {
  return Record{{"first_name", "Ann"}, {"last_name", "Lee"}, {"classification", "Laborer"},
                {"day1_st", day1}};
}

// The payroll number is a Value so that cases can pass it as text or as a number. The entries are
// taken by value: a caller that passes a named list keeps its own copy and can go on adding rows
// to it.
Record week(List entries, const char* ending = "2026-10-23", Value payroll = Value("1")) {
  return Record{{"id", "w"}, {"project_id", "p"}, {"ending", ending}, {"payroll_no", payroll},
                {"entries", std::move(entries)}};
}

// Week endings are days of the years 1900 to 9999: year 0000 is no date of
// a payroll, and no four-digit year follows 9999.
TEST(ValidateWeek, EndingsRunFrom1900To9999) {
  // 0000-01-07 is well formed and fails only on its year, so it gets the range message. 0000-02-30
  // is wrong in both year and day, and there the format message wins.
  struct Case {
    const char* ending;
    const char* message;  // nullptr: valid
  } cases[] = {
      {"1900-01-01", nullptr},
      {"9999-12-31", nullptr},
      {"1899-12-31", "week ending must be 1900-01-01 to 9999-12-31"},
      {"0000-01-07", "week ending must be 1900-01-01 to 9999-12-31"},
      {"0001-01-01", "week ending must be 1900-01-01 to 9999-12-31"},
      {"0000-02-30", "enter week ending as YYYY-MM-DD"},
  };
  for (const Case& c : cases) {
    auto r = validateWeek(week({}, c.ending, Value(1)));
    if (c.message) {
      ASSERT_FALSE(r) << c.ending;
      EXPECT_EQ(r.error().message, c.message);
      // parseDate refuses the out-of-range years too, not just malformed dates, so it must keep
      // the same bounds as validateWeek.
      EXPECT_FALSE(parseDate(c.ending)) << c.ending;
    } else {
      EXPECT_TRUE(r) << c.ending << ": " << r.error().message;
      ASSERT_TRUE(parseDate(c.ending)) << c.ending;
      EXPECT_EQ(formatDate(*parseDate(c.ending)), c.ending);
    }
  }
  EXPECT_EQ(formatDate(firstDay()), "1900-01-01");
  EXPECT_EQ(formatDate(lastDay()), "9999-12-31");
}

TEST(ValidateWeek, EndingAndPayrollNumber) {
  // A payroll number may be a number or digits with leading zeros, such as "007", but 1.5 is
  // refused in either form. Endings are taken literally: a leading space or a one-digit month
  // fails, and February 29 passes in 2024 but not in 2025.
  struct Case {
    const char* ending;
    Value payroll;
    const char* message;  // nullptr: valid
  } cases[] = {
      {"2026-10-23", Value(1), nullptr},
      {"2026-10-23", Value("007"), nullptr},
      {"2024-02-29", Value("99999"), nullptr},
      {"2026-02-30", Value("1"), "enter week ending as YYYY-MM-DD"},
      {"2026-1-05", Value("1"), "enter week ending as YYYY-MM-DD"},
      {"10/23/2026", Value("1"), "enter week ending as YYYY-MM-DD"},
      {" 2026-10-23", Value("1"), "enter week ending as YYYY-MM-DD"},
      {"2025-02-29", Value("1"), "enter week ending as YYYY-MM-DD"},
      {"2026-10-23", Value("0"), "payroll number must be 1 to 99999"},
      {"2026-10-23", Value("100000"), "payroll number must be 1 to 99999"},
      {"2026-10-23", Value(""), "payroll number must be 1 to 99999"},
      {"2026-10-23", Value("1.5"), "payroll number must be 1 to 99999"},
      {"2026-10-23", Value(1.5), "payroll number must be 1 to 99999"},
  };
  for (const Case& c : cases) {
    auto r = validateWeek(week({}, c.ending, c.payroll));
    if (c.message) {
      ASSERT_FALSE(r) << c.ending << " " << S(c.payroll);
      EXPECT_EQ(r.error().message, c.message);
    } else {
      ASSERT_TRUE(r) << c.ending << ": " << r.error().message;
      // A week without rows is valid and comes back with an empty list.
      EXPECT_TRUE(listOf(*r, "entries").empty());
    }
  }
}

TEST(ValidateWeek, RowsAndLimits) {
  List rows;
  // Exactly 300 rows is the largest week that passes; the row added further down makes 301.
  for (int i = 0; i < 300; ++i) rows.push_back(entry());
  Record w = week(rows);
  auto ok = validateWeek(w);
  ASSERT_TRUE(ok);
  EXPECT_EQ(listOf(*ok, "entries").size(), 300u);
  EXPECT_EQ(get(listOf(*ok, "entries")[0], "hours"), "8.00");
  EXPECT_EQ(get(listOf(w, "entries")[0], "hours"), "");  // input untouched

  rows.push_back(entry());
  EXPECT_EQ(validateWeek(week(rows)).error().message, "maximum 300 payroll rows");

  // Row numbers in messages count from 1, so the third entry is row 3. An entry that is no object
  // gives a message without a row number.
  auto bad = validateWeek(week({entry(), entry(), entry("25")}));
  EXPECT_EQ(bad.error().message, "row 3: day 1 exceeds 24 hours (ST plus OT)");
  EXPECT_EQ(validateWeek(week({entry(), Value(5)})).error().message, "expected object");
}

// Parses the asset afresh on each call, so a test may change the result freely. The asset must be
// valid JSON, as the result is dereferenced unchecked.
Record sampleData() { return *parseJSONObject(embeddedAsset("sample.json")); }

TEST(CleanData, ChecksInOrderAndNormalisesInPlace) {
  Record data = sampleData();
  data["extra"] = "kept only by a plain save";
  listOf(data, "weeks");
  // The spaces around 32 must be trimmed both in the result and in the input.
  data["weeks"].get_array()[0].get_object()["entries"].get_array()[0].get_object()["st_rate"] = " 32 ";
  auto cleaned = cleanData(data);
  ASSERT_TRUE(cleaned) << cleaned.error().message;
  EXPECT_EQ(cleaned->size(), 3u);
  EXPECT_FALSE(cleaned->contains("extra"));
  const Value& e0 = listOf(listOf(*cleaned, "weeks")[0], "entries")[0];
  EXPECT_EQ(e0.get_object().size(), 39u);
  EXPECT_EQ(get(e0, "st_rate"), "32");
  // The input's week was changed in place.
  EXPECT_EQ(get(listOf(listOf(data, "weeks")[0], "entries")[0], "st_rate"), "32");

  // Some cases hold two faults to fix the order of checks: a blank project name is reported before
  // a blank employee ID, and a bad ending before a day of 99 hours. The 24-hour limit is on ST
  // plus OT of one day: 20 + 5 fails, and so does 24 + 0.01 on day 7 after six full days of 24
  // pass.
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"projects":[{"id":"p","name":""}]})", "project name and ID required"},
      {R"({"projects":[{"id":"p","name":" "}],"employees":[{"id":""}]})", "employee ID required"},
      {R"({"projects":[3]})", "expected object"},
      {R"({"projects":[],"weeks":[{"project_id":"gone","ending":"2026-10-23","payroll_no":1}]})",
       "payroll refers to missing project"},
      {R"({"projects":[{"id":"p","name":"P"}],"weeks":[{"project_id":"p","ending":"2026-10-23",
          "payroll_no":1,"entries":[{"first_name":"A","last_name":"B","classification":"C","fica":"-1"}]}]})",
       "negative value for fica"},
      {R"({"projects":[{"id":"p","name":"P"}],"weeks":[{"project_id":"p","ending":"2026-10-23",
          "payroll_no":0}]})",
       "payroll number must be 1 to 99999"},
      {R"({"projects":[{"id":"p","name":"P"}],"weeks":[{"project_id":"p","ending":"2026-10-23",
          "payroll_no":1,"entries":[{"first_name":"A","last_name":"B","classification":"C"},
          {"first_name":"A","last_name":"B","classification":"C","day2_st":"20","day2_ot":"5"}]}]})",
       "row 2: day 2 exceeds 24 hours (ST plus OT)"},
      {R"({"projects":[{"id":"p","name":"P"}],"weeks":[{"project_id":"p","ending":"2026-10-23",
          "payroll_no":1,"entries":[{"first_name":"A","last_name":"B","classification":"C","day1_st":"24",
          "day2_st":"24","day3_st":"24","day4_st":"24","day5_st":"24","day6_st":"24","day7_st":"24",
          "day7_ot":"0.01"}]}]})",
       "row 1: day 7 exceeds 24 hours (ST plus OT)"},
      {R"({"projects":[{"id":"p","name":"P"}],"weeks":[{"project_id":"p","ending":"2026-2-01",
          "payroll_no":1,"entries":[{"first_name":"A","last_name":"B","classification":"C","day1_st":"99"}]}]})",
       "enter week ending as YYYY-MM-DD"},
  };
  for (const Case& c : cases) {
    // Each case needs its own record because cleanData modifies what it is given.
    Record d = test::rec(c.json);
    auto r = cleanData(d);
    ASSERT_FALSE(r) << c.json;
    EXPECT_EQ(r.error().message, c.message);
  }
  Record many;
  List projects;
  // All 501 projects share one ID, yet the limit is what gets reported.
  for (int i = 0; i < 501; ++i) projects.push_back(Record{{"id", "p"}, {"name", "n"}});
  many["projects"] = projects;
  EXPECT_EQ(cleanData(many).error().message, "record limit exceeded");
}

}  // namespace
}  // namespace ww

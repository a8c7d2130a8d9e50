/*
 * Checks how one payroll row goes from typed fields to computed totals, and how rows and workers
 * are told apart. The tests build small records on a shared valid base, or read the embedded
 * sample, and pass them to calculateEntry, which either adds the totals to the cleaned fields or
 * refuses with a message. The order of its checks is tested too, since a row with two faults
 * reports only the first. Cleaning by normalize is tested on its own, including that a second pass
 * changes nothing.
 */
#include <gtest/gtest.h>

#include "core/assets.h"
#include "core/json.h"
#include "payroll/entry.h"
#include "test_util.h"

namespace ww {
namespace {

Record worker(std::initializer_list<std::pair<const char*, const char*>> extra) {
  Record r{{"first_name", "Ann"}, {"last_name", "Lee"}, {"classification", "Laborer"}};
  // Extra fields overwrite the valid base, so a test can blank a name or classification as well as
  // add a field.
  for (auto& [k, v] : extra) r[k] = v;
  return r;
}

// The order here is the column order of the expected figures in the sample test; both must change
// together.
const char* computed[] = {"st_hours",      "ot_hours",       "hours",
                          "fringe_cash",   "fringe_credit",  "gross_project",
                          "gross_all_calc", "total_deductions", "net_pay"};

TEST(CalculateEntry, SampleWeekFigures) {
  Record data = *parseJSONObject(embeddedAsset("sample.json"));
  const List& entries = listOf(listOf(data, "weeks")[0], "entries");
  ASSERT_EQ(entries.size(), 3u);
  // Net pay is the gross for all work less the deductions, as in 1502.00 - 339.90 = 1162.10. The
  // third row earns 500.00 on the project but 1200.00 in all, and its net of 988.20 starts from
  // the 1200.00.
  const char* want[3][9] = {
      {"40.00", "2.00", "42.00", "126.00", "168.00", "1502.00", "1502.00", "339.90", "1162.10"},
      {"38.00", "0.00", "38.00", "152.00", "0.00", "1064.00", "1064.00", "221.40", "842.60"},
      {"20.00", "0.00", "20.00", "0.00", "0.00", "500.00", "1200.00", "211.80", "988.20"}};
  for (std::size_t i = 0; i < 3; ++i) {
    auto r = calculateEntry(entries[i].get_object());
    ASSERT_TRUE(r) << r.error().message;
    for (int k = 0; k < 9; ++k) EXPECT_EQ(get(*r, computed[k]), want[i][k]) << i << computed[k];
    // The 39 fields that normalize keeps plus the 9 computed ones.
    EXPECT_EQ(r->size(), 48u);
  }
}

TEST(CalculateEntry, EdgeFigures) {
  auto empty = calculateEntry(worker({}));
  ASSERT_TRUE(empty);
  for (const char* k : computed) EXPECT_EQ(get(*empty, k), "0.00");

  auto typed = calculateEntry(worker({{"st_rate", "$1,250.00"}, {"day1_st", "1"}}));
  ASSERT_TRUE(typed);
  EXPECT_EQ(get(*typed, "st_rate"), "$1,250.00");
  EXPECT_EQ(get(*typed, "gross_project"), "1250.00");

  // A stated gross_all is used even when it is below the project's own 50 x 10 = 500.00, and the
  // net may go below zero: 100 - 120 = -20.00.
  auto negativeNet = calculateEntry(
      worker({{"st_rate", "50"}, {"day1_st", "10"}, {"gross_all", "100"}, {"tax_withheld", "120"}}));
  ASSERT_TRUE(negativeNet);
  EXPECT_EQ(get(*negativeNet, "gross_all_calc"), "100.00");
  EXPECT_EQ(get(*negativeNet, "net_pay"), "-20.00");

  Record full = worker({});
  // 16 + 8 is exactly the 24 hours a day may hold, so the full week of 7 x 24 = 168 hours passes.
  for (int d = 1; d <= 7; ++d) full[dayKey(d, false)] = "16", full[dayKey(d, true)] = "8";
  auto week168 = calculateEntry(full);
  ASSERT_TRUE(week168);
  EXPECT_EQ(get(*week168, "hours"), "168.00");
}

TEST(CalculateEntry, RefusalsInCheckOrder) {
  std::string longId(9, '1');
  // Two cases carry two faults to fix the order: a negative amount is reported before a missing
  // name, and day 1 before day 2. Hours are added before they are compared, so 16 + 8.01 fails
  // although neither figure does alone.
  struct Case {
    Record in;
    const char* message;
  } cases[] = {
      {worker({{"st_rate", "12x"}}), "st_rate: invalid amount \"12x\""},
      {worker({{"fica", "-5"}}), "negative value for fica"},
      {worker({{"fica", "20000000000"}}), "amount too large: fica"},
      {worker({{"fica", "-5"}, {"first_name", ""}}), "negative value for fica"},
      {worker({{"classification", "  "}}), "each row needs worker first/last name and classification"},
      {worker({{"worker_id", "123-45-6789"}}), "use short worker ID or last 4, never a full SSN"},
      {worker({{"worker_id", longId.c_str()}}), "use short worker ID or last 4, never a full SSN"},
      {worker({{"status", "j"}}), "worker type must be J or RA"},
      {worker({{"day3_st", "16"}, {"day3_ot", "8.01"}}), "day 3 exceeds 24 hours (ST plus OT)"},
      {worker({{"day1_st", "25"}, {"day2_st", "30"}}), "day 1 exceeds 24 hours (ST plus OT)"},
  };
  for (const Case& c : cases) {
    auto r = calculateEntry(c.in);
    ASSERT_FALSE(r) << c.message;
    EXPECT_EQ(r.error().message, c.message);
  }
  // The accepted side of the limits: an amount of exactly 10000000000, an ID with dashes that is
  // not a full number, and a day of exactly 24 hours.
  EXPECT_TRUE(calculateEntry(worker({{"fica", "10000000000"}, {"worker_id", "AB-12-CD"}})));
  EXPECT_TRUE(calculateEntry(worker({{"day2_st", "16"}, {"day2_ot", "8"}, {"status", "RA"}})));
}

TEST(Normalize, TrimsTruncatesAndFillsEveryKey) {
  std::string longClass(200, 'c'), exact(160, 'e');
  Record in = worker({{"classification", longClass.c_str()}, {"last_name", " Lee "}});
  in["extra"] = "dropped";
  in["st_rate"] = 12.5;  // a number typed into the file by hand
  auto n = normalize(in);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->size(), 39u);
  EXPECT_EQ(get(*n, "classification"), std::string(160, 'c'));
  EXPECT_EQ(get(*n, "last_name"), "Lee");
  EXPECT_EQ(get(*n, "st_rate"), "12.5");
  EXPECT_EQ(get(*n, "day7_ot"), "0");
  EXPECT_EQ(get(*n, "other_description"), "");
  EXPECT_FALSE(n->contains("extra"));
  EXPECT_EQ(*normalize(*n), *n);
  in["classification"] = exact;
  EXPECT_EQ(get(*normalize(in), "classification"), exact);
  // Each é takes two bytes in UTF-8, so a limit counted in bytes would leave 80 of them. The limit
  // counts code points and keeps 160.
  std::string accented;
  for (int i = 0; i < 170; ++i) accented += "é";
  in["classification"] = accented;
  EXPECT_EQ(codePoints(get(*normalize(in), "classification")), 160u);
}

TEST(EntryIdentity, WorkerIdOrNames) {
  // A worker ID takes the place of the names. Parts are trimmed and lowercased, so different
  // typing of one worker gives one key; workerKey leaves the classification out.
  EXPECT_EQ(entryIdentity(Record{{"worker_id", " 1001 "}, {"classification", "Electrician"}}),
            "1001|electrician");
  EXPECT_EQ(entryIdentity(Record{{"first_name", "Ann"}, {"last_name", "Lee"}, {"classification", "Laborer"}}),
            "ann|lee|laborer");
  EXPECT_EQ(workerKey(Record{{"first_name", " Ann"}, {"last_name", "LEE "}}), "ann|lee");
}

}  // namespace
}  // namespace ww

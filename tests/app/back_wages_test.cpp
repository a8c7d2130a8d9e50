/*
 * Checks the back wage computation by comparing its results with figures worked out by hand. Two
 * builders put payroll records straight into a Store: one with three weeks of mixed cases, one
 * with a single week of apprentices. Each test calls backWages with a project id and an optional
 * first and last week ending, then compares the lines, weeks, workers and total as text, so a
 * wrong cent shows in the failure message. The last tests pass the same result on to the text
 * report, the sheets, the CSV bytes and the JSON document.
 */
#include "app/back_wages.h"

#include <gtest/gtest.h>

#include "core/json.h"
#include "test_util.h"

namespace ww {
namespace {

// Week 1: Lee, a laborer paid $22.00 cash with no plan against $25.00 +
// $8.00, 40 + 5 overtime hours (owed 502.50); Ng and Ito, electricians at
// $22.00 + $5.00 for 44 hours, Ng paid in full, Ito paid $20.00 + $7.00
// cash with the premium on $20.00 (owed 4 x 1.00); Poe without required
// rates. Week 2 fails validation. Week 3: Lee 8 hours at $24.00 (8 x 9.00;
// no overtime rate, no overtime hours);
// Ruiz, an apprentice at $24.00 + $15.00 of an electrician's $40.00 +
// $15.00, 16 hours.
Store fixture() {
  // The weeks stand in the order w3, w1, w2 on purpose: the expected lines come by week ending, so
  // a result in stored order would fail. Only the project's id ties a week to it, and the rates
  // are read from the rows themselves, since the employee list is empty.
  Store s;
  s.Data = test::rec(R"({
    "projects": [{"id": "p1", "name": "Annex", "number": "C-9", "contractor": "Ávila Builders"}],
    "employees": [],
    "weeks": [
      {"id": "w3", "project_id": "p1", "ending": "2026-01-17", "payroll_no": "3", "entries": [
        {"first_name": "Ann", "last_name": "Lee", "worker_id": "11", "classification": "Laborer",
         "st_rate": "24", "required_basic_rate": "25", "required_fringe_rate": "8", "day1_st": "8"},
        {"first_name": "Ray", "last_name": "Ruiz", "worker_id": "44", "classification": "Electrician",
         "status": "RA", "st_rate": "24", "fringe_credit_rate": "15", "required_basic_rate": "24",
         "required_fringe_rate": "15", "day1_st": "8", "day2_st": "8"}]},
      {"id": "w1", "project_id": "p1", "ending": "2026-01-03", "payroll_no": "1", "entries": [
        {"first_name": "Ann", "last_name": "Lee", "worker_id": "11", "classification": "Laborer",
         "st_rate": "22", "ot_rate": "33", "required_basic_rate": "25", "required_fringe_rate": "8",
         "day1_st": "8", "day2_st": "8", "day3_st": "8", "day4_st": "8", "day5_st": "8", "day5_ot": "5"},
        {"first_name": "Eve", "last_name": "Ng", "worker_id": "22", "classification": "Electrician",
         "st_rate": "22", "ot_rate": "33", "fringe_credit_rate": "5", "required_basic_rate": "22",
         "required_fringe_rate": "5", "day1_st": "8", "day2_st": "8", "day3_st": "8", "day4_st": "8",
         "day5_st": "8", "day5_ot": "4"},
        {"first_name": "Bo", "last_name": "Ito", "worker_id": "33", "classification": "Electrician",
         "st_rate": "20", "ot_rate": "30", "cash_fringe_rate": "7", "required_basic_rate": "22",
         "required_fringe_rate": "5", "day1_st": "8", "day2_st": "8", "day3_st": "8", "day4_st": "8",
         "day5_st": "8", "day6_ot": "4"},
        {"first_name": "Al", "last_name": "Poe", "classification": "Laborer", "st_rate": "10", "day1_st": "8"}]},
      {"id": "w2", "project_id": "p1", "ending": "2026-01-10", "payroll_no": "2", "entries": [
        {"first_name": "Ann", "last_name": "Lee", "classification": "Laborer", "day1_st": "25"}]}
    ]})");
  return s;
}

// Flattens a line into one string, so that a whole result is compared at once. The order is
// ending, payroll number, row counted from 1, last name, ST/OT hours, ST/OT shortfall per hour,
// amount owed. The reason is added only when there is one, so a plain line has no trailing space.
std::string line(const BackWageLine& l) {
  return l.ending + " " + l.payrollNo + " " + std::to_string(l.row) + " " + l.lastName + " " +
         hundredthsText(l.stHours) + "/" + hundredthsText(l.otHours) + " " + rateText(l.stAdjustment) + "/" +
         rateText(l.otAdjustment) + " " + hundredthsText(l.owed) + (l.reason.empty() ? "" : " " + l.reason);
}

std::vector<std::string> lines(const BackWages& b) {
  std::vector<std::string> out;
  for (const BackWageLine& l : b.lines) out.push_back(line(l));
  return out;
}

TEST(BackWagesTest, ByWorkerAndWeekAsWorkedByHand) {
  using L = std::vector<std::string>;
  const Store s = fixture();
  auto b = backWages(s, "p1", "", "");
  ASSERT_TRUE(b) << b.error().message;
  // Ng paid in full and Poe without rates are not listed; Ruiz paid his own
  // required rates owes nothing.
  EXPECT_EQ(lines(*b), (L{"2026-01-03 1 1 Lee 40.00/5.00 11.00/12.50 502.50",
                          "2026-01-03 1 3 Ito 40.00/4.00 0.00/1.00 4.00",
                          "2026-01-17 3 1 Lee 8.00/0.00 9.00/45.50 72.00"}));
  // The week that fails validation keeps its place among the weeks, marked as left out with its
  // reason, though it gives no lines. Week 1 adds up to 502.50 + 4.00 = 506.50.
  ASSERT_EQ(b->weeks.size(), 3u);
  EXPECT_EQ(hundredthsText(b->weeks[0].owed), "506.50");
  EXPECT_EQ(b->weeks[0].withoutRates, 1u);
  EXPECT_TRUE(b->weeks[1].leftOut);
  EXPECT_EQ(b->weeks[1].reason, "row 1: day 1 exceeds 24 hours (ST plus OT)");
  EXPECT_EQ(hundredthsText(b->weeks[2].owed), "72.00");
  // Lee's rows from weeks 1 and 3 are joined into one worker: 40 + 8 = 48 straight hours and
  // 502.50 + 72.00 = 574.50. Ng, Poe and Ruiz have no line and so no worker entry.
  ASSERT_EQ(b->workers.size(), 2u);
  EXPECT_EQ(b->workers[0].lastName, "Ito");
  EXPECT_EQ(hundredthsText(b->workers[0].owed), "4.00");
  EXPECT_FALSE(owedMoreThanTenDollars(b->workers[0]));
  EXPECT_EQ(b->workers[1].lastName, "Lee");
  EXPECT_EQ(hundredthsText(b->workers[1].stHours), "48.00");
  EXPECT_EQ(hundredthsText(b->workers[1].owed), "574.50");
  EXPECT_TRUE(owedMoreThanTenDollars(b->workers[1]));
  EXPECT_EQ(hundredthsText(b->total), "578.50");
}

TEST(BackWagesTest, AFindingOwesItsHoursOtherRates) {
  // The apprentice beyond the ratio on day 1: 8 hours owed the
  // journeyworker's $40.00 + $15.00, 8 x 16.00; his other 8 hours nothing.
  const Store s = fixture();
  // Hours are in hundredths (800 is 8.00) and rates in hundred-thousandths of a dollar (4000000 is
  // 40.00). The entry index counts from 0, so 1 is Ruiz, whose line below prints as row 2.
  const RequiredRatesFinding beyond{"w3", 1, 800, 0, 4000000, 1500000, "beyond the apprentice ratio"};
  // The first date is inclusive and an empty last date sets no bound, so only week 3 is taken. The
  // span refers to the local finding, which must outlive the call.
  auto b = backWages(s, "p1", "2026-01-17", "", std::span(&beyond, 1));
  ASSERT_TRUE(b) << b.error().message;
  // Ruiz is paid 24 + 15 = 39 against 55, which gives 16.00. The overtime figure is shown even
  // without overtime hours: 40 x 1.5 + 15 less the 15 fringe, as he has no overtime rate, gives
  // 60.00. Only the finding's 8 hours are in the line.
  EXPECT_EQ(lines(*b), (std::vector<std::string>{"2026-01-17 3 1 Lee 8.00/0.00 9.00/45.50 72.00",
                                                 "2026-01-17 3 2 Ruiz 8.00/0.00 16.00/60.00 128.00 beyond the apprentice ratio"}));
  // Lee's 72.00 plus Ruiz's 128.00.
  EXPECT_EQ(hundredthsText(b->total), "200.00");
}

// Electricians, required $40.00 + $15.00 (the project's wage rates), a
// ratio of 1:3. Three journeyworkers paid in full work Sunday to
// Wednesday. On Sunday two apprentices work beside them: Ana ($24.00 +
// $15.00, her 60% minimum) is the lower paid, counted beyond the ratio,
// owed 8 x (55 - 39) = 128.00; her Monday is within it and paid in full. Cy,
// at 60%, is paid $20.00 + $15.00 for 8 + 2 overtime hours at $30.00 on
// Wednesday: short
// of his $24.00, 8 x 4.00 + 2 x (24 + 15 + 12 - 45) = 44.00; he has no
// required rates of his own. Dee, at 80%, is paid her $32.00 basic and no
// fringe for 8 hours on Tuesday, owed the
// journeyworker fringe in full: 8 x 15.00 = 120.00; at 80% with a fringe of
// the program's own she owes nothing.
Store apprenticeFixture(std::string_view deeLevel) {
  // The level text is the only thing that varies between cases. The week ends on Saturday
  // 2026-01-17, so day 1 is Sunday 1/11, the date the ratio message names.
  Store s;
  s.Data = test::rec(R"({
    "projects": [{"id": "p1", "name": "Annex",
      "wage_rates": {"rows": [{"classification": "ELECTRICIAN", "basic": "40.00", "fringe": "15.00"}]},
      "apprentice_ratios": [{"craft": "Electrician", "ratio": "1:3"}]}],
    "employees": [],
    "weeks": [{"id": "w1", "project_id": "p1", "ending": "2026-01-17", "payroll_no": "1", "entries": []}]})");
  List entries;
  // Rows are numbered by the order of these calls: journeyworkers 1 to 3, then Ana 4, Bea 5, Cy 6
  // and Dee 7. The expected lines name those numbers, so a new row belongs at the end.
  auto row = [&](std::string_view json) { entries.push_back(test::rec(json)); };
  // Three journeyworkers on each of days 1 to 4 allow one apprentice a day at 1:3. Only day 1 has
  // two, which keeps the ratio finding apart from the percentage findings on days 3 and 4.
  for (const char* name : {"Jay", "Kim", "Lou"})
    row(std::string(R"({"first_name": ")") + name + R"(", "last_name": "J", "classification": "Electrician",
        "status": "J", "st_rate": "40", "fringe_credit_rate": "15", "required_basic_rate": "40",
        "required_fringe_rate": "15", "day1_st": "8", "day2_st": "8", "day3_st": "8", "day4_st": "8"})");
  row(R"({"first_name": "Ana", "last_name": "Ash", "classification": "Electrician Apprentice", "status": "RA",
      "apprentice_level": "Level 1 - 60%", "st_rate": "24", "fringe_credit_rate": "15",
      "required_basic_rate": "24", "required_fringe_rate": "15", "day1_st": "8", "day2_st": "8"})");
  row(R"({"first_name": "Bea", "last_name": "Bo", "classification": "Electrician Apprentice", "status": "RA",
      "apprentice_level": "Level 2 - 70%", "st_rate": "28", "fringe_credit_rate": "15",
      "required_basic_rate": "28", "required_fringe_rate": "15", "day1_st": "8"})");
  // Cy's row carries no required rates, so his minimum has to come from the project's wage rates
  // and his level: 60% of 40.00 is 24.00.
  row(R"({"first_name": "Cy", "last_name": "Cole", "classification": "Electrician Apprentice", "status": "RA",
      "apprentice_level": "Level 1 - 60%", "st_rate": "20", "ot_rate": "30", "fringe_credit_rate": "15",
      "day4_st": "8", "day4_ot": "2"})");
  row(std::string(R"({"first_name": "Dee", "last_name": "Dunn", "classification": "Electrician Apprentice",
      "status": "RA", "apprentice_level": ")") + std::string(deeLevel) + R"(", "st_rate": "32",
      "required_basic_rate": "32", "day3_st": "8"})");
  // Replaces the empty list in the week. The row lambda still refers to the moved-from list, so it
  // must not be called after this.
  s.Data["weeks"].as_array()[0].as_object()["entries"] = std::move(entries);
  return s;
}

TEST(BackWagesTest, ApprenticesBeyondTheRatioAndBelowTheirPercentage) {
  using L = std::vector<std::string>;
  // Dee's 80% of 40.00 is the 32.00 she is paid, so what is missing is the 15.00 fringe; her
  // overtime figure is 32 x 1.5 + 15 = 63.00. The total is 128 + 44 + 120 = 292.00, and 172.00
  // once the level text speaks of a program fringe.
  const struct {
    const char* deeLevel;
    L lines;
    const char* total;
  } cases[] = {
      {"Level 3 - 80%",
       {"2026-01-17 1 4 Ash 8.00/0.00 16.00/60.00 128.00 beyond the apprentice ratio 1:3 of Electrician on Su 1/11",
        "2026-01-17 1 6 Cole 8.00/2.00 4.00/6.00 44.00 below 60% of the journeyworker rate of ELECTRICIAN",
        "2026-01-17 1 7 Dunn 8.00/0.00 15.00/63.00 120.00 below 80% of the journeyworker rate of ELECTRICIAN"},
       "292.00"},
      {"Level 3 - 80%, program fringe",
       {"2026-01-17 1 4 Ash 8.00/0.00 16.00/60.00 128.00 beyond the apprentice ratio 1:3 of Electrician on Su 1/11",
        "2026-01-17 1 6 Cole 8.00/2.00 4.00/6.00 44.00 below 60% of the journeyworker rate of ELECTRICIAN"},
       "172.00"},
  };
  for (const auto& c : cases) {
    const Store s = apprenticeFixture(c.deeLevel);
    auto b = backWages(s, "p1", "", "");
    ASSERT_TRUE(b) << b.error().message;
    EXPECT_EQ(lines(*b), c.lines) << c.deeLevel;
    EXPECT_EQ(hundredthsText(b->total), c.total) << c.deeLevel;
  }
}

TEST(BackWagesTest, TextAndRefusals) {
  const Store s = fixture();
  // The last date is inclusive too: week 1 ends on that very day and is taken.
  auto b = backWages(s, "p1", "", "2026-01-03");
  ASSERT_TRUE(b);
  EXPECT_EQ(backWagesText(*b),
            "2026-01-03\tpayroll 1\trow 1\tLee, Ann (11)\tLaborer\tST 40.00 h x 11.00\tOT 5.00 h x 12.50\t"
            "paid 22.00 / 33.00 + fringe 0.00\trequired 25.00 + 8.00\towed 502.50\n"
            "2026-01-03\tpayroll 1\trow 3\tIto, Bo (33)\tElectrician\tST 40.00 h x 0.00\tOT 4.00 h x 1.00\t"
            "paid 20.00 / 30.00 + fringe 7.00\trequired 22.00 + 5.00\towed 4.00\n"
            "Total back wages: 506.50\n");
  // A range holding only a left-out week is still a result, not an error, and the text gives the
  // reason beside the zero total. A range with no week at all is refused, as checked below.
  auto left = backWages(s, "p1", "2026-01-10", "2026-01-10");
  ASSERT_TRUE(left);
  EXPECT_EQ(backWagesText(*left),
            "2026-01-10\tpayroll 2\tleft out: row 1: day 1 exceeds 24 hours (ST plus OT)\n"
            "No back wages are owed for these weeks.\nTotal back wages: 0.00\n");
  EXPECT_EQ(backWages(s, "p9", "", "").error().message, "Project not found.");
  EXPECT_EQ(backWages(s, "p1", "2026-02-01", "").error().message,
            "No payroll weeks of this project end in this range.");
  // Month and day need two digits; the short form is refused rather than read as January 1.
  EXPECT_EQ(backWages(s, "p1", "2026-1-1", "").error().message, "Enter dates as YYYY-MM-DD.");
}

TEST(BackWagesTest, SheetsCarryTheLinesAsNumbers) {
  const Store s = fixture();
  auto b = backWages(s, "p1", "", "2026-01-03");
  ASSERT_TRUE(b);
  const auto sheets = backWageSheets(*b);
  ASSERT_EQ(sheets.size(), 4u);
  // Row 0 stands above the data, so the first line, Lee's 502.50, is at index 1. The number flag
  // is checked along with the text, because a cell with the right digits could still be written as
  // text.
  const SheetRow& first = sheets[1].rows[1];
  EXPECT_EQ(first[17].text, "502.50");
  EXPECT_TRUE(first[17].number);
  EXPECT_EQ(sheets[2].rows.back()[6].text, "506.50");
  EXPECT_EQ(sheets[2].rows[2][7].text, "Yes");  // Lee
  // The ending of the file name picks the format, so the same call with .txt is refused.
  const std::string csv = correctionPayrollFileBytes(*b, "x.csv").value();
  EXPECT_NE(csv.find("502.50"), std::string::npos);
  EXPECT_EQ(correctionPayrollFileBytes(*b, "x.txt").error().message, "Choose a PDF, XLSX or CSV file.");
  const Value doc = backWagesDocument(*b);
  EXPECT_EQ(get(doc, "total"), "506.50");
}

}  // namespace
}  // namespace ww

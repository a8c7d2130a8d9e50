/*
 * Checks the labour summary of a project over a range of week endings. labourSummary picks the
 * project's weeks, leaves out those that fail validation, and adds up the rest per worker and
 * classification, per classification and per week. The text, the sheets and the PDF, XLSX or CSV
 * bytes are all made from that one result, so the tests settle the figures first and then look
 * only for samples of them in the outputs. Amounts are held in hundredths and compared as text.
 */
#include "app/labour.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "payroll/readiness.h"
#include "test_util.h"

namespace ww {
namespace {

// Three weeks of one project (and one week before them, one of another
// project, one that fails validation): Ana Núñez works as a carpenter and
// as a laborer, Ben Ito is a registered apprentice carpenter, Cara Diaz is
// on a week with no hours, the second week is marked as one without work.
// Every expected figure below was worked out by hand from the rates and
// hours here.
Store fixture() {
  Store s;
  // The weeks are stored out of order, w3 before w1, so the summary has to sort them itself. Ben's
  // classification is "carpenter " in w3 and "Carpenter" in w1, and both must land in one group.
  s.Data = test::rec(R"({
    "projects": [{"id": "p1", "name": "Ávila Annex", "number": "C-17", "contractor": "Ávila Builders"},
                 {"id": "p2", "name": "Other"}],
    "employees": [],
    "weeks": [
      {"id": "w0", "project_id": "p1", "ending": "2025-12-27", "payroll_no": "0", "entries": [
        {"first_name": "Ana", "last_name": "Núñez", "worker_id": "11", "classification": "Carpenter",
         "status": "J", "st_rate": "40", "day1_st": "8"}]},
      {"id": "w3", "project_id": "p1", "ending": "2026-01-17", "payroll_no": "3", "entries": [
        {"first_name": "Ana", "last_name": "Núñez", "worker_id": "11", "classification": "Carpenter",
         "status": "J", "st_rate": "40", "ot_rate": "60", "fringe_credit_rate": "5",
         "day1_st": "8", "day1_ot": "1.25"},
        {"first_name": "Ben", "last_name": "Ito", "worker_id": "22", "classification": "carpenter ",
         "status": "RA", "st_rate": "20", "ot_rate": "30", "fringe_credit_rate": "1.5",
         "cash_fringe_rate": "0.75", "day1_st": "8"},
        {"first_name": "Cara", "last_name": "Diaz", "worker_id": "33", "classification": "Laborer",
         "status": "J", "st_rate": "30"}]},
      {"id": "w1", "project_id": "p1", "ending": "2026-01-03", "payroll_no": "1", "entries": [
        {"first_name": "Ana", "last_name": "Núñez", "worker_id": "11", "classification": "Carpenter",
         "status": "J", "st_rate": "40", "ot_rate": "60", "fringe_credit_rate": "5",
         "day1_st": "8", "day2_st": "8"},
        {"first_name": "Ana", "last_name": "Núñez", "worker_id": "11", "classification": "Laborer",
         "status": "J", "st_rate": "30", "ot_rate": "45", "cash_fringe_rate": "2",
         "day3_st": "8", "day3_ot": "2"},
        {"first_name": "Ben", "last_name": "Ito", "worker_id": "22", "classification": "Carpenter",
         "status": "RA", "st_rate": "20", "ot_rate": "30", "fringe_credit_rate": "1.5",
         "cash_fringe_rate": "0.75", "day1_st": "8", "day2_st": "8", "day3_st": "4.5"}]},
      {"id": "w2", "project_id": "p1", "ending": "2026-01-10", "payroll_no": "2", "no_work": "Yes",
       "entries": []},
      {"id": "w4", "project_id": "p1", "ending": "2026-01-24", "payroll_no": "4", "entries": [
        {"first_name": "Ana", "last_name": "Núñez", "classification": "Carpenter", "status": "J",
         "day1_st": "25"}]},
      {"id": "x1", "project_id": "p2", "ending": "2026-01-03", "payroll_no": "1", "entries": [
        {"first_name": "Zed", "last_name": "Other", "classification": "Carpenter", "status": "RA",
         "day1_st": "8"}]}
    ]})");
  return s;
}

std::vector<std::string> workerLine(const LabourWorker& w) {
  // The fields are joined into plain strings so that a failed comparison prints the whole line.
  // The order here has to match that of the expected lists below.
  return {w.lastName + ", " + w.firstName, w.workerId, w.classification, w.status, std::to_string(w.weeks),
          hundredthsText(w.stHours), hundredthsText(w.otHours), hundredthsText(w.hours),
          hundredthsText(w.projectGross), hundredthsText(w.fringeCredit), hundredthsText(w.cashFringe)};
}

TEST(LabourTest, FiguresWorkedOutByHand) {
  const Store s = fixture();
  // The upper bound is the ending of w4 itself, so the bounds must be inclusive for that week to
  // appear. The lower bound drops w0, which ends in 2025.
  auto sum = labourSummary(s, "p1", "2026-01-01", "2026-01-24");
  ASSERT_TRUE(sum) << sum.error().message;

  ASSERT_EQ(sum->workers.size(), 4u);
  // Ben: 20.5 h then 8 h; cash 0.75 x 20.5 = 15.375 -> 15.38, gross 410 + 15.38
  // and 160 + 6; credits 1.5 x 20.5 + 1.5 x 8.
  using L = std::vector<std::string>;
  // Cara has no hours, so she keeps a line but counts 0 weeks. The lines are ordered by last name
  // and then by classification, which puts Ana's carpenter line before her laborer line.
  EXPECT_EQ(workerLine(sum->workers[0]), (L{"Diaz, Cara", "33", "Laborer", "J", "0", "0.00", "0.00", "0.00", "0.00",
                                            "0.00", "0.00"}));
  // Cash fringe is rounded week by week: 15.38 + 6.00 = 21.38. It is part of the gross, 425.38 +
  // 166.00 = 591.38, while the plan credit stays outside it.
  EXPECT_EQ(workerLine(sum->workers[1]), (L{"Ito, Ben", "22", "Carpenter", "RA", "2", "28.50", "0.00", "28.50",
                                            "591.38", "42.75", "21.38"}));
  // Ana as carpenter: 40 x 16 and 40 x 8 + 60 x 1.25; credits 5 x 16 + 5 x 9.25.
  EXPECT_EQ(workerLine(sum->workers[2]), (L{"Núñez, Ana", "11", "Carpenter", "J", "2", "24.00", "1.25", "25.25",
                                            "1035.00", "126.25", "0.00"}));
  // Ana as laborer: 30 x 8 + 45 x 2 + cash 2 x 10.
  EXPECT_EQ(workerLine(sum->workers[3]), (L{"Núñez, Ana", "11", "Laborer", "J", "1", "8.00", "2.00", "10.00",
                                            "350.00", "0.00", "20.00"}));
  // The total has no name, so the helper prints a lone comma, and its week count stays 0. The
  // other figures are the sums of the four lines, such as 591.38 + 1035.00 + 350.00 = 1976.38 for
  // the gross.
  EXPECT_EQ(workerLine(sum->total), (L{", ", "", "", "", "0", "60.50", "3.25", "63.75", "1976.38", "169.00", "41.38"}));

  // Apprentice hours 28.5 of the carpenters' 53.75 (53.02 %) and of all
  // 63.75 (44.71 %).
  ASSERT_EQ(sum->classifications.size(), 2u);
  const auto& carp = sum->classifications[0];
  EXPECT_EQ(carp.classification, "Carpenter");
  EXPECT_EQ(hundredthsText(carp.journeyworkerHours), "25.25");
  EXPECT_EQ(hundredthsText(carp.apprenticeHours), "28.50");
  // The same 28.50 apprentice hours are divided first by the classification's own hours and then
  // by those of all classifications, so the two shares must not be confused.
  EXPECT_EQ(shareText(carp.apprenticeHours, carp.hours()), "53.0");
  EXPECT_EQ(shareText(carp.apprenticeHours, sum->allClassifications.hours()), "44.7");
  const auto& lab = sum->classifications[1];
  EXPECT_EQ(lab.classification, "Laborer");
  EXPECT_EQ(hundredthsText(lab.journeyworkerHours), "10.00");
  EXPECT_EQ(shareText(lab.apprenticeHours, lab.hours()), "0.0");
  // 25.25 carpenter and 10.00 laborer hours make 35.25. Together with the 28.50 apprentice hours
  // that is the 63.75 of the worker total.
  EXPECT_EQ(hundredthsText(sum->allClassifications.journeyworkerHours), "35.25");

  // The weeks in order of ending; the no-work week named, the failing one
  // left out with its reason; the earlier week and the other project's not
  // there at all.
  ASSERT_EQ(sum->weeks.size(), 4u);
  std::vector<std::string> weeks;
  for (const auto& w : sum->weeks)
    weeks.push_back(w.ending + " #" + w.payrollNo + " " + std::to_string(w.workers) + " " + hundredthsText(w.hours) +
                    " " + weekStatusText(w));
  // The worker figure counts entries, not people: Ana's two classifications and Ben make 3 in the
  // first week, and Cara is counted in the third without hours. The hours of the included weeks,
  // 46.50 + 17.25, give the same 63.75 again.
  EXPECT_EQ(weeks, (std::vector<std::string>{
                       "2026-01-03 #1 3 46.50 Included",
                       "2026-01-10 #2 0 0.00 No work performed",
                       "2026-01-17 #3 3 17.25 Included",
                       "2026-01-24 #4 1 0.00 Left out: row 1: day 1 exceeds 24 hours (ST plus OT)",
                   }));
}

// A week marked no work performed that lists workers is an error of the
// review: the summary leaves it out with the review's reason, its hours
// counted nowhere.
TEST(LabourTest, ANoWorkWeekListingWorkersIsLeftOutWithTheReviewsReason) {
  Store s;
  // The mark is the boolean true here and the text "Yes" in the fixture above, and both have to be
  // understood. No day goes over 24 hours, so the day limit cannot be the reason for leaving the
  // week out.
  s.Data = test::rec(R"({
    "projects": [{"id": "p1", "name": "Annex"}],
    "weeks": [
      {"id": "w1", "project_id": "p1", "ending": "2026-01-03", "payroll_no": "1", "no_work": true, "entries": [
        {"first_name": "Ana", "last_name": "Ruiz", "worker_id": "11", "classification": "Carpenter", "status": "J",
         "st_rate": "40", "day1_st": "20", "day2_st": "20", "day3_st": "20", "day4_st": "20", "day5_st": "20"}]}
    ]})");
  auto sum = labourSummary(s, "p1", "", "");
  ASSERT_TRUE(sum) << sum.error().message;
  ASSERT_EQ(sum->weeks.size(), 1u);
  const LabourWeek& week = sum->weeks[0];
  EXPECT_EQ(week.kind, LabourWeek::Kind::LeftOut);
  // The readiness review is run on the same week, and the reason must be one of its errors word
  // for word, so the two cannot drift apart.
  const PayrollReadiness review = checkReadiness(listOf(s.Data, "projects")[0], listOf(s.Data, "weeks")[0]);
  EXPECT_NE(std::find(review.Errors.begin(), review.Errors.end(), week.reason), review.Errors.end()) << week.reason;
  EXPECT_EQ(weekStatusText(week),
            "Left out: The week is marked No work performed but lists 1 worker; remove the workers or clear the "
            "No work performed mark");
  // The week still reports the worker it lists, but its 5 x 20 = 100 hours show as 0.00 and give
  // no worker line.
  EXPECT_EQ(week.workers, 1u);
  EXPECT_EQ(hundredthsText(week.hours), "0.00");
  EXPECT_TRUE(sum->workers.empty());
  const std::string text = labourText(*sum);
  // A week left out counts in neither of the other two groups, even though it carries the no-work
  // mark.
  for (const char* line : {"Weeks included\t0\n", "No-work weeks\t0\n", "Weeks left out (failing validation)\t1\n",
                           "Total hours\t0.00\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

TEST(LabourTest, RangeAndRefusals) {
  const Store s = fixture();
  auto all = labourSummary(s, "p1", "", "");
  ASSERT_TRUE(all);
  EXPECT_EQ(all->weeks.size(), 5u) << "no bounds: every week of the project";
  // The same date at both ends picks the one week that ends on it.
  auto one = labourSummary(s, "p1", "2026-01-17", "2026-01-17");
  ASSERT_TRUE(one);
  EXPECT_EQ(one->weeks.size(), 1u);

  struct Case {
    const char *project, *from, *to, *message;
  };
  // Dates need two-digit months and days, and must exist: 2026-02-30 has the right form but is no
  // day of the calendar. A range without weeks is an error too, not an empty summary.
  const Case cases[] = {
      {"nope", "", "", "Project not found."},
      {"", "", "", "Project not found."},
      {"p1", "2026-1-3", "", "Enter dates as YYYY-MM-DD."},
      {"p1", "", "2026-02-30", "Enter dates as YYYY-MM-DD."},
      {"p1", "2026-02-01", "2026-01-01", "The first week ending is after the last."},
      {"p1", "2027-01-01", "", "No payroll weeks of this project end in this range."},
  };
  for (const Case& c : cases) {
    auto r = labourSummary(s, c.project, c.from, c.to);
    ASSERT_FALSE(r) << c.project << " " << c.from << " " << c.to;
    EXPECT_EQ(r.error().message, c.message);
  }
}

TEST(LabourTest, Shares) {
  // No hours at all gives a share of zero instead of a division by zero.
  EXPECT_EQ(shareText(0, 0), "0.0");
  EXPECT_EQ(shareText(1, 3), "33.3");
  EXPECT_EQ(shareText(1, 8), "12.5");
  EXPECT_EQ(shareText(1, 16), "6.3") << "6.25 rounds half up";
  EXPECT_EQ(shareText(15, 100), "15.0");
  // The whole part of -25 hundredths is 0, which has no sign of its own, so the minus has to be
  // written separately.
  EXPECT_EQ(hundredthsText(-25), "-0.25");
}

TEST(LabourTest, SheetsAndFiles) {
  const Store s = fixture();
  auto sum = labourSummary(s, "p1", "2026-01-01", "2026-01-24");
  ASSERT_TRUE(sum);
  const auto sheets = labourSheets(*sum);
  ASSERT_EQ(sheets.size(), 4u);
  EXPECT_EQ(sheets[1].rows.size(), 6u) << "header, four workers, the total";
  // Column 11 of the last row is the total's cash fringe, the 41.38 from the figures above.
  EXPECT_EQ(sheets[1].rows.back()[11].text, "41.38");
  // Row 0 is the header, so row 1 is Carpenter with its apprentice share. The cell must also be
  // marked as a number, not as text.
  EXPECT_EQ(sheets[2].rows[1][4].text, "53.0");
  EXPECT_TRUE(sheets[2].rows[1][4].number);
  const std::string text = labourText(*sum);
  EXPECT_NE(text.find("Apprentice share of all hours (%)\t44.7\n"), std::string::npos) << text;
  EXPECT_NE(text.find("2026-01-10\t2\t0\t0.00\tNo work performed\n"), std::string::npos) << text;

  // The extension alone selects the format, in either case.
  for (const char* name : {"s.pdf", "S.XLSX", "s.csv"}) EXPECT_TRUE(labourFileBytes(*sum, name)) << name;
  EXPECT_TRUE(labourFileBytes(*sum, "s.pdf")->starts_with("%PDF-"));
  EXPECT_EQ(labourFileBytes(*sum, "s.txt").error().message, "Choose a PDF, XLSX or CSV file.");
  // A name without an extension becomes a PDF, and one with a known extension keeps it with its
  // own capitals.
  EXPECT_EQ(pathText(withLabourExtension("summary")), "summary.pdf");
  EXPECT_EQ(pathText(withLabourExtension("summary.Xlsx")), "summary.Xlsx");
}

}  // namespace
}  // namespace ww

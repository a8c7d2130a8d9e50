#include "app/fringe.h"

#include <gtest/gtest.h>

#include "app/back_wages.h"
#include "app/backup.h"
#include "app/validate.h"
#include "payroll/week.h"
#include "test_util.h"

namespace ww {
namespace {

// contribution / all hours in cents, rounded down; exempt plans and years
// without hours have no annualized rate.
TEST(FringeYearTest, CreditableRate) {
  struct Case {
    Hundredths contribution, programHours, otherHours;
    bool exempt;
    Hundredths creditable;
  };
  const Case cases[] = {
      {600000, 150000, 50000, false, 300},  // $6,000 over 1,500 covered + 500 private hours: $3.00
      {600000, 150000, 0, false, 400},      // the covered hours alone would credit $4.00
      {200000, 300, 0, false, 66666},       // $2,000 over 3 hours: 666.666... down to 666.66
      {600000, 0, 0, false, -1},
      {600000, 150000, 50000, true, -1},
  };
  for (const Case& c : cases) {
    FringeYear y;
    y.contribution = c.contribution, y.programHours = c.programHours, y.otherHours = c.otherHours;
    y.exempt = c.exempt;
    EXPECT_EQ(y.creditable(), c.creditable) << c.contribution << " / " << c.programHours << " + " << c.otherHours;
  }
  // Crediting $4.00 where $3.00 is creditable underpays $1.00 an hour: $1,500
  // over her 1,500 covered hours.
  EXPECT_EQ(hundredthsText((400 - 300) * 150000 / 100), "1500.00");
}

// Mia works 40 hours in a 2026 week at $30.00 with $8.50 a plan credit against
// $30.00 + $8.50, 8 hours in a 2025 week, and a 2026 week marked no work
// performed that lists her (left out of her year's hours, as the review
// calls it an error).
Store fixture(const std::filesystem::path& root) {
  Store s = newStore(root).value();
  s.Data = test::rec(R"({
    "projects": [{"id": "p1", "name": "Annex"}],
    "employees": [{"id": "e1", "first_name": "Mia", "last_name": "Cruz", "worker_id": "55",
                   "classification": "Electrician"}],
    "weeks": [
      {"id": "w1", "project_id": "p1", "ending": "2026-01-03", "payroll_no": "1", "entries": [
        {"first_name": "Mia", "last_name": "Cruz", "worker_id": "55", "classification": "Electrician",
         "st_rate": "30", "fringe_credit_rate": "8.50", "fringe_plan_name": "Health Fund",
         "required_basic_rate": "30", "required_fringe_rate": "8.50",
         "day1_st": "8", "day2_st": "8", "day3_st": "8", "day4_st": "8", "day5_st": "8"}]},
      {"id": "w0", "project_id": "p1", "ending": "2025-12-27", "payroll_no": "9", "entries": [
        {"first_name": "Mia", "last_name": "Cruz", "worker_id": "55", "classification": "Electrician",
         "st_rate": "30", "day1_st": "8"}]},
      {"id": "w2", "project_id": "p1", "ending": "2026-01-10", "payroll_no": "2", "no_work": "Yes",
       "entries": [{"first_name": "Mia", "last_name": "Cruz", "worker_id": "55", "classification": "Electrician",
         "day1_st": "8"}]}
    ]})");
  return s;
}

TEST(FringeWorksheetTest, HoursOfTheYearAndTheBackWagesTheyChange) {
  test::TempDir dir;
  Store s = fixture(dir.path());
  // Without a worksheet the plan credit counts in full: nothing owed.
  EXPECT_EQ(hundredthsText(backWages(s, "p1", "", "")->total), "0.00");

  // $6,000 for the year over her 40 hours here and 1,960 typed: $3.00.
  const Outcome set = setFringeContribution(s, "e1", "Health Fund", "2026", "6,000", "1960", false);
  ASSERT_TRUE(set.ok) << set.message << (set.failure ? set.failure->message : "");
  auto rows = fringeWorksheet(s, "2026");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(hundredthsText((*rows)[0].programHours), "40.00");
  EXPECT_EQ(hundredthsText((*rows)[0].allHours()), "2000.00");
  EXPECT_EQ((*rows)[0].creditable(), 300);
  EXPECT_EQ((*rows)[0].weeksLeftOut, 1u);
  EXPECT_EQ(fringeText(*rows),
            "Cruz, Mia (55)\tHealth Fund\t2026\tcontribution 6000.00\thours 40.00 + other 1960.00 = 2000.00\t"
            "creditable 3.00\tweeks left out of the year: 1\n");
  // Against the WD fringe of $8.50 she is owed $5.50 an hour more.
  auto owed = backWages(s, "p1", "", "");
  ASSERT_TRUE(owed);
  ASSERT_EQ(owed->lines.size(), 1u);
  EXPECT_EQ(hundredthsText(owed->total), "220.00");
  EXPECT_EQ(owed->lines[0].reason, "fringe credit counted at the annualized 3.00 an hour");

  // Validate warns with both rates and the hours.
  const Value week = listOf(s.Data, "weeks")[0];
  auto v = validatePayroll(s, week, &listOf(s.Data, "projects")[0].get_object());
  ASSERT_TRUE(v);
  const std::vector<std::string>& warnings = v->review.Warnings;
  EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                      "Row 1 (Mia Cruz): fringe credit $8.50/hr above the annualized creditable $3.00/hr of "
                      "Health Fund for 2026 (40.00 hours affected)"),
            warnings.end());

  // Saved: read back from disk, and through a backup and its restore.
  Store again = newStore(dir.path()).value();
  EXPECT_EQ(hundredthsText(backWages(again, "p1", "", "")->total), "220.00");
  const auto backup = dir.path() / "backup.json";
  ASSERT_TRUE(backupRecords(again, backup).ok);
  again.Data["employees"] = List();
  ASSERT_TRUE(saveData(again));
  ASSERT_TRUE(restoreRecords(again, backup).ok);
  EXPECT_EQ(fringeWorksheet(again, "")->size(), 1u);

  // Exempt: credited as contributed, nothing owed; the same plan and year
  // replaced, not added.
  ASSERT_TRUE(setFringeContribution(again, "e1", "health fund", "2026", "6000", "1960", true).ok);
  EXPECT_EQ(fringeWorksheet(again, "")->size(), 1u);
  EXPECT_EQ(hundredthsText(backWages(again, "p1", "", "")->total), "0.00");
  EXPECT_EQ(fringeText(*fringeWorksheet(again, "2025")), "No fringe contributions entered.\n");
}

TEST(FringeWorksheetTest, ImportedFromAWorksheetWholeOrNotAtAll) {
  test::TempDir dir;
  Store s = fixture(dir.path());
  const Outcome bad = importFringeContributions(
      s, "c.csv", "Employee,Plan,Year,Amount\n55,Health Fund,2026,6000\nMia Cruz,Pension,20x6,100\n");
  EXPECT_EQ(bad.message, "Row 3: Enter the year as YYYY.");
  EXPECT_TRUE(fringeWorksheet(s, "")->empty());
  EXPECT_EQ(importFringeContributions(s, "c.csv", "Employee,Plan,Year,Amount\nNo One,Plan,2026,1\n").message,
            "Row 2: no employee \"No One\".");
  EXPECT_EQ(importFringeContributions(s, "c.csv", "Name,Plan\n").message,
            "The header needs the columns employee, plan, year and amount (other_hours and exempt may follow).");

  const Outcome ok = importFringeContributions(
      s, "c.csv",
      "employee,plan,year,amount,other_hours,exempt\n55,Health Fund,2026,6000,1960,\nmia cruz,Pension,2026,"
      "\"1,200\",1960,yes\n");
  ASSERT_TRUE(ok.ok) << ok.message;
  EXPECT_EQ(ok.message, "2 contributions imported.");
  EXPECT_EQ(fringeText(*fringeWorksheet(s, "")),
            "Cruz, Mia (55)\tHealth Fund\t2026\tcontribution 6000.00\thours 40.00 + other 1960.00 = 2000.00\t"
            "creditable 3.00\tweeks left out of the year: 1\n"
            "Cruz, Mia (55)\tPension\t2026\tcontribution 1200.00\thours 40.00 + other 1960.00 = 2000.00\t"
            "creditable exempt: credited as contributed\tweeks left out of the year: 1\n");
}

TEST(FringeWorksheetTest, Refusals) {
  test::TempDir dir;
  Store s = fixture(dir.path());
  EXPECT_EQ(setFringeContribution(s, "e9", "Plan", "2026", "1", "", false).message, "Employee not found.");
  EXPECT_EQ(setFringeContribution(s, "e1", " ", "2026", "1", "", false).message, "Enter the plan name.");
  EXPECT_EQ(setFringeContribution(s, "e1", "Plan", "26", "1", "", false).message, "Enter the year as YYYY.");
  EXPECT_EQ(setFringeContribution(s, "e1", "Plan", "2026", "lots", "", false).message,
            "Enter the contribution as an amount.");
  EXPECT_EQ(setFringeContribution(s, "e1", "Plan", "2026", "1", "-5", false).message,
            "Enter other hours as a number.");
  EXPECT_EQ(fringeWorksheet(s, "x").error().message, "Enter the year as YYYY.");
  EXPECT_EQ(fringeFileBytes({}, "a.txt").error().message, "Choose a PDF, XLSX or CSV file.");
  EXPECT_TRUE(fringeFileBytes({}, "a.PDF").value().starts_with("%PDF-"));
}

}  // namespace
}  // namespace ww

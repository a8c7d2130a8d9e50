/*
 * Feeds small CSV texts and workbooks built in memory to planImport, which recognises columns by
 * their headers, matches rows to the sample week's workers and returns a plan or an error. A plan
 * holds two versions of the week's rows, replacing and keeping, and leaves the records file alone
 * until applyImport is called with it. The first tests check the header, duration and date readers
 * alone; the fixture tests then check whole plans, refusals and the column mapping kept after an
 * import. Expected hours are worked out from the sample week's dates, so a change to the sample
 * records changes them too.
 */
#include "app/mapped_import.h"

#include <gtest/gtest.h>

#include "app/import.h"
#include "app/records_fixture.h"
#include "core/assets.h"
#include "core/date.h"
#include "payroll/week.h"
#include "support/zip_writer.h"

namespace ww {
namespace {

// The sample records: week-demo ends Friday 2026-10-23 (day 1 is Saturday
// 10/17), project "Example Library Renovation (Sample)" EX-2026-0042.
class MappedImportTest : public test::SampleRecordsTest {
 protected:
  // "day1_st/day1_ot ..." of a row, days with hours only: "3:7.50/1.00 4:..."
  static std::string days(const Value& e) {
    std::string out;
    for (int d = 1; d <= 7; ++d) {
      const std::string st = get(e, dayKey(d, false)), ot = get(e, dayKey(d, true));
      // Hours are compared as text, so both spellings of zero need a test. A day with "0" in one
      // key and "0.00" in the other would still be printed.
      if (st == "0" && ot == "0") continue;
      if (st == "0.00" && ot == "0.00") continue;
      out += (out.empty() ? "" : " ") + std::to_string(d) + ":" + st + "/" + ot;
    }
    return out;
  }
};

// Gives the number a workbook stores for a date. parseExportDate takes the 25569 off again when
// its second argument is true.
std::string serial(int y, unsigned m, unsigned d) { return std::to_string(daysFromCivil(y, m, d) + 25569); }

TEST(HeaderTable, NamesInAnyCaseOrderAndPunctuation) {
  struct Case {
    std::string_view header, target;
  };
  // An empty target means that no suggestion is made, as for Cost Code.
  const Case cases[] = {
      {"Employee First Name", "first_name"},
      {" employee name ", "name"},
      {"Emp #", "worker_id"},
      {"FILE #", "worker_id"},
      {"Hours Regular", "st_hours"},
      {"o/t hours", "ot_hours"},
      {"Customer:Job", "project"},
      {"Earning Code", "hour_type"},
      {"Fed'l Taxes", "tax_withheld"},
      {"MED EE", "fica"},
      {"Net Pay", "net_pay"},
      {"Cost Code", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(suggestedTarget(c.header), c.target) << c.header;
  // The week runs from Saturday 10/17 to this Friday, so 10/19 is day 3. 10/24 falls one day after
  // the end and gets no target.
  const long ending = daysFromCivil(2026, 10, 23);
  EXPECT_EQ(dayColumnTarget("Sat", ending), "day1_st");
  EXPECT_EQ(dayColumnTarget("friday", ending), "day7_st");
  EXPECT_EQ(dayColumnTarget("10/19/2026", ending), "day3_st");
  EXPECT_EQ(dayColumnTarget("10/24/2026", ending), "");
}

TEST(ExportValues, DurationsAndDates) {
  EXPECT_EQ(unitsToHundredths(*parseDuration("7:45")), 775);
  EXPECT_EQ(unitsToHundredths(*parseDuration("7.75")), 775);
  // Rounding each 0:20 to 0.33 before adding would give 99 instead of 100.
  EXPECT_EQ(unitsToHundredths(3 * *parseDuration("0:20")), 100);  // minutes add up exactly
  // A blank duration is zero and not an error; exports leave cells blank for days or overtime not
  // worked.
  EXPECT_EQ(unitsToHundredths(*parseDuration("")), 0);
  // Minutes need two digits below 60, and signs, exponents and six decimals are refused.
  for (std::string_view bad : {"-1", "7:5", "7:60", "abc", "1e3", "7.123456"}) EXPECT_FALSE(parseDuration(bad)) << bad;
  const long day = daysFromCivil(2026, 10, 19);
  for (std::string_view s : {"10/19/2026", "10/19/26", "2026-10-19"}) EXPECT_EQ(parseExportDate(s, false), day) << s;
  EXPECT_EQ(parseExportDate(serial(2026, 10, 19), true), day);
  // The part after the point is the time of day and does not move the date.
  EXPECT_EQ(parseExportDate(serial(2026, 10, 19) + ".5", true), day);
  // Slashed dates are read month first, so 19/10 has no valid month. A bare number such as 46000
  // is a date only when the second argument is true.
  for (std::string_view bad : {"19/10/2026", "2/30/2026", "46000", "Oct 19"})
    EXPECT_FALSE(parseExportDate(bad, false)) << bad;
}

// Each shape of export, replaced into the week: the rows' hours or money.
TEST_F(MappedImportTest, ExportShapesLandInTheWeek) {
  struct Case {
    std::string_view what;
    std::string file, bytes;
    ExportShape shape;
    std::size_t otherWeek, otherJob;
    std::string alex, casey;  // days() of rows 0 and 2, or a money key's text
    // Alex and Casey are found by name in the first two files. The weekly file carries employee
    // IDs, so its case sets 0.
    int byName = 2;           // rows matched without a worker ID
  };
  // Alex's 1:15 of Double Time lands in overtime as 1.25. Casey's three rows of 0:20 test that
  // minutes are summed before rounding, giving 1.00.
  const std::string wb = testing::makeWorkbook(testing::sheetXML({
      {"Work Date", "Employee", "Hours", "Pay Type"},
      {serial(2026, 10, 19), "Alex Sample", "7:45", "Regular"},
      {serial(2026, 10, 19), "Alex Sample", "1:15", "Double Time"},
      {serial(2026, 10, 21), "Casey M. Demo", "0:20", "REG"},
      {serial(2026, 10, 21), "Casey M. Demo", "0:20", "REG"},
      {serial(2026, 10, 21), "Casey M. Demo", "0:20", "REG"},
  }));
  // In the first case Alex's two rows for 10/19 add up across cost codes: 4 + 3.5 = 7.50 straight
  // time and 0 + 1 = 1.00 overtime. The 10/26 row is past the week's end and the Other Job row
  // belongs elsewhere; both are counted and add no hours. A job matches by name, by number, or by
  // the number after a customer and colon.
  const Case cases[] = {
      {"CSV, Last, First, M/D/YYYY, several cost codes and jobs", "time.csv",
       "Date,Employee,Job,Cost Code,Regular,Overtime\n"
       "10/19/2026,\"Sample, Alex\",Example Library Renovation (Sample),100,4,0\n"
       "10/19/2026,\"SAMPLE, alex\",EX-2026-0042,200,3.5,1\n"
       "10/20/2026,\"Demo, Casey\",Springfield:EX-2026-0042,100,7.25,\n"
       "10/26/2026,\"Sample, Alex\",EX-2026-0042,100,8,\n"
       "10/20/2026,\"Sample, Alex\",Other Job,100,8,\n",
       ExportShape::Daily, 1, 1, "3:7.50/1.00", "4:7.25/0.00"},
      {"workbook with Excel dates, h:mm and a pay type", "time.xlsx", wb, ExportShape::Daily, 0, 0, "3:7.75/1.25",
       "5:1.00/0.00"},
      {"one row a week with day-name headers", "week.csv",
       "Employee ID,Sat,Sun,Mon,Tue,Wed,Thu,Fri\n1001,,,8,8,8,8,6.5\n1003,4,,,,,,\n", ExportShape::Weekly, 0, 0,
       "3:8.00/0.00 4:8.00/0.00 5:8.00/0.00 6:8.00/0.00 7:6.50/0.00", "1:4.00/0.00", 0},
  };
  for (const Case& c : cases) {
    // Nothing is applied in this loop, so each case plans against the same untouched week.
    auto plan = planImport(store, 0, c.file, c.bytes);
    ASSERT_TRUE(plan) << c.what << ": " << plan.error().message;
    ASSERT_TRUE(plan->mapped) << c.what;
    EXPECT_EQ(plan->mapped->shape, c.shape) << c.what;
    EXPECT_EQ(plan->mapped->otherWeek, c.otherWeek) << c.what;
    EXPECT_EQ(plan->mapped->otherJob, c.otherJob) << c.what;
    EXPECT_EQ(plan->newRows(), 0) << c.what;
    EXPECT_EQ(plan->matchedByName(), c.byName) << c.what;
    EXPECT_EQ(recordsFile(), saved) << c.what << ": planning changes nothing";
    const List& rows = plan->replacing.entries;
    ASSERT_EQ(rows.size(), 3u);
    // The whole row is compared, so this also shows that replacing clears the hours of days the
    // file does not give.
    EXPECT_EQ(days(rows[0]), c.alex) << c.what;
    EXPECT_EQ(days(rows[2]), c.casey) << c.what;
    EXPECT_EQ(get(rows[0], "worker_id"), "1001");
    EXPECT_EQ(get(rows[0], "st_rate"), get(entries()[0], "st_rate")) << "other keys kept";
    EXPECT_EQ(plan->keeping.entries, entries()) << c.what << ": keeping leaves matching rows";
  }
}

// A workbook's time-formatted hours ([h]:mm, or the built-in h:mm) hold a
// fraction of a day; a General number is hours as it always was.
TEST_F(MappedImportTest, TimeFormattedCellsAreFractionsOfADay) {
  // A cell's s attribute is an index into cellXfs, not a format number: 1 leads to the custom
  // format 164 and 2 to the built-in format 20.
  const std::string styles =
      "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"[h]:mm\"/></numFmts>"
      "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"20\"/></cellXfs></styleSheet>";
  struct Case {
    std::string value;
    int style;         // 0 General, 1 [h]:mm, 2 built-in h:mm
    std::string days;  // Alex's row, or empty when refused
  };
  // The fraction is multiplied by 24: 0.322916666666667 gives 7.75 hours and 0.5 gives 12. The
  // same 7.75 in a General cell is already hours.
  const Case cases[] = {
      {"0.322916666666667", 1, "3:7.75/0.00"}, {"0.3229166666666667", 2, "3:7.75/0.00"},
      {"0.5", 1, "3:12.00/0.00"},              {"7.75", 0, "3:7.75/0.00"},
      {"1.25", 1, ""},  // 30 hours in a day
  };
  for (const Case& c : cases) {
    // The sheet is written by hand so that the hours cell can carry a style. The date in A2 has
    // none and is still read as a date from its serial number.
    const std::string rows = "<row><c r=\"A1\" t=\"inlineStr\"><is><t>Work Date</t></is></c>"
                             "<c r=\"B1\" t=\"inlineStr\"><is><t>Employee</t></is></c>"
                             "<c r=\"C1\" t=\"inlineStr\"><is><t>Hours</t></is></c></row>"
                             "<row><c r=\"A2\"><v>" + serial(2026, 10, 19) + "</v></c>"
                             "<c r=\"B2\" t=\"inlineStr\"><is><t>Alex Sample</t></is></c>"
                             "<c r=\"C2\" s=\"" + std::to_string(c.style) + "\"><v>" + c.value + "</v></c></row>";
    const std::string wb = testing::makeWorkbook(
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows +
            "</sheetData></worksheet>",
        std::nullopt, styles);
    auto plan = planImport(store, 0, "time.xlsx", wb);
    if (c.days.empty()) {
      ASSERT_FALSE(plan) << c.value;
      // The message quotes the cell's stored text, 1.25, and not the 30 hours it stands for. The
      // text is fixed here, so another refused case would need its own.
      EXPECT_EQ(plan.error().message, "row 2: Hours \"1.25\": more than 24 hours on day 3 for Alex Sample");
      continue;
    }
    ASSERT_TRUE(plan) << c.value << ": " << plan.error().message;
    EXPECT_EQ(days(plan->replacing.entries[0]), c.days) << c.value;
  }
  EXPECT_EQ(unitsToHundredths(*parseDayFraction("0.322916666666667")), 775);
  EXPECT_EQ(parseDayFraction(""), 0);
  for (std::string_view bad : {"-0.5", "abc", "nan", "1e300"}) EXPECT_FALSE(parseDayFraction(bad)) << bad;
}

TEST_F(MappedImportTest, RegisterSetsTheMoneyAndComparesNetPay) {
  const std::string csv =
      "Employee Name,Gross Pay,Federal Income Tax,State Income Tax,Social Security,Medicare,401k,Union Dues,Net Pay\n"
      "\"Demo, Casey\",1200.00,80.00,40.00,74.40,17.40,30.00,12.50,945.70\n"
      "Alex Sample,0,10,,,,,,1.00\n";
  // Both choices name the same target, which makes the two columns add up in one amount. Their
  // keys match headers in any case: "union dues" finds Union Dues.
  auto plan =
      planImport(store, 0, "register.csv", csv, {{"401k", "other_deductions"}, {"union dues", "other_deductions"}});
  ASSERT_TRUE(plan) << plan.error().message;
  EXPECT_EQ(plan->mapped->shape, ExportShape::Register);
  // Rows keep the week's order, so Casey is at index 2 although the file lists her first.
  const Value& casey = plan->replacing.entries[2];
  EXPECT_EQ(get(casey, "gross_all"), "1200.00");
  // Columns with one target are summed: 80.00 + 40.00 here, 74.40 + 17.40 for fica and 30.00 +
  // 12.50 for the other deductions. Net pay is then 1200.00 - 120.00 - 91.80 - 42.50 = 945.70, the
  // file's own figure, so Casey raises no difference.
  EXPECT_EQ(get(casey, "tax_withheld"), "120.00");
  EXPECT_EQ(get(casey, "fica"), "91.80");
  EXPECT_EQ(get(casey, "other_deductions"), "42.50");
  // The description is built from the headers of the columns that were summed.
  EXPECT_EQ(get(casey, "other_description"), "401k, Union Dues");
  ASSERT_EQ(plan->mapped->netDifferences.size(), 1u) << "Casey's net pay agrees";
  EXPECT_TRUE(plan->mapped->netDifferences[0].starts_with("Alex Sample: net pay 1.00 in the file, "))
      << plan->mapped->netDifferences[0];
  auto done = applyImport(store, *plan, true);
  ASSERT_TRUE(done) << done.error().message;
  EXPECT_EQ(get(entries()[2], "fica"), "91.80");
}

TEST_F(MappedImportTest, NewWorkersComeFromTheSavedEmployees) {
  // Casey works a second classification; the week has no such row.
  auto plan = planImport(store, 0, "t.csv", "Date,First Name,Last Name,Trade,Hours\n10/17/2026,Casey,Demo,Painter,6\n");
  ASSERT_TRUE(plan) << plan.error().message;
  EXPECT_EQ(plan->newRows(), 1);
  // A new row is added at the end, and it is there in the keeping version too, since no existing
  // row is in its way.
  const Value& row = plan->keeping.entries.back();
  EXPECT_EQ(get(row, "classification"), "Painter");
  // The file has no ID column; the number comes from the employee record matched by name.
  EXPECT_EQ(get(row, "worker_id"), "1003");
  EXPECT_EQ(days(row), "1:6.00/0.00");
}

TEST_F(MappedImportTest, TheMappingIsRememberedAndChoicesWin) {
  const std::string csv = "Work Day,Person,Reg,Notes\n10/17/2026,Alex Sample,8,x\n";
  auto refused = planImport(store, 0, "t.csv", csv);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message,
            "no column is a date, a day of the week or an amount; choose the columns' targets");
  // Given targets for the date and the name, the file can be read; Reg needs no choice.
  auto plan = planImport(store, 0, "t.csv", csv, {{"work day", "date"}, {"PERSON", "name"}});
  ASSERT_TRUE(plan) << plan.error().message;
  EXPECT_EQ(plan->mapped->columns[3].target, "ignore");
  // The mapping is stored by applying the plan, so the next file depends on this step.
  ASSERT_TRUE(applyImport(store, *plan, true));
  EXPECT_NE(recordsFile().find("\"import_mappings\""), std::string::npos);

  // No choices are passed: the same headers bring back the stored targets.
  auto again = planImport(store, 0, "next.csv", "Work Day,Person,Reg,Notes\n10/18/2026,Alex Sample,7,y\n");
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_TRUE(again->mapped->columns[0].remembered);
  // Day 1, filled by the first import, is gone because the second file has only day 2.
  EXPECT_EQ(days(again->replacing.entries[0]), "2:7.00/0.00");
  // Saved again, backed up and cleaned, the mapping stays.
  Record copy = store.Data;
  auto cleaned = cleanData(copy);
  ASSERT_TRUE(cleaned);
  EXPECT_TRUE(cleaned->contains(kImportMappingsKey));
}

TEST_F(MappedImportTest, RefusalsNameTheRowColumnAndValueAndChangeNothing) {
  const std::string head = "Date,Employee,Hours,Pay Type\n";
  struct Case {
    std::string bytes;
    ColumnChoices choices;
    std::string_view want;
  };
  // Row numbers count the header as row 1. The 24-hour limit applies to a day's straight time and
  // overtime together: 16 + 9 = 25, and the row that passes the limit is named. A blank Pay Type
  // is accepted, as the rows before the refused ones show.
  const Case cases[] = {
      {head + "10/17/2026,Alex Sample,8,\n10/17/2026,Ana Lopes,8,\n",
       {},
       "row 3: no employee or worker named \"Ana Lopes\"; add the employee first"},
      {head + "10/32/2026,Alex Sample,8,\n", {}, "row 2: Date \"10/32/2026\" is not a date"},
      {head + "10/17/2026,Alex Sample,eight,\n", {}, "row 2: Hours \"eight\" is not a duration"},
      {head + "10/17/2026,Alex Sample,8,Vacation\n",
       {},
       "row 2: Pay Type \"Vacation\" is neither straight time nor overtime"},
      {head + "10/17/2026,Alex Sample,16,\n10/17/2026,Alex Sample,9,OT\n",
       {},
       "row 3: Hours \"9\": more than 24 hours on day 1 for Alex Sample"},
      {head + "10/17/2026,Alex Sample,8,\n", {{"Hours", "wages"}}, "unknown target \"wages\" for column \"Hours\""},
      {head + "10/17/2026,Alex Sample,8,\n", {{"Hourz", "hours"}}, "no column \"Hourz\" in the file"},
      {"Employee,Gross\nAna Lopes,100\n",
       {},
       "row 2: no worker row of the week for \"Ana Lopes\"; a register adds no workers"},
  };
  for (const Case& c : cases) {
    auto plan = planImport(store, 0, "t.csv", c.bytes, c.choices);
    // A plan that succeeds by mistake compares as "no error", so the case fails with a readable
    // message and its missing error is not read.
    EXPECT_EQ(plan ? "no error" : plan.error().message, c.want);
  }
  EXPECT_EQ(recordsFile(), saved);
}

}  // namespace
}  // namespace ww

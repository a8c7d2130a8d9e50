/*
 * Checks that a payroll week written as a worksheet can be read back by the import without
 * changing its entries, in CSV and in XLSX. The round trip goes through weekWorksheet,
 * worksheetBytes and the matching reader, then compares the result with entries normalized
 * straight from the week. The other tests pin the column layout, one worker's computed figures,
 * the refusal messages and the file names. They share weeks(), whose first element is the sample
 * and whose second is the awkward week.
 */
#include "app/worksheet_export.h"

#include <gtest/gtest.h>

#include "core/assets.h"
#include "core/json.h"
#include "payroll/entry.h"
#include "payroll/tabular.h"
#include "test_util.h"
#include "xlsx/xlsx.h"

namespace ww {
namespace {

// The sample week, and a week whose texts a worksheet easily spoils:
// accents, commas, quotes, line breaks, formula-like text, amounts typed
// with "$" and ",", a worker ID with a leading zero.
std::vector<Record> weeks() {
  auto sample = parseJSONObject(embeddedAsset("sample.json"));
  Record week = listOf(*sample, "weeks")[0].as_object();
  // The raw string needs its own delimiter, j, because the formula text contains a closing
  // parenthesis followed by a quote, which would end a plain raw string early.
  Record tricky = test::rec(R"j({"id": "week-x", "project_id": "project-demo", "ending": "2026-10-30",
    "payroll_no": "2", "entries": [
      {"first_name": "=HYPERLINK(\"http://x\")", "last_name": "Núñez, Jr.", "worker_id": "0042",
       "classification": "Carpenter \"Finish\"", "status": "J", "st_rate": "$1,250.00", "ot_rate": "60",
       "other_description": "dues\nand \"tools\", -5", "fringe_plan_name": "+Plan @ Local 1",
       "day1_st": "8", "day2_st": "7.5", "fica": "12.34"},
      {"first_name": "Zoë", "last_name": "-O'Brien", "classification": "@Labourer", "status": "RA",
       "apprentice_level": "'=1", "st_rate": "20", "day7_ot": "3"}]})j");
  return {week, tricky};
}

List expectedEntries(const Record& week) {
  List out;
  // Normalizing first gives both sides of the comparison the same form, since amounts such as
  // "$1,250.00" are typed freely. Each entry in weeks() must be one that normalize accepts, as its
  // result is dereferenced unchecked.
  for (const Value& e : listOf(week, "entries")) out.emplace_back(*normalize(e.as_object()));
  return out;
}

class WorksheetRoundTrip : public ::testing::TestWithParam<WorksheetFormat> {};

// Exported, then read by the import: the entries are the week's entries.
TEST_P(WorksheetRoundTrip, ImportGivesTheSameEntries) {
  for (const Record& week : weeks()) {
    auto sheet = weekWorksheet(Value(week));
    ASSERT_TRUE(sheet) << sheet.error().message;
    auto bytes = worksheetBytes(*sheet, GetParam());
    ASSERT_TRUE(bytes) << bytes.error().message;
    auto back = GetParam() == WorksheetFormat::CSV ? readCSV(*bytes) : readXLSX(*bytes);
    ASSERT_TRUE(back) << back.error().message;
    // The whole list is compared as one text, so a lost, added or reordered entry fails too.
    EXPECT_EQ(encodeJSON(Value(*back)), encodeJSON(Value(expectedEntries(week)))) << get(week, "id");
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, WorksheetRoundTrip, ::testing::Values(WorksheetFormat::CSV, WorksheetFormat::XLSX));

TEST(WorksheetExportTest, HeaderIsTheEntryKeysThenFigures) {
  auto sheet = weekWorksheet(Value(weeks()[0]));
  ASSERT_TRUE(sheet);
  const SheetRow& header = sheet->rows[0];
  // The nine figures take columns 39 to 47, after the entry keys in 0 to 38. A new entry key
  // shifts the fixed indexes used below.
  ASSERT_EQ(header.size(), 48u);
  for (std::size_t i = 0; i < allfields.size(); ++i) EXPECT_EQ(header[i].text, allfields[i]);
  EXPECT_EQ(header[39].text, "ST hours");
  EXPECT_EQ(header[47].text, "Net pay");
  // The first sample worker (the worked example of the figures).
  const SheetRow& alex = sheet->rows[1];
  std::vector<std::string> figures;
  for (std::size_t i = 39; i < 48; ++i) figures.push_back(alex[i].text);
  // The figures tie together: 40.00 + 2.00 gives 42.00 hours, and 1502.00 - 339.90 gives 1162.10
  // net.
  EXPECT_EQ(figures, (std::vector<std::string>{"40.00", "2.00", "42.00", "168.00", "126.00", "1502.00", "1502.00",
                                               "339.90", "1162.10"}));
  EXPECT_TRUE(alex[39].number);
  EXPECT_TRUE(alex[10].number) << "st_rate 32.00";
  // As a number, an ID such as 0042 would lose its leading zeros.
  EXPECT_FALSE(alex[4].number) << "worker_id stays text";
}

TEST(WorksheetExportTest, RefusalsAndFileNames) {
  EXPECT_EQ(weekWorksheet(Value(Record())).error().message, "Select and save a payroll week first.");
  Record bad = weeks()[1];
  // This week has an id, so it gets past the first refusal and reaches the date check.
  bad["ending"] = "30/10/2026";
  EXPECT_EQ(weekWorksheet(Value(bad)).error().message, "enter week ending as YYYY-MM-DD");

  test::TempDir dir;
  EXPECT_EQ(exportWeekWorksheet(Value(weeks()[0]), dir.path() / "w.xls").error().message,
            "Choose an XLSX or CSV file.");
  // The extension is matched without regard to case.
  ASSERT_TRUE(exportWeekWorksheet(Value(weeks()[0]), dir.path() / "W.CSV"));
  EXPECT_TRUE(readFile(dir.path() / "W.CSV")->starts_with("\xEF\xBB\xBFworker_entry_no,"));

  EXPECT_EQ(pathText(withWorksheetExtension(pathFromText("a/week"))), "a/week.xlsx");
  // An extension that is not a worksheet's is kept and .xlsx added after it, not put in its place.
  EXPECT_EQ(pathText(withWorksheetExtension(pathFromText("week.txt"))), "week.txt.xlsx");
  EXPECT_EQ(pathText(withWorksheetExtension(pathFromText("week.CSV"))), "week.CSV");
}

}  // namespace
}  // namespace ww

/*
 * Checks the import of a CSV or XLSX worksheet into a payroll week, which runs in two steps.
 * planImport reads the bytes, matches rows against the week and changes nothing; applyImport then
 * merges by the replace-or-keep choice and saves, putting the old entries back if that fails. The
 * tests share a fixture with a sample store whose first week has three workers, and compare both
 * the entries in memory and the records file. Refusals are expected at the step that can first
 * detect them, with their exact wording.
 */
#include "app/import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/records_fixture.h"
#include "core/assets.h"
#include "payroll/week.h"
#include "support/utf16.h"
#include "support/zip_writer.h"

namespace ww {
namespace {

namespace fs = std::filesystem;

using ImportTest = test::SampleRecordsTest;

// Row 1001 matches a worker already in the week despite the lower case and the spaces around the
// classification. The row of bare commas is skipped, so the file counts as three rows, not four.
constexpr std::string_view kThreeRows =
    "worker_id,first_name,last_name,classification,st_rate,day1_st\n"
    "1001,Alex,Sample, electrician ,45.00,8\n"
    ",,,,,\n"
    "2001,Dana,New,Laborer,30,8\n"
    "2002,Eli,New,Laborer,30,4\n";

// The parameter is the answer to the preview: true replaces matching rows, false keeps them.
class ImportChoiceTest : public ImportTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ImportChoiceTest, PreviewCountsAndChoice) {
  const bool replace = GetParam();
  {
    // The path is not opened, as the bytes come separately; it supplies the extension, accepted in
    // upper case, and the name shown in the preview without its folders.
    auto plan = planImport(store, 0, "/tmp/in/Crew.CSV", kThreeRows);
    ASSERT_TRUE(plan) << plan.error().message;
    EXPECT_EQ(plan->rowsInFile, 3u);
    EXPECT_EQ(plan->newRows(), 2);
    EXPECT_EQ(plan->existingMatches(), 1);
    EXPECT_EQ(recordsFile(), saved) << "planning changes nothing";
    EXPECT_EQ(importPreviewText(*plan),
              "Import preview\r\n\r\nFile: Crew.CSV\r\nRows in file: 3\r\nNew workers/classifications: 2\r\n"
              "Existing matches: 1\r\n\r\nYES: Replace matching rows, and add new rows.\r\n"
              "NO: Keep existing rows, add only new rows.\r\nCANCEL: Do nothing.");

    auto done = applyImport(store, *plan, replace);
    ASSERT_TRUE(done) << done.error().message;
    // New rows are added under either answer, so the total is 3 + 2 = 5 both times, and only the
    // replaced count depends on the choice.
    EXPECT_EQ(done->added, 2);
    EXPECT_EQ(done->replaced, replace ? 1 : 0);
    EXPECT_EQ(done->totalRows, 5u);
    EXPECT_EQ(importCompleteText(*done), replace ? "Import complete.\r\nAdded: 2\r\nReplaced: 1\r\nTotal worker rows: 5"
                                                 : "Import complete.\r\nAdded: 2\r\nReplaced: 0\r\nTotal worker rows: 5");
    EXPECT_EQ(get(entries()[0], "st_rate"), replace ? "45.00" : "32.00");
    // A replaced row takes the file's own spelling, trimmed but still in lower case, so the
    // matching does not rewrite the classification.
    EXPECT_EQ(get(entries()[0], "classification"), replace ? "electrician" : "Electrician");
    EXPECT_EQ(get(entries()[3], "first_name"), "Dana");
    EXPECT_EQ(get(entries()[4], "first_name"), "Eli");

    // Opening a second store on the folder reads the records from disk, which shows that
    // applyImport saved them and did not only change memory.
    auto reopened = newStore(dir.path());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(listOf(listOf(reopened->Data, "weeks")[0], "entries"), entries()) << "saved to records.json";
  }
}

INSTANTIATE_TEST_SUITE_P(ReplaceOrKeep, ImportChoiceTest, ::testing::Bool());

TEST_F(ImportTest, RowsWithoutWorkerIDsMatchTheWeeksWorkersByName) {
  // The names differ from the stored ones in case, outer spaces and a doubled inner space, and
  // still have to match.
  constexpr std::string_view kCrewByName =
      "first_name,last_name,classification,day1_st\n"
      "alex,SAMPLE,electrician,7\n"
      "Blair,Example,Electrician  Apprentice,6\n"
      " Casey , Demo ,Laborer,5\n";
  auto plan = planImport(store, 0, "crew.csv", kCrewByName);
  ASSERT_TRUE(plan) << plan.error().message;
  EXPECT_EQ(importPreviewText(*plan),
            "Import preview\r\n\r\nFile: crew.csv\r\nRows in file: 3\r\nNew workers/classifications: 0\r\n"
            "Existing matches: 3\r\nMatched by name (no worker ID): 3\r\n\r\nYES: Replace matching rows, and add "
            "new rows.\r\nNO: Keep existing rows, add only new rows.\r\nCANCEL: Do nothing.");
  auto done = applyImport(store, *plan, true);
  ASSERT_TRUE(done) << done.error().message;
  EXPECT_EQ(done->totalRows, 3u);
  // The file has no worker_id column, so the IDs must survive the replacement from the stored rows
  // while the hours come from the file.
  const std::string_view ids[] = {"1001", "1002", "1003"}, hours[] = {"7", "6", "5"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(get(entries()[i], "worker_id"), ids[i]);
    EXPECT_EQ(get(entries()[i], "day1_st"), hours[i]);
  }
}

TEST_F(ImportTest, RefusalsLeaveTheRecordsUntouched) {
  std::string header = "first_name,last_name,classification,st_rate\n";
  // These two sizes reach different limits. 301 rows are too many for one import, while 298 pass
  // that check but make 3 + 298 = 301 rows in the week.
  std::string rows301 = header, rows298 = header;
  for (int i = 0; i < 301; ++i) rows301 += "A,B" + std::to_string(i) + ",C,1\n";
  for (int i = 0; i < 298; ++i) rows298 += "A,B" + std::to_string(i) + ",C,1\n";
  struct Case {
    std::ptrdiff_t week;
    std::string name, bytes;
    std::string_view want;
  };
  // The sample has one saved week, so -1 (nothing selected) and 1 (past the end) are both refused.
  // The duplicate case differs only in C against c, and its row 2 counts data rows without the
  // header. The stray quote is reported at column 4, after A, the comma and B. The disguised XLSX
  // shows that the extension picks the reader, not the content.
  const Case cases[] = {
      {-1, "a.csv", header + "A,B,C,1\n", "Select and save a payroll week first."},
      {1, "a.csv", header + "A,B,C,1\n", "Select and save a payroll week first."},
      {0, "payroll.xls", header + "A,B,C,1\n", "Choose an XLSX or CSV file."},
      {0, "payroll", header + "A,B,C,1\n", "Choose an XLSX or CSV file."},
      {0, "a.csv", "First_Name,last_name,classification\nA,B,C\n", "missing required column first_name"},
      {0, "a.csv", header + "A,B,C,-4\n", "negative value for st_rate"},
      {0, "a.csv", rows301, "max 300 payroll rows per import"},
      {0, "a.csv", header + "A,B,C,1\nA,B,c,2\n", "import has duplicate worker/classification on row 2"},
      {0, "a.csv", rows298, "maximum 300 payroll rows"},
      {0, "a.csv", header + "A,B\"x,C\n", "parse error on line 2, column 4: bare \" in non-quoted-field"},
      {0, "csv-in-disguise.XLSX", header + "A,B,C,1\n", "zip: not a valid zip file"},
  };
  for (const auto& c : cases) {
    auto plan = planImport(store, c.week, c.name, c.bytes);
    EXPECT_EQ(plan ? "no error" : plan.error().message, c.want) << c.name;
  }
  // No refused plan may have touched the file or the week, checked once after all the cases.
  EXPECT_EQ(recordsFile(), saved);
  EXPECT_EQ(entries().size(), 3u);
}

TEST_F(ImportTest, FailedSavePutsThePreviousEntriesBack) {
  const List before = entries();
  // Reads and merges, but the week then fails validation (25 hours on day 1).
  auto plan = planImport(store, 0, "late.csv", "first_name,last_name,classification,day1_st\nA,B,C,25\n");
  ASSERT_TRUE(plan) << plan.error().message;
  // The merged week is validated here and not in planImport. The new row follows the three stored
  // ones, which is why the message speaks of row 4.
  auto done = applyImport(store, *plan, true);
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().message, "row 4: day 1 exceeds 24 hours (ST plus OT)");
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(recordsFile(), saved);

  // The save itself fails (records.json cannot be replaced).
  auto ok = planImport(store, 0, "fine.csv", "first_name,last_name,classification\nA,B,C\n");
  ASSERT_TRUE(ok);
  // A directory with something in it cannot be replaced by a file, so the save has to fail after
  // the merge has succeeded. The file is gone by then, so only the entries in memory can be
  // compared.
  fs::remove(dir.path() / "records.json");
  fs::create_directories(dir.path() / "records.json" / "blocker");
  auto failed = applyImport(store, *ok, false);
  ASSERT_FALSE(failed);
  EXPECT_EQ(entries(), before);
}

TEST_F(ImportTest, OversizedFilesAreReadOnlyToTheLimit) {
  // Sparse files far over the limit: only the limit and one byte are read,
  // and each reader refuses that by its size.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"huge.csv", "CSV file exceeds safe size"},
      {"huge.xlsx", "Excel file exceeds 7 MB"},
      {"huge.xls", "Choose an XLSX or CSV file."},
  };
  for (const auto& [name, want] : cases) {
    const fs::path file = dir.path() / name;
    // resize_file needs an existing file, so one byte is written first. The temporary stream
    // closes at the end of the statement, before the size is changed.
    std::ofstream(file, std::ios::binary).put('a');
    fs::resize_file(file, 200'000'000);
    auto bytes = readWorksheetFile(file);
    ASSERT_TRUE(bytes) << bytes.error().message;
    // The one byte beyond the limit lets the reader tell a file that is too large from one that
    // fits exactly. Without it a cut-off file would pass as whole.
    EXPECT_EQ(bytes->size(), kMaxWorksheetBytes + 1);
    // Reading does not look at the extension, so huge.xls is loaded like the others and refused
    // only here, by its type.
    auto plan = planImport(store, 0, pathText(file), *bytes);
    EXPECT_EQ(plan ? "no error" : plan.error().message, want);
    fs::remove(file);
  }
  const fs::path small = dir.path() / "crew.csv";
  std::ofstream(small, std::ios::binary) << kThreeRows;
  auto bytes = readWorksheetFile(small);
  ASSERT_TRUE(bytes) << bytes.error().message;
  EXPECT_EQ(*bytes, kThreeRows);
  EXPECT_FALSE(readWorksheetFile(dir.path() / "missing.csv"));
  EXPECT_EQ(recordsFile(), saved);
}

// A CSV saved by Excel as "CSV (Comma delimited)" is Windows-1252, one
// saved by Notepad as "Unicode" UTF-16: their names come in as written,
// and the preview says when the file was read as Windows-1252.
TEST_F(ImportTest, CSVEncodings) {
  struct Case {
    std::string_view name;
    std::string bytes;
    std::string_view note;  // the preview's line after the file's name
  };
  // The literals are split before "ez" because a hex escape takes in every hex digit that follows,
  // and e is one. In excel.csv the byte E9 is followed by a comma, which is not valid UTF-8, so
  // the fallback to Windows-1252 applies.
  const Case cases[] = {
      {"utf8.csv", "first_name,last_name,classification\nJos\xC3\xA9,N\xC3\xBA\xC3\xB1" "ez,Laborer\n", ""},
      {"bom.csv", "\xEF\xBB\xBF" "first_name,last_name,classification\nJos\xC3\xA9,N\xC3\xBA\xC3\xB1" "ez,Laborer\n", ""},
      {"excel.csv", "first_name,last_name,classification\r\nJos\xE9,N\xFA\xF1" "ez,Laborer\r\n",
       "The file is not UTF-8; it was read as Windows-1252.\r\n"},
      // Notepad's "Unicode": UTF-16 by its byte-order mark.
      {"notepad.csv", test::utf16("first_name,last_name,classification\r\nJos\xC3\xA9,N\xC3\xBA\xC3\xB1" "ez,Laborer\r\n"), ""},
      {"notepad-be.csv", test::utf16("first_name,last_name,classification\nJos\xC3\xA9,N\xC3\xBA\xC3\xB1" "ez,Laborer\n", true), ""},
  };
  for (const auto& c : cases) {
    auto plan = planImport(store, 0, c.name, c.bytes);
    ASSERT_TRUE(plan) << c.name << ": " << plan.error().message;
    // New rows go to the end of the merged list, so the last entry is the imported one.
    const Value& row = plan->keeping.entries.back();
    EXPECT_EQ(get(row, "first_name"), "Jos\xC3\xA9") << c.name;
    EXPECT_EQ(get(row, "last_name"), "N\xC3\xBA\xC3\xB1" "ez") << c.name;
    EXPECT_EQ(importPreviewText(*plan),
              "Import preview\r\n\r\nFile: " + std::string(c.name) + "\r\n" + std::string(c.note) +
                  "Rows in file: 1\r\nNew workers/classifications: 1\r\nExisting matches: 0\r\n\r\n"
                  "YES: Replace matching rows, and add new rows.\r\nNO: Keep existing rows, add only new rows."
                  "\r\nCANCEL: Do nothing.")
        << c.name;
  }
}

// The workbook goes through the same plan and apply steps as a CSV: Alex is matched by ID 1001 and
// replaced, and Fay is added as the fourth row.
TEST_F(ImportTest, WorkbookImport) {
  std::string wb = testing::makeWorkbook(testing::sheetXML({
      {"first_name", "last_name", "worker_id", "classification", "st_rate"},
      {"Alex", "Sample", "1001", "Electrician", "50"},
      {"Fay", "Wu", "3001", "Electrician", "40.25"},
  }));
  auto plan = planImport(store, 0, "C:crew.xlsx", wb);
  ASSERT_TRUE(plan) << plan.error().message;
  EXPECT_EQ(plan->rowsInFile, 2u);
  EXPECT_EQ(plan->newRows(), 1);
  EXPECT_EQ(plan->existingMatches(), 1);
  auto done = applyImport(store, *plan, true);
  ASSERT_TRUE(done) << done.error().message;
  EXPECT_EQ(get(entries()[0], "st_rate"), "50");
  EXPECT_EQ(get(entries()[3], "st_rate"), "40.25");
}

}  // namespace
}  // namespace ww

// The wage rates actions: import with its preview, rows by hand, the
// project save keeping the table, and the rates filled into worker rows.
#include <gtest/gtest.h>

#include "app/copy_week.h"
#include "app/import.h"
#include "app/projects.h"
#include "app/rates.h"
#include "app/records_fixture.h"
#include "app/weeks.h"
#include "core/json.h"
#include "payroll/wage_rates.h"
#include "support/utf16.h"
#include "support/wd_fixture.h"

namespace ww {
namespace {

// Follows a project's wage rates table from import through edits by hand to the workers' rows that
// take their required rates from it. An import has two steps: planRatesImport reads the file and
// works out the differences, and applyRatesImport writes the table into the project.
// addEmployeeRow, applyImport and copyWeek then look up a worker's classification there, so the
// table has to be in place before they run. The tests look at the store in memory and, where
// nothing may be written, at the text of the records file.
std::string wdFile(std::string_view name) { return ww::test::wdFixture(name); }

class RatesTest : public test::RecordsTest {
 protected:
  // The two workers share a classification in different letter case, so a match has to ignore
  // case. The second also has an apprentice level with a percentage, which lowers the basic rate
  // filled in for that worker.
  void SetUp() override {
    withRecords(R"({"projects":[{"id":"p1","name":"Tower"}],
      "employees":[{"id":"e1","first_name":"Ana","last_name":"Ruiz","worker_id":"7","status":"J",
                    "classification":"electrician","st_rate":"40"},
                   {"id":"e2","first_name":"Ed","last_name":"Moe","worker_id":"8","status":"RA",
                    "apprentice_level":"Step 2 - 60%","classification":"Electrician","st_rate":"25"}],
      "weeks":[{"id":"w1","project_id":"p1","ending":"2025-01-04","payroll_no":"1","entries":[]}]})");
  }
  // Looked up at each call, so it shows the project as it is after the latest action.
  const Value& project() { return listOf(store.Data, "projects")[0]; }
  const List& entries(std::size_t week = 0) { return listOf(listOf(store.Data, "weeks")[week], "entries"); }
  // The asserts leave this helper and not the test that called it, so after a failed import the
  // checks that follow will fail too.
  void importWd(std::string_view name) {
    auto plan = planRatesImport(store, 0, name, wdFile(name));
    ASSERT_TRUE(plan) << plan.error().message;
    ASSERT_TRUE(applyRatesImport(store, *plan).ok);
  }
};

TEST_F(RatesTest, ImportPreviewsAndOnlyYesChangesTheTable) {
  // The older modification goes in first so that the next plan has a table to be compared with.
  importWd("AZ20240039-mod6.txt");
  const std::string saved = recordsFile();
  auto plan = planRatesImport(store, 0, "dir/AZ20240039-mod7.txt", wdFile("AZ20240039-mod7.txt"));
  ASSERT_TRUE(plan) << plan.error().message;
  EXPECT_EQ(plan->fileName, "AZ20240039-mod7.txt");
  // Of the 19 rows the preview names just the one that differs, with old and new value for each
  // field that moved. The folder in the given name is dropped from the File line.
  EXPECT_EQ(ratesPreviewQuestion(*plan),
            "Wage rates import preview\r\n\r\nFile: AZ20240039-mod7.txt (wage determination)\r\n"
            "Wage determination: AZ20240039, modification 7 (09/06/2024)\r\nRows: 19\r\n\r\nChanges (1):\r\n"
            "changed: IRONWORKER (IRON0075-012): basic 32.00 -> 33.00; date 10/01/2023 -> 08/01/2024\r\n"
            "\r\nYES: Replace the project's wage rates.\r\nNO: Do nothing.");
  // Planning changes nothing; applying does.
  EXPECT_EQ(recordsFile(), saved);
  EXPECT_EQ(get(*rateTable(project()), "modification"), "6");
  Outcome o = applyRatesImport(store, *plan);
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.message, "Wage rates imported: 19 rows.");
  EXPECT_NE(recordsFile().find("\"modification\": \"7\""), std::string::npos);

  // Refused files change nothing; the readers' own messages come through.
  const std::string before = recordsFile();
  // One refusal for each kind of file: a worksheet without a fringe column, an xlsx that is not a
  // zip, and a text with a wage determination's heading but no rate rows.
  const std::pair<std::string, std::string> refused[] = {
      {"x.csv", "classification,basic\nA,1\n"},
      {"x.xlsx", "not a zip"},
      {"x.txt", "General Decision Number: XX20250001 01/01/2025\nnothing else\n"},
  };
  for (const auto& [name, bytes] : refused) {
    auto p = planRatesImport(store, 0, name, bytes);
    EXPECT_FALSE(p) << name;
  }
  EXPECT_EQ(planRatesImport(store, 0, "x.txt", "General Decision Number: XX\n").error().message,
            "no wage determination rate rows found");
  // There is one project, so index 3 has none. The empty file would be a fault too, but the
  // message is about the project, which shows that the project is checked first.
  EXPECT_EQ(planRatesImport(store, 3, "x.csv", "").error().message, std::string(kSelectProjectFirst));
  EXPECT_EQ(recordsFile(), before);
}

// A WD text or a rates worksheet saved as Notepad's "Unicode" (UTF-16 with
// its byte-order mark) reads as the same file saved as UTF-8.
TEST_F(RatesTest, UTF16FilesReadAsTheirUTF8) {
  // The dash lies outside ASCII, so the text comes out right only if the UTF-16 is really decoded;
  // dropping the zero bytes would not be enough.
  const std::string csv = "classification,basic,fringe\nCARPENTER \xE2\x80\x94 Finish,34.94,14.93\n";
  const std::pair<std::string_view, std::string> cases[] = {
      {"AZ20240039-mod7.txt", wdFile("AZ20240039-mod7.txt")},
      {"rates.txt", csv},
      {"rates.csv", csv},
  };
  for (const auto& [name, text] : cases) {
    // Both plans are made against the same store, which planning leaves alone, so equal files must
    // give equal previews and tables.
    auto want = planRatesImport(store, 0, name, text);
    ASSERT_TRUE(want) << name << ": " << want.error().message;
    for (bool bigEndian : {false, true}) {
      auto got = planRatesImport(store, 0, name, test::utf16(text, bigEndian));
      ASSERT_TRUE(got) << name << " " << bigEndian << ": " << got.error().message;
      EXPECT_EQ(ratesPreviewText(*got), ratesPreviewText(*want)) << name << " " << bigEndian;
      EXPECT_EQ(got->table, want->table) << name << " " << bigEndian;
    }
  }
}

TEST_F(RatesTest, RowsByHandAndTheProjectSaveKeepsThem) {
  importWd("AZ20240039-mod7.txt");
  auto row = rateRowByClassification(store, 0, "operator:   loader");
  ASSERT_TRUE(row);
  // Rows count from 0, and the match ignores letter case and the number of spaces.
  EXPECT_EQ(*row, 15);
  // An index of 0 or more changes that row. The amounts are stored with two decimals and without
  // the dollar sign: "18" becomes 18.00 and "$5.50" becomes 5.50.
  Outcome set = setRateRow(store, 0, *row, "OPERATOR:  Loader", "18", "$5.50");
  ASSERT_TRUE(set.ok);
  const Value& loader = rateRows(project())[15];
  EXPECT_EQ(get(loader, "basic"), "18.00");
  EXPECT_EQ(get(loader, "fringe"), "5.50");
  EXPECT_EQ(get(loader, "rate_id"), "SUAZ2019-002");  // the source stays

  // An index of -1 asks for a new row. The classification and the amounts are checked before
  // anything is added, which the count of 20 below confirms: 19 imported rows and Welder.
  EXPECT_EQ(setRateRow(store, 0, -1, " ", "1", "1").message, "Enter the classification.");
  EXPECT_EQ(setRateRow(store, 0, -1, "X", "1", "-1").message, "fringe: amount out of range \"-1\"");
  ASSERT_TRUE(setRateRow(store, 0, -1, "Welder", "30", "10").ok);
  EXPECT_EQ(rateRows(project()).size(), 20u);
  EXPECT_EQ(rateSource(rateRows(project())[19].get_object()), "entered by hand");
  ASSERT_TRUE(removeRateRow(store, 0, 19).ok);
  EXPECT_EQ(rateRows(project()).size(), 19u);

  // The project form's save rewrites its fields and id, and keeps the table.
  const std::string table = encodeJSON(*rateTable(project()));
  // The form knows nothing of the rates table, so a save that built the project from the form
  // alone would lose it.
  FormValues form = {{"name", "Tower 2"}, {"number", "C-9"}};
  ASSERT_TRUE(saveProject(store, 0, form).ok);
  EXPECT_EQ(get(project(), "name"), "Tower 2");
  ASSERT_NE(rateTable(project()), nullptr);
  EXPECT_EQ(encodeJSON(*rateTable(project())), table);
}

TEST_F(RatesTest, AddWorkerImportAndCopyWeekFillRequiredRates) {
  // Without a table nothing is filled.
  ASSERT_TRUE(addEmployeeRow(store, 0, 0).ok);
  EXPECT_EQ(get(entries()[0], "required_basic_rate"), "0");
  // Takes the unfilled row out so that the workers added next are rows 0 and 1 again.
  ASSERT_TRUE(removeWorker(store, 0, 0).ok);

  importWd("AZ20240039-mod7.txt");
  ASSERT_TRUE(addEmployeeRow(store, 0, 0).ok);
  ASSERT_TRUE(addEmployeeRow(store, 0, 1).ok);
  EXPECT_EQ(get(entries()[0], "required_basic_rate"), "36.56");
  EXPECT_EQ(get(entries()[0], "required_fringe_rate"), "15.16");
  // 36.56 times 0.60 is 21.936, rounded to 21.94. The percentage applies to the basic rate alone;
  // the fringe stays whole.
  EXPECT_EQ(get(entries()[1], "required_basic_rate"), "21.94");  // 60% of 36.56
  EXPECT_EQ(get(entries()[1], "required_fringe_rate"), "15.16");

  // Worker import: rows with typed rates keep them.
  auto plan = planImport(store, 0, "crew.csv",
                         "first_name,last_name,worker_id,status,classification,required_basic_rate\n"
                         "Bo,Lee,9,J,PLUMBER,\nCy,Ode,10,J,carpenter,40.00\n");
  ASSERT_TRUE(plan) << plan.error().message;
  ASSERT_TRUE(applyImport(store, *plan, false));
  // Each rate is filled on its own. The plumber's empty basic rate comes from the table, while the
  // carpenter keeps the typed 40.00 and still gets the fringe of 14.93.
  EXPECT_EQ(get(entries()[2], "required_basic_rate"), "48.40");
  EXPECT_EQ(get(entries()[2], "required_fringe_rate"), "19.50");
  EXPECT_EQ(get(entries()[3], "required_basic_rate"), "40.00");
  EXPECT_EQ(get(entries()[3], "required_fringe_rate"), "14.93");

  // Copy Next Week refreshes rows emptied by hand, from the table as it is now.
  Record& week = store.Data["weeks"].as_array()[0].as_object();
  // A rate of "0" counts as empty, so this row is open to be filled again by the copy.
  week["entries"].as_array()[0].as_object()["required_basic_rate"] = "0";
  // The table moves from 36.56 to 37.00 after the rows were filled, which lets the copy show which
  // rates are looked up again and which are carried over.
  ASSERT_TRUE(setRateRow(store, 0, *rateRowByClassification(store, 0, "ELECTRICIAN"), "ELECTRICIAN", "37.00",
                         "15.16")
                  .ok);
  Outcome copied = copyWeek(store, 0);
  ASSERT_TRUE(copied.ok);
  EXPECT_EQ(get(entries(1)[0], "required_basic_rate"), "37.00");
  EXPECT_EQ(get(entries(1)[1], "required_basic_rate"), "21.94");  // typed (filled) rates stay
  EXPECT_EQ(get(entries(1)[3], "required_basic_rate"), "40.00");

  // The note works from the table as it is now: 60% of 37.00 is 22.20, although the row itself
  // still holds the earlier 21.94.
  EXPECT_EQ(requiredRatesNote(store, listOf(store.Data, "weeks")[0], entries()[1]),
            "Wage rates row ELECTRICIAN (ELEC0640-002 07/01/2024): basic $22.20, fringe $15.16");
}

}  // namespace
}  // namespace ww

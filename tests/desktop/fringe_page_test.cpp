// The Fringe Plans page driven by its controls: opened from the Employees
// page for the employee chosen there, contributions typed (one refused,
// one exempt) and imported, the creditable rate shown, the worksheet
// saved, and back to Employees.
#include <filesystem>
#include <fstream>

#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

namespace fs = std::filesystem;

// Mia Cruz worked 40 hours in a week of 2026 in the program.
constexpr const char* kRecords = R"({
  "projects": [{"id": "p1", "name": "Annex"}],
  "employees": [{"id": "e1", "first_name": "Mia", "last_name": "Cruz", "worker_id": "7"}],
  "weeks": [{"id": "w1", "project_id": "p1", "ending": "2026-03-07", "payroll_no": "1", "entries": [
    {"first_name": "Mia", "last_name": "Cruz", "worker_id": "7", "classification": "Laborer", "st_rate": "25",
     "day1_st": "8", "day2_st": "8", "day3_st": "8", "day4_st": "8", "day5_st": "8"}]}]})";

// Starts each test on the Employees page with one saved employee, worker ID 7, who has 40 hours in
// 2026 and no fringe contributions. The records go in before the window opens, so the first page
// is already drawn from them.
class FringePageTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    withRecords(kRecords);
    open();
    ui.clickId(ID_EMPLOYEES);
  }
  // Each contribution takes two rows, a heading with the creditable rate and an indented line with
  // the sum behind it, so row counts here are twice the number of contributions.
  std::vector<std::string> rows() { return ui.at(ctlOf("fringeyears")).rows; }
  std::string text(std::string_view key) { return ui.at(ctlOf(key)).text; }
  // Fills the four boxes without saving. An empty string clears its box, and the exempt choice is
  // left as it was.
  void typeContribution(const char* plan, const char* year, const char* amount, const char* other) {
    ui.type(ctlOf("fringe_plan"), plan);
    ui.type(ctlOf("fringe_year"), year);
    ui.type(ctlOf("fringe_amount"), amount);
    ui.type(ctlOf("fringe_other"), other);
  }
};

TEST_F(FringePageTest, ContributionsTypedAndImportedWithTheirCreditableRate) {
  ui.clickId(ID_FRINGE);
  ASSERT_EQ(a().currentPage, "fringe");
  EXPECT_TRUE(activeId(ID_EMPLOYEES));
  EXPECT_EQ(text("fringeemployee"), "Cruz, Mia (7)  |  No fringe contributions entered.");

  // $6,000 over the 40 hours here and 1,960 elsewhere: $3.00 an hour.
  typeContribution("Health Fund", "2026", "6000", "1960");
  ui.clickId(ID_SAVEFRINGE);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Fringe contribution saved."});
  // The 40.00 is not typed: it comes from the five 8-hour days of Mia's 2026 week in the records.
  EXPECT_EQ(rows(), (std::vector<std::string>{"Health Fund  |  2026  |  creditable 3.00",
                                              "      contribution 6000.00  |  hours 40.00 + other 1960.00 = 2000.00"}));
  // A save empties the form, whereas the refusal below keeps what was typed.
  EXPECT_EQ(text("fringe_plan"), "");

  // Refused: the typing stays.
  typeContribution("Pension", "26", "1000", "");
  ui.clickId(ID_SAVEFRINGE);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Enter the year as YYYY."});
  EXPECT_EQ(text("fringe_plan"), "Pension");
  ui.type(ctlOf("fringe_year"), "2026");
  // Choice 1 marks the plan exempt, as the row checked below shows.
  setSel(ctlOf("fringe_exempt"), 1, true);
  dispatch(ID_TOOL_SAVE);  // the header's Save saves the contribution
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Fringe contribution saved."});
  // Two contributions at two rows each; the refused attempt added none.
  ASSERT_EQ(rows().size(), 4u);
  EXPECT_EQ(rows()[2], "Pension  |  2026  |  creditable exempt: credited as contributed");

  const fs::path csv = dir / "plans.csv";
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the import reads it. The 7 in the employee column is Mia's worker ID.
  std::ofstream(csv) << "employee,plan,year,amount,other_hours\n7,Vision,2026,400,60\n";
  // The answer has to be waiting before the click, because the file dialog takes it while the
  // click is being handled.
  ui.dialogAnswers = {pathText(csv)};
  ui.clickId(ID_IMPORTFRINGE);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"1 contribution imported."});
  ASSERT_EQ(rows().size(), 6u);
  // 400 over the 40 hours here and 60 elsewhere: 400 / 100 = 4.00.
  EXPECT_EQ(rows()[4], "Vision  |  2026  |  creditable 4.00");
  EXPECT_EQ(rows()[5], "      contribution 400.00  |  hours 40.00 + other 60.00 = 100.00");
  EXPECT_EQ(text("fringeemployee"), "Cruz, Mia (7)  |  3 plan years");

  // The name is given without an extension; the saved file and the message both have .pdf added.
  ui.dialogAnswers = {pathText(dir / "mia")};
  ui.clickId(ID_FRINGESHEET);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Fringe worksheet saved:\r\n" + pathText(dir / "mia.pdf")});
  EXPECT_TRUE(readFile(dir / "mia.pdf")->starts_with("%PDF-"));

  ui.clickId(ID_EMPLOYEES);
  EXPECT_EQ(a().currentPage, "employees");
}

TEST_F(FringePageTest, RefusedWithoutASavedEmployeeOrContributions) {
  // New Employee leaves no saved employee chosen, which is what the Fringe button refuses.
  ui.clickId(ID_NEWEMPLOYEE);
  ui.clickId(ID_FRINGE);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Select and save an employee first."});
  EXPECT_EQ(a().currentPage, "employees");
  ui.clickId(ID_EMPLOYEES);
  ui.pickRow(ctlOf("employees"), 0);
  ui.clickId(ID_FRINGE);
  ASSERT_EQ(a().currentPage, "fringe");
  // Forgets earlier dialogs, so the check below shows that the refusal comes before any file name
  // is asked for.
  ui.dialogs.clear();
  ui.clickId(ID_FRINGESHEET);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"No fringe contributions entered."});
  EXPECT_TRUE(ui.dialogs.empty());
  // A file that does not read changes nothing.
  const fs::path bad = dir / "bad.csv";
  // The header counts as row 1, so the bad year 20x6 is reported in row 2.
  std::ofstream(bad) << "employee,plan,year,amount\n7,Vision,20x6,400\n";
  ui.dialogAnswers = {pathText(bad)};
  ui.clickId(ID_IMPORTFRINGE);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Row 2: Enter the year as YYYY."});
  EXPECT_TRUE(rows().empty());
}

}  // namespace
}  // namespace ww::desktop::test

// The Back Wages page driven by its controls: opened from the Reports page
// for its project and week endings, the lines, the weeks left out and the
// total shown, the correction payroll saved, and back to Reports.
#include <filesystem>

#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

namespace fs = std::filesystem;

// Week 1: Lee, a laborer paid $22.00 cash with no plan against $25.00 +
// $8.00 for 40 + 5 overtime hours, owed 40 x 11.00 + 5 x 12.50 = 502.50;
// Ng paid in full. Week 2 gets a day of 25 hours (as another program
// might have written it) and is left out.
constexpr const char* kRecords = R"({
  "projects": [{"id": "p1", "name": "Annex", "number": "C-9"}, {"id": "p2", "name": "Depot"}],
  "employees": [],
  "weeks": [
    {"id": "w1", "project_id": "p1", "ending": "2026-01-03", "payroll_no": "1", "entries": [
      {"first_name": "Ann", "last_name": "Lee", "worker_id": "11", "classification": "Laborer",
       "st_rate": "22", "ot_rate": "33", "required_basic_rate": "25", "required_fringe_rate": "8",
       "day1_st": "8", "day2_st": "8", "day3_st": "8", "day4_st": "8", "day5_st": "8", "day5_ot": "5"},
      {"first_name": "Eve", "last_name": "Ng", "worker_id": "22", "classification": "Laborer",
       "st_rate": "25", "fringe_credit_rate": "8", "required_basic_rate": "25", "required_fringe_rate": "8",
       "day1_st": "8"}]},
    {"id": "w2", "project_id": "p1", "ending": "2026-01-10", "payroll_no": "2", "entries": [
      {"first_name": "Ann", "last_name": "Lee", "classification": "Laborer", "day1_st": "8"}]}]})";

class BackWagesPageTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    withRecords(kRecords);
    store.Data["weeks"].as_array()[1].as_object()["entries"].as_array()[0].as_object()["day1_st"] = "25";
    open();
    ui.clickId(ID_REPORTS);
  }
  std::vector<std::string> rows() { return ui.at(ctlOf("backwagelines")).rows; }
  std::string text(std::string_view key) { return ui.at(ctlOf(key)).text; }
};

TEST_F(BackWagesPageTest, OpenedFromReportsForItsProjectAndRange) {
  ui.clickId(ID_BACKWAGES);
  ASSERT_EQ(a().currentPage, "backwages");
  EXPECT_TRUE(activeId(ID_REPORTS));
  EXPECT_EQ(text("backwagesheading"),
            "Annex  |  2026-01-03 to 2026-01-10  |  Total back wages: 502.50  |  1 worker over $10.00");
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "2026-01-03  |  payroll 1  |  row 1  |  Lee, Ann (11)  |  Laborer  |  owed 502.50",
                        "      ST 40.00 h x 11.00  |  OT 5.00 h x 12.50  |  paid 22.00 / 33.00 + fringe 0.00  |  "
                        "required 25.00 + 8.00",
                        "2026-01-10  |  payroll 2  |  left out: row 1: day 1 exceeds 24 hours (ST plus OT)"}));

  // Back on Reports the range stays; a week of another range has nothing owed.
  ui.clickId(ID_REPORTS);
  ASSERT_EQ(a().currentPage, "reports");
  ui.type(ctlOf("labourfrom"), "2026-01-10");
  ui.clickId(ID_BACKWAGES);
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "2026-01-10  |  payroll 2  |  left out: row 1: day 1 exceeds 24 hours (ST plus OT)",
                        "No back wages are owed for these weeks."}));
  ui.clickId(ID_REPORTS);
  EXPECT_EQ(text("labourfrom"), "2026-01-10");
}

TEST_F(BackWagesPageTest, RefusedBeforeThePageAsTheLaborSummaryIs) {
  const std::pair<const char*, const char*> refusals[] = {
      {"10/01/2026", "Enter dates as YYYY-MM-DD."},
      {"2026-02-01", "No payroll weeks of this project end in this range."},
  };
  for (const auto& [from, message] : refusals) {
    ui.type(ctlOf("labourfrom"), from);
    ui.clickId(ID_BACKWAGES);
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{message});
    EXPECT_EQ(a().currentPage, "reports");
  }
  ui.type(ctlOf("labourfrom"), "");
  setSel(ctlOf("labourproject"), 1, true);  // Depot, without weeks
  ui.clickId(ID_BACKWAGES);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"No payroll weeks of this project end in this range."});
}

TEST_F(BackWagesPageTest, CorrectionPayrollSavedAsPdfWorkbookOrCsv) {
  ui.clickId(ID_BACKWAGES);
  const std::pair<const char*, const char*> files[] = {
      {"correction", "correction.pdf"}, {"c.xlsx", "c.xlsx"}, {"c.csv", "c.csv"}};
  for (const auto& [typed, written] : files) {
    SCOPED_TRACE(typed);
    ui.dialogs.clear();
    ui.dialogAnswers = {pathText(dir / typed)};
    ui.clickId(ID_SAVECORRECTION);
    const fs::path file = dir / written;
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Correction payroll saved:\r\n" + pathText(file)});
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_TRUE(ui.dialogs[0].save);
    EXPECT_EQ(ui.dialogs[0].defaultExtension, "pdf");
    EXPECT_EQ(ui.dialogs[0].title, "Save Correction Payroll");
    EXPECT_TRUE(ui.dialogs[0].fileName.starts_with("Correction payroll ")) << ui.dialogs[0].fileName;
    ASSERT_TRUE(readFile(file));
  }
  EXPECT_TRUE(readFile(dir / "correction.pdf")->starts_with("%PDF-"));
  EXPECT_NE(readFile(dir / "c.csv")->find("502.50"), std::string::npos);
  EXPECT_EQ(a().currentPage, "backwages");

  // Cancelled: nothing written, nothing said.
  ui.dialogAnswers = {std::nullopt};
  ui.clickId(ID_SAVECORRECTION);
  EXPECT_TRUE(takeBoxes().empty());

  // The project gone under the page: the page says so, the save refuses.
  store.Data["projects"].as_array().erase(store.Data["projects"].as_array().begin());
  render();
  EXPECT_EQ(text("backwagesheading"), "Project not found.");
  EXPECT_TRUE(rows().empty());
  ui.dialogs.clear();
  ui.clickId(ID_SAVECORRECTION);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Project not found."});
  EXPECT_TRUE(ui.dialogs.empty());
}

}  // namespace
}  // namespace ww::desktop::test

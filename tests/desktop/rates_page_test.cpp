// The Wage Rates page driven by its controls: opened from the Projects
// page, the import's Yes/No preview, rows by hand, and the worker page's
// note on where its required rates came from.
#include "app/projects.h"
#include "app/rates.h"
#include "app/weeks.h"
#include "core/json.h"
#include "desktop/fixture.h"
#include "payroll/wage_rates.h"

namespace ww::desktop::test {
namespace {

class RatesPageTest : public ShellTest {
 protected:
  // The project starts without wage rates and the week without workers. The worker's
  // classification is "Electrician" with a rate of 40, while the tests enter the row as
  // "ELECTRICIAN" at 36.56, so a match has to ignore case and the two rates can be told apart.
  void SetUp() override {
    ShellTest::SetUp();
    auto data = parseJSONObject(R"({"projects":[{"id":"p1","name":"Tower"}],
      "employees":[{"id":"e1","first_name":"Ana","last_name":"Ruiz","worker_id":"7","status":"J",
                    "classification":"Electrician","st_rate":"40"}],
      "weeks":[{"id":"w1","project_id":"p1","ending":"2025-01-04","payroll_no":"1","entries":[]}]})");
    // A parse error must stop the set-up here, before the result is dereferenced.
    ASSERT_TRUE(data);
    store.Data = std::move(*data);
    ASSERT_TRUE(store.save());
  }
  // The path starts at the source directory fixed at build time, so the fixtures are found from
  // any working directory.
  std::string wd(std::string_view name) {
    return std::string(WW_SOURCE_DIR) + "/tests/fixtures/wd/" + std::string(name);
  }
  // The control is looked up afresh on each call, since a rebuilt page has new handles.
  std::vector<std::string> rows(std::string_view k) { return ui.at(ctlOf(k)).rows; }
  const Value& project() { return listOf(store.Data, "projects")[0]; }
};

TEST_F(RatesPageTest, ImportFromTheProjectsPageWithAPreview) {
  open();
  ui.clickId(ID_PROJECTS);
  ui.clickId(ID_RATES);
  ASSERT_EQ(a().currentPage, "rates");
  // The page is reached through Projects, and that sidebar button stays the active one.
  EXPECT_TRUE(activeId(ID_PROJECTS));
  EXPECT_EQ(ui.at(ctlOf("rateproject")).text, "Tower  |  No wage rates yet");
  EXPECT_TRUE(rows("rates").empty());

  // No: nothing changes. Cancelling the file dialog: nothing asked.
  ui.dialogAnswers = {wd("AZ20240039-mod6.txt")};
  ui.boxAnswers = {IDNO};
  ui.clickId(ID_IMPORTRATES);
  auto boxes = takeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with("Wage rates import preview")) << boxes[0];
  // A null table means the project has none at all, which shows that the preview alone stored
  // nothing.
  EXPECT_EQ(rateTable(project()), nullptr);
  ui.dialogAnswers = {std::nullopt};
  ui.clickId(ID_IMPORTRATES);
  EXPECT_TRUE(takeBoxes().empty());

  ui.dialogAnswers = {wd("AZ20240039-mod6.txt")};
  ui.boxAnswers = {IDYES};
  ui.clickId(ID_IMPORTRATES);
  // The preview comes first and the result last, so the last box is the one to read.
  EXPECT_EQ(takeBoxes().back(), "Wage rates imported: 19 rows.");
  ui.dialogAnswers = {wd("AZ20240039-mod7.txt")};
  ui.boxAnswers = {IDYES};
  ui.clickId(ID_IMPORTRATES);
  boxes = takeBoxes();
  // This import meets the rows of modification 6, so its preview reports differences, such as a
  // basic rate going from 32.00 to 33.00, before the result box.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("changed: IRONWORKER (IRON0075-012): basic 32.00 -> 33.00"), std::string::npos);
  EXPECT_EQ(ui.at(ctlOf("rateproject")).text, "Tower  |  WD AZ20240039, modification 7 (09/06/2024), 19 rows");
  ASSERT_EQ(rows("rates").size(), 19u);
  EXPECT_EQ(rows("rates")[13], "LABORER:  Pipelayer  |  $16.77 + $1.05 **  |  SUAZ2019-002");
}

TEST_F(RatesPageTest, RowsByHandAndTheWorkerPageNote) {
  open();
  ui.clickId(ID_PROJECTS);
  ui.clickId(ID_RATES);
  ui.type(ctlOf("rate_classification"), "ELECTRICIAN");
  ui.type(ctlOf("rate_basic"), "36.56");
  ui.type(ctlOf("rate_fringe"), "15.16");
  dispatch(ID_TOOL_SAVE);  // the header's Save saves the row
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Wage rate saved."});
  // The saved row stays selected, so New has to be clicked below before a second row is typed.
  EXPECT_EQ(a().rateSelection, 0);
  EXPECT_EQ(rows("rates"), std::vector<std::string>{"ELECTRICIAN  |  $36.56 + $15.16  |  by hand"});

  ui.clickId(ID_NEWRATE);
  EXPECT_EQ(ui.at(ctlOf("rate_classification")).text, "");
  ui.type(ctlOf("rate_classification"), "Welder");
  ui.type(ctlOf("rate_basic"), "abc");
  ui.clickId(ID_SAVERATE);
  auto refused = takeBoxes();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].find("basic: invalid amount \"abc\""), std::string::npos);
  EXPECT_EQ(ui.at(ctlOf("rate_basic")).text, "abc");  // the typing stays to correct
  // The refused row is still a new one, so correcting the amount and saving again adds it as the
  // second row.
  ui.type(ctlOf("rate_basic"), "30");
  ui.clickId(ID_SAVERATE);
  ASSERT_EQ(rows("rates").size(), 2u);
  ui.pickRow(ctlOf("rates"), 1);
  EXPECT_EQ(ui.at(ctlOf("rate_classification")).text, "Welder");
  ui.clickId(ID_REMOVERATE);
  EXPECT_EQ(rows("rates").size(), 1u);
  // This empties the boxes of the save and the removal, so the exact comparison at the end sees
  // just its own message.
  takeBoxes();

  // Add Worker fills the rates; the Benefits tab says where from.
  ASSERT_TRUE(addEmployeeRow(store, 0, 0).ok);
  // The state is set directly instead of by clicks, so render() has to follow to build the worker
  // page from it.
  a().weekSelection = 0;
  a().entrySelection = 0;
  a().detailTab = "fringe";
  a().currentPage = "worker";
  render();
  // The required rate comes from the project's wage rates row, not from the worker's own rate of
  // 40.
  EXPECT_EQ(ui.at(ctlOf("required_basic_rate")).text, "36.56");
  EXPECT_EQ(ui.at(ctlOf("ratesnote")).text,
            "Wage rates row ELECTRICIAN (entered by hand): basic $36.56, fringe $15.16");

  // Without a saved project selected the page is not opened.
  a().projectNew = true;
  // The command is sent without its button, so it is the action itself that has to refuse.
  dispatch(ID_RATES);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Select and save a project first."});
}

TEST_F(RatesPageTest, ChoosingARowOfTheListShowsIt) {
  // Index 0 is the project and -1 adds a row. CARPENTER is added second and found at index 1
  // below, so the list keeps the order of entry; sorted by name it would be at 0.
  ASSERT_TRUE(setRateRow(store, 0, -1, "ELECTRICIAN", "36.56", "15.16").ok);
  ASSERT_TRUE(setRateRow(store, 0, -1, "CARPENTER", "30.00", "10.00").ok);
  open();
  ui.clickId(ID_PROJECTS);
  ui.clickId(ID_RATES);
  // Opening the page selects no row, even when the project has some, so the fields start empty.
  EXPECT_EQ(ui.at(ctlOf("rate_classification")).text, "");
  ui.pickRow(ctlOf("rates"), 1);
  EXPECT_EQ(a().rateSelection, 1);
  EXPECT_EQ(ui.at(ctlOf("rate_classification")).text, "CARPENTER");
  EXPECT_EQ(ui.at(ctlOf("rate_basic")).text, "30.00");
}

}  // namespace
}  // namespace ww::desktop::test

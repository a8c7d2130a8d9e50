// Validate's findings window: a second window over the main one, every
// finding in its list, a row's finding opening that worker.
#include "desktop/fixture.h"
#include "desktop/screens.h"

namespace ww::desktop::test {
namespace {

class FindingsTest : public SampleShellTest {
 protected:
  Record& sampleWeek() { return store.Data["weeks"].as_array()[0].as_object(); }
  Handle findingsList() { return ui.byId(ID_FINDINGSLIST); }
  // A double-click on a row of the findings list, as the list sends it.
  void doubleClick(int row) {
    const Handle list = findingsList();
    ui.controls.at(list).current = row;
    ui.send(ui.at(list).parent, msg::kCommand, (2u << 16) | ID_FINDINGSLIST, static_cast<std::intptr_t>(list));
  }
  // The list row where the finding that starts with `text` begins.
  int rowOf(std::string_view text) {
    const std::vector<std::string>& rows = ui.at(findingsList()).rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].starts_with(text)) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(FindingsTest, AWindowOfItsOwnModalToTheMainOne) {
  onPage("reports");
  ui.clickId(ID_TOOL_VALIDATE);
  ASSERT_EQ(ui.modalRuns.size(), 1u);
  const Handle window = ui.modalRuns[0];
  EXPECT_EQ(ui.at(window).owner, ui.mainWindow);
  EXPECT_EQ(ui.at(window).parent, 0u);
  EXPECT_TRUE(ui.at(window).visible);
  EXPECT_EQ(ui.at(window).text,
            "Validation \u2014 Example Library Renovation (Sample), week ending 2026-10-23");
  EXPECT_EQ(ui.at(findingsList()).parent, window);
  EXPECT_TRUE(ui.at(findingsList()).style & WS_VSCROLL);
  EXPECT_EQ(ui.byText("Open Report") != 0 && ui.at(ui.byText("Open Report")).parent == window, true);
  // Its buttons are painted as the main window's are; its background white
  // within an edge of its own.
  EXPECT_FALSE(ui.paintControl(ui.byId(ID_FINDINGSCLOSE)).empty());
  ui.draws.clear();
  EXPECT_EQ(ui.send(window, msg::kEraseBkgnd, 0xDC2, 0), std::optional<std::intptr_t>(1));
  ASSERT_EQ(ui.draws.size(), 1u);
  EXPECT_EQ(ui.draws[0].op, "round");
  EXPECT_EQ(ui.draws[0].colour, palette::white);
  EXPECT_EQ(ui.draws[0].border, palette::textSecondary);
  // Escape (the dialog's Cancel) closes it, and only it: the main window
  // goes on.
  ui.send(window, msg::kCommand, 2, 0);
  EXPECT_FALSE(ui.at(window).alive);
  EXPECT_FALSE(ui.quitPosted);
  EXPECT_TRUE(ui.at(ui.mainWindow).alive);
  EXPECT_EQ(a().currentPage, "reports");
  // Its close box too, and a second Validate opens a new one.
  ui.clickId(ID_TOOL_VALIDATE);
  ASSERT_EQ(ui.modalRuns.size(), 2u);
  ui.send(ui.modalRuns[1], msg::kClose, 0, 0);
  EXPECT_FALSE(ui.at(ui.modalRuns[1]).alive);
  EXPECT_FALSE(ui.quitPosted);
}

TEST_F(FindingsTest, LongFindingsWrapAndEveryRowOfOneOpensItsWorker) {
  // Row 2 without a worker ID: an error naming the row, listed first.
  sampleWeek()["entries"].as_array()[1].as_object()["worker_id"] = "";
  onPage("reports");
  ui.clickId(ID_TOOL_VALIDATE);
  const Findings shown = shownFindings();
  ASSERT_GE(shown.findings.size(), 2u);
  EXPECT_TRUE(shown.findings[0].starts_with("Error: Row 2 (")) << shown.findings[0];
  for (const std::string& row : ui.at(findingsList()).rows) EXPECT_LE(row.size(), 8u + 104u) << row;
  // A reminder names no row: a double-click leaves the window open.
  doubleClick(rowOf("Reminder: "));
  EXPECT_TRUE(shownFindings().open);
  EXPECT_EQ(a().currentPage, "reports");
  // The second row of a wrapped finding of row 2 opens it as its first does.
  const int fit = rowOf("Warning: Row 2 (Blair Example): Enter actual total gross pay");
  ASSERT_GE(fit, 0);
  ASSERT_TRUE(ui.at(findingsList()).rows.at(static_cast<std::size_t>(fit) + 1).starts_with("        "));
  doubleClick(fit + 1);
  EXPECT_FALSE(shownFindings().open);
  EXPECT_EQ(a().currentPage, "worker");
  EXPECT_EQ(a().weekSelection, 0);
  EXPECT_EQ(a().entrySelection, 1);
  EXPECT_FALSE(a().weekNew);
}

TEST_F(FindingsTest, FromTheWeeklyPageARowOpensThatWeeksWorker) {
  // A second week, the one the weekly page shows.
  Value second = Value(sampleWeek());
  second.as_object()["id"] = "week-two";
  second.as_object()["ending"] = "2026-10-30";
  second.as_object()["payroll_no"] = "2";
  second.as_object()["entries"].as_array()[0].as_object()["worker_id"] = "";
  store.Data["weeks"].as_array().push_back(second);
  a().weekSelection = 1;
  onPage("weeks");
  ui.clickId(ID_VALIDATE);
  EXPECT_TRUE(shownFindings().title.ends_with("week ending 2026-10-30"));
  // Enter on the chosen row opens it as a double-click does.
  ui.controls.at(findingsList()).current = rowOf("Error: Row 1 (");
  ui.send(ui.at(findingsList()).parent, msg::kCommand, 1, 0);
  EXPECT_EQ(a().currentPage, "worker");
  EXPECT_EQ(a().weekSelection, 1);
  EXPECT_EQ(a().entrySelection, 0);
}

}  // namespace
}  // namespace ww::desktop::test

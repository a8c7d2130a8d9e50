// The Timesheet page: typed with the keys, saved at once, refusals that put
// the caret in the faulty cell, and the question on leaving unsaved hours.
#include <algorithm>

#include "app/worker.h"
#include "core/json.h"
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

constexpr unsigned kTab = 9, kEnter = 13, kPageDown = 34, kLeft = 37;

class TimesheetPageTest : public SampleShellTest {
 protected:
  Handle cell() { return ctlOf("timesheet_cell"); }
  std::string cellText() { return ui.at(cell()).text; }
  std::string stored(std::size_t row, std::string_view key) {
    return get(listOf(listOf(store.Data, "weeks")[0], "entries")[row], key);
  }
  std::vector<std::string> gridTexts() {
    std::vector<std::string> texts;
    for (const DrawCall& d : ui.paintControl(ctlOf("timesheet")))
      if (d.op == "text") texts.push_back(d.text);
    return texts;
  }
  bool gridShows(std::string_view text) {
    const auto texts = gridTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  void openTimesheet() {
    onPage("weeks");
    ui.clickId(ID_TIMESHEET);
    ASSERT_EQ(a().currentPage, "timesheet");
  }
};

TEST_F(TimesheetPageTest, TypedWithTheKeysTotalsFollowAndSaveHoursSavesEveryRow) {
  openTimesheet();
  EXPECT_TRUE(gridShows("Sa 10/17"));
  EXPECT_TRUE(gridShows("Fr 10/23"));
  EXPECT_TRUE(gridShows("3. Casey Demo"));
  EXPECT_TRUE(gridShows("100"));  // the week's hours
  // The first cell is active: focused, its text selected to be replaced.
  EXPECT_EQ(ui.focus, cell());
  EXPECT_EQ(cellText(), "8");
  EXPECT_EQ(ui.textSelection(cell()).end, 1);

  ui.type(cell(), "9");
  ui.key(cell(), kTab);
  EXPECT_EQ(cellText(), "0");
  ui.type(cell(), "1");
  ui.key(cell(), kEnter);
  ui.type(cell(), "2");
  EXPECT_TRUE(gridShows("104"));
  EXPECT_TRUE(gridShows("21"));  // Saturday's straight time
  EXPECT_TRUE(gridShows("3"));   // and overtime
  EXPECT_EQ(stored(0, "day1_st"), "8");  // nothing saved yet

  ui.clickId(ID_SAVEHOURS);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Hours saved."});
  EXPECT_EQ(stored(0, "day1_st"), "9");
  EXPECT_EQ(stored(0, "day1_ot"), "1");
  EXPECT_EQ(stored(1, "day1_ot"), "2");
  EXPECT_EQ(ui.focus, cell());
  EXPECT_EQ(cellText(), "2");

  // Left moves the caret inside the text, and the cell at its edge.
  ui.selections[cell()] = {1, 1, 1};
  EXPECT_FALSE(ui.key(cell(), kLeft));
  ui.selections[cell()] = {0, 0, 1};
  EXPECT_TRUE(ui.key(cell(), kLeft));
  EXPECT_EQ(cellText(), "8");  // row 2's Saturday straight time
  ui.key(cell(), kTab, true);
  EXPECT_EQ(cellText(), "0");  // row 1's Friday overtime

  // A click on a cell makes it the active one; elsewhere nothing moves.
  const Handle grid = ctlOf("timesheet");
  ui.pointer = std::pair{258 + 2 * 41 + 5, 46 + 2 * 26 + 5};  // row 3, Sunday's straight time
  ui.click(grid);
  EXPECT_EQ(cellText(), "4");
  EXPECT_EQ(ui.focus, cell());
  ui.pointer = std::pair{20, 46 + 5};  // a worker's name
  ui.click(grid);
  EXPECT_EQ(cellText(), "4");
  EXPECT_EQ(a().currentPage, "timesheet");
}

TEST_F(TimesheetPageTest, RefusalNamesTheRowKeepsWhatWasTypedAndPutsTheCaretInTheFaultyCell) {
  ASSERT_TRUE(ww::saveWorkerDetails(store, 0, 2, {{"first_name", "Ana"}, {"last_name", "Núñez"}}, true).ok);
  openTimesheet();
  const std::string file = *readFile(dir / "records.json");
  const std::string memory = encodeJSON(Value(store.Data));
  ui.key(cell(), kEnter);
  ui.key(cell(), kEnter);
  ui.key(cell(), kTab);
  ui.key(cell(), kTab);
  ui.type(cell(), "5");
  ui.key(cell(), kTab);
  ui.type(cell(), "20");
  ui.key(cell(), kTab);
  const int faultyX = ui.at(cell()).x - 41;

  ui.clickId(ID_SAVEHOURS);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Row 3 (Ana Núñez): Su 10/18 exceeds 24 hours (ST plus OT)"});
  EXPECT_EQ(*readFile(dir / "records.json"), file);
  EXPECT_EQ(encodeJSON(Value(store.Data)), memory);
  EXPECT_EQ(cellText(), "20");
  EXPECT_EQ(ui.at(cell()).x, faultyX);
  EXPECT_EQ(ui.focus, cell());
  EXPECT_TRUE(gridShows("5"));

  ui.type(cell(), "2");
  ui.clickId(ID_SAVEHOURS);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Hours saved."});
  EXPECT_EQ(stored(2, "day2_st"), "5");
  EXPECT_EQ(stored(2, "day2_ot"), "2");
}

TEST_F(TimesheetPageTest, LeavingWithUnsavedHoursAsksSaveDontSaveOrCancel) {
  openTimesheet();
  ui.clickId(ID_WEEKS);  // nothing typed: no question
  EXPECT_EQ(a().currentPage, "weeks");
  EXPECT_TRUE(takeBoxes().empty());

  openTimesheet();
  ui.type(cell(), "7");
  ui.boxAnswers = {2};  // Cancel
  ui.clickId(ID_HOME);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "Unsaved Hours");
  EXPECT_EQ(ui.boxes[0].flags, MB_YESNOCANCEL_Q);
  EXPECT_TRUE(ui.boxes[0].text.starts_with("The Timesheet has hours that are not saved."));
  takeBoxes();
  EXPECT_EQ(a().currentPage, "timesheet");
  EXPECT_EQ(cellText(), "7");

  ui.boxAnswers = {IDNO};
  ui.clickId(ID_BACKWEEK);
  EXPECT_EQ(a().currentPage, "weeks");
  EXPECT_EQ(stored(0, "day1_st"), "8");
  takeBoxes();

  // Closing the window: Yes saves first.
  openTimesheet();
  ui.type(cell(), "7");
  ui.boxAnswers = {IDYES, 1};
  ui.close();
  EXPECT_EQ(takeBoxes().back(), "Hours saved.");
  EXPECT_EQ(stored(0, "day1_st"), "7");
}

// Closing the window runs the Timesheet's question and maybe its save: an
// exception there (no memory left for the save) ends it as a refused
// action, and the window stays open on the page with nothing saved.
TEST_F(TimesheetPageTest, AnExceptionWhileClosingKeepsTheWindowOpen) {
  const std::string file = *readFile(dir / "records.json");
  openTimesheet();
  ui.type(cell(), "7");
  ui.boxAnswers = {IDYES};
  ui.duringBox = [] { throw std::bad_alloc(); };
  ui.close();
  ui.duringBox = nullptr;
  const std::vector<std::string> boxes = takeBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(boxes[0].starts_with("The Timesheet has hours that are not saved."));
  EXPECT_EQ(boxes[1], "Operation could not be completed:\r\n\r\nNot enough memory to complete this action.");
  EXPECT_TRUE(ui.at(a().hWindow).alive);
  EXPECT_EQ(a().currentPage, "timesheet");
  EXPECT_EQ(*readFile(dir / "records.json"), file);
}

TEST_F(TimesheetPageTest, ThreeHundredRowsAreOneGridAndOneEditBox) {
  Record& w = store.Data["weeks"].as_array()[0].as_object();
  List many;
  for (int i = 0; i < 300; ++i) {
    Value e = w["entries"].as_array()[0];
    e.as_object()["last_name"] = "Worker" + std::to_string(i + 1);
    many.push_back(std::move(e));
  }
  w["entries"] = std::move(many);
  ASSERT_TRUE(store.save());
  const std::size_t before = ui.liveChildren().size();
  openTimesheet();
  std::size_t edits = 0;
  for (Handle h : ui.liveChildren()) edits += ui.at(h).cls == "EDIT";
  EXPECT_EQ(edits, 1u);
  EXPECT_LT(ui.liveChildren().size(), before + 12);
  EXPECT_TRUE(gridShows("18. Alex Worker18"));
  EXPECT_FALSE(gridShows("19. Alex Worker19"));

  const int top = ui.at(cell()).y;
  ui.key(cell(), kPageDown);
  EXPECT_TRUE(gridShows("19. Alex Worker19"));
  EXPECT_EQ(ui.at(cell()).y, top + 17 * 26);  // the last row shown
  // The wheel scrolls the rows away from the active cell: the box hides,
  // and typing brings the cell back.
  ui.wheel(120 * 20);
  EXPECT_FALSE(ui.at(cell()).visible);
  EXPECT_FALSE(ui.key(cell(), '5'));
  EXPECT_TRUE(ui.at(cell()).visible);
}

}  // namespace
}  // namespace ww::desktop::test

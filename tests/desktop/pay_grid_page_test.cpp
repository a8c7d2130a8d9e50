// The Timesheet's Pay view: the same grid and edit box with the week's pay
// columns, typed with the same keys, one save of both views, refusals that
// put the caret in the faulty cell (of either view), the unsaved-changes
// question, and the amounts copied from the project's week before.
#include <algorithm>

#include "app/copy_week.h"
#include "core/json.h"
#include "desktop/fixture.h"

namespace ww::desktop::test {
namespace {

constexpr unsigned kTab = 9, kEnter = 13;

class PayGridPageTest : public SampleShellTest {
 protected:
  Handle cell() { return ctlOf("timesheet_cell"); }
  std::string cellText() { return ui.at(cell()).text; }
  std::string stored(std::size_t row, std::string_view key, std::size_t week = 0) {
    return get(listOf(listOf(store.Data, "weeks")[week], "entries")[row], key);
  }
  bool gridShows(std::string_view text) {
    for (const DrawCall& d : ui.paintControl(ctlOf("timesheet")))
      if (d.op == "text" && d.text == text) return true;
    return false;
  }
  void openPay() {
    onPage("weeks");
    ui.clickId(ID_TIMESHEET);
    ASSERT_EQ(a().currentPage, "timesheet");
    ui.clickId(ID_TIMESHEETPAY);
  }
};

TEST_F(PayGridPageTest, TypedWithTheKeysFiguresFollowAndOneSaveSavesBothViews) {
  onPage("weeks");
  ui.clickId(ID_TIMESHEET);
  ui.type(cell(), "9");  // Alex's Saturday: 9 hours, one more at 32.00 and 3.00 cash fringe
  ui.clickId(ID_TIMESHEETPAY);
  EXPECT_TRUE(gridShows("withheld"));
  EXPECT_TRUE(gridShows("Net"));
  EXPECT_TRUE(gridShows("Union dues"));
  EXPECT_TRUE(gridShows("1537.00"));  // Alex's project gross with the hour typed
  EXPECT_EQ(ui.focus, cell());
  EXPECT_EQ(cellText(), "0");  // Alex's all-work gross
  EXPECT_EQ(ui.at(cell()).w, 93);

  ui.key(cell(), kTab);
  EXPECT_EQ(cellText(), "210");
  ui.type(cell(), "200");
  ui.key(cell(), kEnter);
  ui.type(cell(), "150");  // Blair's tax
  EXPECT_TRUE(gridShows("1207.10"));  // Alex's net: 1537.00 less 329.90
  EXPECT_TRUE(gridShows("470.00"));   // the tax total
  EXPECT_EQ(stored(0, "tax_withheld"), "210");  // nothing saved yet

  ui.clickId(ID_SAVEHOURS);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Hours and pay saved."});
  EXPECT_EQ(stored(0, "day1_st"), "9");
  EXPECT_EQ(stored(0, "tax_withheld"), "200");
  EXPECT_EQ(stored(1, "tax_withheld"), "150");
  EXPECT_EQ(ui.focus, cell());
  EXPECT_EQ(cellText(), "150");  // still the Pay view, at the same cell

  // A click on the explanation column; the Hours view shows the hours again.
  const Handle grid = ctlOf("timesheet");
  ui.pointer = std::pair{258 + 4 * 92 + 10, 46 + 5};
  ui.click(grid);
  EXPECT_EQ(cellText(), "Union dues");
  ui.clickId(ID_TIMESHEETHOURS);
  EXPECT_EQ(cellText(), "9");
  EXPECT_EQ(ui.at(cell()).w, 42);
}

TEST_F(PayGridPageTest, RefusalNamesTheRowAndTheCaretGoesToTheCellOfEitherView) {
  onPage("weeks");
  ui.clickId(ID_TIMESHEET);
  const std::string file = *readFile(dir / "records.json");
  ui.key(cell(), kEnter);
  ui.type(cell(), "x");  // Blair's Saturday
  ui.clickId(ID_TIMESHEETPAY);
  ui.key(cell(), kTab);
  ui.type(cell(), "-3");  // Blair's tax: the row stays as the view changes

  ui.clickId(ID_SAVEHOURS);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Row 2 (Blair Example): negative value for tax_withheld"});
  EXPECT_EQ(*readFile(dir / "records.json"), file);
  EXPECT_EQ(cellText(), "-3");
  EXPECT_EQ(ui.focus, cell());
  ui.type(cell(), "3");

  // The hours at fault: the Hours view is shown with the caret there.
  ui.clickId(ID_SAVEHOURS);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Row 2 (Blair Example): Sa 10/17 ST: invalid amount \"x\""});
  EXPECT_EQ(cellText(), "x");
  EXPECT_EQ(ui.at(cell()).w, 42);
  EXPECT_EQ(*readFile(dir / "records.json"), file);
  ui.type(cell(), "8");
  ui.clickId(ID_SAVEHOURS);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Pay saved."});
  EXPECT_EQ(stored(1, "tax_withheld"), "3");
  EXPECT_EQ(stored(1, "day1_st"), "8");
}

TEST_F(PayGridPageTest, LeavingWithUnsavedPayAsksAndSwitchingViewsDoesNot) {
  openPay();
  ui.type(cell(), "1500");
  ui.clickId(ID_TIMESHEETHOURS);
  ui.clickId(ID_TIMESHEETPAY);
  EXPECT_TRUE(takeBoxes().empty());
  EXPECT_EQ(cellText(), "1500");

  ui.boxAnswers = {2};  // Cancel
  ui.clickId(ID_HOME);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, "Unsaved Pay");
  EXPECT_TRUE(ui.boxes[0].text.starts_with("The Timesheet has pay amounts that are not saved."));
  takeBoxes();
  EXPECT_EQ(a().currentPage, "timesheet");

  ui.boxAnswers = {IDYES};
  ui.clickId(ID_BACKWEEK);
  EXPECT_EQ(takeBoxes().back(), "Pay saved.");
  EXPECT_EQ(a().currentPage, "weeks");
  EXPECT_EQ(stored(0, "gross_all"), "1500");
}

TEST_F(PayGridPageTest, CopyLastWeeksAmountsFillsTheGridAndSaysWhatItDid) {
  ASSERT_TRUE(ww::copyWeek(store, 0).ok);
  a().weekSelection = 1;
  openPay();
  EXPECT_EQ(cellText(), "0");
  ui.key(cell(), kTab);
  EXPECT_EQ(cellText(), "0");  // Copy Next Week set the tax to 0

  ui.clickId(ID_COPYLASTPAY);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Copied the amounts of the week ending 2026-10-23 into 3 "
                                                  "rows. Nothing is saved until Save Pay."});
  EXPECT_EQ(cellText(), "210");
  EXPECT_TRUE(gridShows("114.9"));
  EXPECT_EQ(stored(0, "tax_withheld", 1), "0");
  ui.clickId(ID_SAVEHOURS);
  EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Pay saved."});
  EXPECT_EQ(stored(0, "tax_withheld", 1), "210");
  EXPECT_EQ(stored(0, "other_description", 1), "Union dues");
}

}  // namespace
}  // namespace ww::desktop::test

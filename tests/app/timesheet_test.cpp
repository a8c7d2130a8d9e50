// The Timesheet page's grid and its Save Hours action.
#include <gtest/gtest.h>

#include "app/timesheet.h"
#include "app/worker.h"
#include "core/assets.h"
#include "core/json.h"
#include "payroll/week.h"
#include "test_util.h"

namespace ww {
namespace {

// The tests compare two states: store, which the actions change in memory, and records.json, read
// back from the folder. Both matter, since a refused save must leave both alone.
class TimesheetTest : public ::testing::Test {
 protected:
  // The sample week ends 2026-10-23 and has three workers.
  void SetUp() override {
    auto s = newStore(dir.path());
    // The && keeps addSampleOnce from being reached when the store could not be made.
    ASSERT_TRUE(s && addSampleOnce(*s, embeddedAsset("sample.json")));
    store = std::move(*s);
  }
  std::string recordsFile() { return readFile(dir.path() / "records.json").value_or("(none)"); }
  const Value& week() { return listOf(store.Data, "weeks")[0]; }
  // Parses the file anew on each call, so it sees what was really saved. The returned reference
  // points into disk and holds until the next call replaces it.
  const Value& entryOnDisk(std::size_t row) {
    disk = parseJSONObject(recordsFile()).value_or(Record());
    return listOf(listOf(disk, "weeks")[0], "entries")[row];
  }

  test::TempDir dir;
  Store store;
  // A member, because entryOnDisk returns a reference into it, which a local variable would not
  // outlive.
  Record disk;
};

TEST(TimesheetDays, HeadingsAreTheWeeksRealDaysAndDayWordsFollowThem) {
  using Days = std::array<std::string, 7>;
  // The week is counted back from its ending date: 2026-10-23 is a Friday, so the first column is
  // Saturday 10/17.
  EXPECT_EQ(timesheetDays("2026-10-23"),
            (Days{"Sa 10/17", "Su 10/18", "Mo 10/19", "Tu 10/20", "We 10/21", "Th 10/22", "Fr 10/23"}));
  // Across a year's end, a week ending on a Saturday.
  EXPECT_EQ(timesheetDays("2027-01-02"),
            (Days{"Su 12/27", "Mo 12/28", "Tu 12/29", "We 12/30", "Th 12/31", "Fr 1/1", "Sa 1/2"}));
  // Text that is no date still gets seven headings, so the grid can be shown.
  EXPECT_EQ(timesheetDays("soon"), (Days{"Day 1", "Day 2", "Day 3", "Day 4", "Day 5", "Day 6", "Day 7"}));

  struct Case {
    const char* ending;
    const char* word;
    int day;
  };
  // The same word means another column when the week ends on another day: "sa" is day 1 of a week
  // ending on Friday and day 7 of one ending on Saturday. "day3" goes by position and needs no
  // date. 0 means no such day, and "sat" shows that longer forms are not accepted.
  const Case cases[] = {
      {"2026-10-23", "sa", 1}, {"2026-10-23", "Su", 2}, {"2026-10-23", "FR", 7},
      {"2027-01-02", "sa", 7}, {"2027-01-02", "su", 1}, {"2026-10-23", "day3", 3},
      {"soon", "day7", 7},     {"soon", "sa", 0},       {"2026-10-23", "day8", 0},
      {"2026-10-23", "sat", 0}, {"2026-10-23", "", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(timesheetDay(c.ending, c.word), c.day) << c.ending << " " << c.word;
}

TEST_F(TimesheetTest, GridShowsTheWeeksRowsAndTotalsFollowWhatIsTyped) {
  TimesheetGrid g(week());
  ASSERT_EQ(g.rows(), 3u);
  EXPECT_EQ(g.worker(0), "Alex Sample");
  EXPECT_EQ(g.classification(2), "Laborer");
  EXPECT_EQ(g.days()[0], "Sa 10/17");
  EXPECT_EQ(g.cell(0, 0), "8");
  // A row has 14 cells, straight time and overtime in turn for each day, so the column is twice
  // the zero-based day, plus 1 for overtime: Thursday is day 5 here, 2 * 5 + 1 = 11.
  EXPECT_EQ(g.cell(0, 11), "2");  // Thursday's overtime
  EXPECT_EQ(hoursText(g.rowST(0)), "40.00");
  EXPECT_EQ(hoursText(g.rowOT(0)), "2.00");
  // The first Saturday column adds up the three workers: 8 + 8 + 4 = 20.
  EXPECT_EQ(hoursText(g.columnTotal(0)), "20.00");
  EXPECT_EQ(hoursText(g.totalST() + g.totalOT()), "100.00");
  EXPECT_FALSE(g.changed());

  EXPECT_TRUE(g.set(2, 13, "1.5"));
  // set tells whether the text changed, so typing the same again gives false.
  EXPECT_FALSE(g.set(2, 13, "1.5"));
  EXPECT_TRUE(g.set(1, 0, "x"));  // no amount: counts 0 until the save refuses it
  EXPECT_EQ(hoursText(g.rowOT(2)), "1.50");
  EXPECT_EQ(hoursText(g.columnTotal(13)), "1.50");
  EXPECT_EQ(hoursText(g.columnTotal(0)), "12.00");
  // 100 plus the 1.5 typed, less the 8 hours that "x" replaced, is 93.5.
  EXPECT_EQ(hoursText(g.totalST() + g.totalOT()), "93.50");
  EXPECT_TRUE(g.changed());
  EXPECT_TRUE(g.set(1, 0, "8"));
  EXPECT_TRUE(g.set(2, 13, "0"));
  // changed compares the cells with the last saved ones. It does not remember that something was
  // typed, so putting both cells back makes the grid unchanged.
  EXPECT_FALSE(g.changed());
  EXPECT_TRUE(g.set(2, 13, "3"));
  // From here on the 3 is the saved value that changed compares with.
  g.markSaved();
  EXPECT_FALSE(g.changed());
}

TEST_F(TimesheetTest, KeysMoveAlongRowsDownColumnsAndStopAtEdges) {
  TimesheetGrid g(week());
  struct Move {
    const char* key;
    int row, col;
  };
  // From the first cell: each key and where the active cell then is.
  const Move moves[] = {
      {"shift+tab", 2, 13}, {"tab", 0, 0},  {"tab", 0, 1},    {"enter", 1, 1},  {"enter", 2, 1},
      {"enter", 0, 2},      {"up", 0, 2},   {"left", 0, 1},   {"down", 1, 1},   {"right", 1, 2},
  };
  // The moves run one after another on the same grid, so each expected cell is also the start of
  // the next move. Tab and Enter wrap: Shift+Tab goes from the first cell to the last (2, 13), and
  // Enter on the last row goes to the top of the next column, from (2, 1) to (0, 2). The arrows
  // stop at the edge, as "up" does on row 0.
  for (const Move& m : moves) {
    const std::string k = m.key;
    if (k == "tab") g.tab(false);
    if (k == "shift+tab") g.tab(true);
    if (k == "enter") g.enter();
    if (k == "up") g.step(-1, 0);
    if (k == "down") g.step(1, 0);
    if (k == "left") g.step(0, -1);
    if (k == "right") g.step(0, 1);
    EXPECT_EQ(g.row(), m.row) << k;
    EXPECT_EQ(g.col(), m.col) << k;
  }
  g.moveTo(1, 13);
  g.tab(false);
  EXPECT_EQ(g.row(), 2);
  EXPECT_EQ(g.col(), 0);
  g.tab(true);
  EXPECT_EQ(g.row(), 1);
  EXPECT_EQ(g.col(), 13);
  // From (1, 13) a step of 5 and 5 is cut to the last row and column, not wrapped.
  g.step(5, 5);
  EXPECT_EQ(g.row(), 2);
  EXPECT_EQ(g.col(), 13);

  // A week without entries has no active cell: row is -1, and the keys leave it there.
  const Value none{Record()};
  TimesheetGrid empty(none);
  EXPECT_EQ(empty.row(), -1);
  empty.tab(false);
  empty.enter();
  EXPECT_EQ(empty.row(), -1);
}

TEST_F(TimesheetTest, TabLeavesFromTheLastCellAndEscPutsTheEnteredTextBack) {
  TimesheetGrid g(week());
  struct Case {
    int row, col;
    bool back, leaves;
  };
  // Only Tab forward from the last cell leaves the grid.
  const Case cases[] = {{2, 13, false, true}, {2, 13, true, false}, {0, 0, true, false},
                        {2, 12, false, false}, {1, 13, false, false}};
  // Tab backward from the first cell stays in the grid, since it wraps to the last one.
  for (const Case& c : cases) {
    g.moveTo(c.row, c.col);
    EXPECT_EQ(g.tabLeaves(c.back), c.leaves) << c.row << "," << c.col << (c.back ? " back" : "");
  }
  // Esc: the text the cell had as it was entered, after any typing in it.
  g.moveTo(0, 0);
  const std::string entered = g.cell(0, 0);
  g.set(0, 0, "1");
  g.set(0, 0, "12");
  // revert goes back to the text from before both set calls, not to the one before the last. A
  // second call finds nothing to undo and gives false.
  EXPECT_TRUE(g.revert());
  EXPECT_EQ(g.cell(0, 0), entered);
  EXPECT_FALSE(g.changed());
  EXPECT_FALSE(g.revert());
  // A cell left and entered again keeps what was typed in it before.
  g.set(0, 0, "5");
  // Tab and Shift+Tab go to (0, 1) and back. Entering the cell again makes "5" the text to return
  // to, which is why the next revert does not bring back the sample's value.
  g.tab(false);
  g.tab(true);
  g.set(0, 0, "6");
  EXPECT_TRUE(g.revert());
  EXPECT_EQ(g.cell(0, 0), "5");
}

TEST_F(TimesheetTest, SaveHoursStoresEveryRowAndLeavesUntouchedRowsAsTheyWere) {
  TimesheetGrid g(week());
  // Kept as JSON text, so an added, dropped or reformatted field in the untouched row would show
  // as well.
  const std::string untouched = encodeJSON(listOf(week(), "entries")[1]);
  // The spaces are trimmed before storing, as the value read back below is "7.5".
  g.set(0, 0, " 7.5 ");
  g.set(0, 1, "1");
  g.set(2, 12, "6");
  g.set(2, 13, "2");
  Outcome o = saveTimesheet(store, 0, g.hours());
  ASSERT_TRUE(o.ok) << o.message;
  EXPECT_EQ(o.message, "Hours saved.");
  EXPECT_EQ(get(entryOnDisk(0), "day1_st"), "7.5");
  EXPECT_EQ(get(entryOnDisk(0), "day1_ot"), "1");
  EXPECT_EQ(get(entryOnDisk(2), "day7_st"), "6");
  EXPECT_EQ(get(entryOnDisk(2), "day7_ot"), "2");
  EXPECT_EQ(encodeJSON(listOf(week(), "entries")[1]), untouched);
  // The stored figures of the row as the worker page's save leaves them.
  EXPECT_EQ(TimesheetGrid(week()).cell(0, 0), "7.5");

  // Nothing typed: nothing written.
  const std::string before = recordsFile();
  EXPECT_TRUE(saveTimesheet(store, 0, TimesheetGrid(week()).hours()).ok);
  // The file is the same to the byte after a save with no changes.
  EXPECT_EQ(recordsFile(), before);
}

TEST_F(TimesheetTest, RefusalNamesTheRowChangesNothingAndFindsTheCell) {
  // Renames the third worker, so the messages below also have to carry a name with letters outside
  // ASCII.
  ASSERT_TRUE(saveWorkerDetails(store, 0, 2, {{"first_name", "Ana"}, {"last_name", "Núñez"}}, true).ok);
  const std::string file = recordsFile();
  const std::string memory = encodeJSON(Value(store.Data));
  struct Case {
    int row, cell;
    const char* st;
    const char* ot;
    std::string message;
    int faultCell;
  };
  // The cell given is the straight time one, with overtime next to it. Messages count rows from 1,
  // the fault from 0. With 25 the straight time alone is over 24, so cell 2 is at fault; with 20 +
  // 5 the overtime takes the day over, so it is cell 3. Cell 6 is Tuesday, 6 / 2 = 3 days after
  // Saturday.
  const Case cases[] = {
      {2, 2, "25", "", "Row 3 (Ana Núñez): Su 10/18 exceeds 24 hours (ST plus OT)", 2},
      {2, 2, "20", "5", "Row 3 (Ana Núñez): Su 10/18 exceeds 24 hours (ST plus OT)", 3},
      {0, 6, "eight", "", "Row 1 (Alex Sample): Tu 10/20 ST: invalid amount \"eight\"", 6},
      {1, 12, "", "-2", "Row 2 (Blair Example): negative value for Fr 10/23 OT", 13},
  };
  for (const Case& c : cases) {
    TimesheetGrid g(week());
    g.set(0, 0, "9");  // a good row before the faulty one is not saved either
    g.set(static_cast<std::size_t>(c.row), c.cell, c.st);
    g.set(static_cast<std::size_t>(c.row), c.cell + 1, c.ot);
    HoursFault fault;
    Outcome o = saveTimesheet(store, 0, g.hours(), &fault);
    EXPECT_FALSE(o.ok);
    // Refused input gives a message but no failure, which would stand for a save that went wrong.
    EXPECT_FALSE(o.failure);
    EXPECT_EQ(o.message, c.message);
    EXPECT_EQ(fault.row, c.row) << c.message;
    EXPECT_EQ(fault.cell, c.faultCell) << c.message;
    EXPECT_EQ(recordsFile(), file);
    // The 9 typed in row 0 must not stay in memory either, or the next save would write it.
    EXPECT_EQ(encodeJSON(Value(store.Data)), memory);
  }

  TimesheetGrid g(week());
  // Two rows for a week of three workers: the count no longer fits, so hours could land on the
  // wrong worker.
  std::vector<HoursRow> fewer(g.hours().begin(), g.hours().end() - 1);
  EXPECT_EQ(saveTimesheet(store, 0, fewer).message, "The week's workers have changed. Open the Timesheet again.");
  EXPECT_EQ(saveTimesheet(store, 5, g.hours()).message, "Save a week first.");
  EXPECT_EQ(recordsFile(), file);
}

TEST_F(TimesheetTest, ThreeHundredRows) {
  // The sample's first worker 300 times over, each their own name.
  Record& w = store.Data["weeks"].as_array()[0].as_object();
  List many;
  for (int i = 0; i < 300; ++i) {
    Value e = listOf(Value(w), "entries")[0];
    e.as_object()["last_name"] = "Worker" + std::to_string(i + 1);
    e.as_object()["worker_id"] = std::to_string(i + 1);
    many.push_back(std::move(e));
  }
  // Put in place after the loop, because each pass copies the first entry of the old list.
  w["entries"] = std::move(many);
  ASSERT_TRUE(store.save());

  TimesheetGrid g(week());
  ASSERT_EQ(g.rows(), 300u);
  // 300 workers with 8 hours on the first day make 2400, and 40 + 2 hours each make 300 * 42 =
  // 12600.
  EXPECT_EQ(hoursText(g.columnTotal(0)), "2400.00");
  EXPECT_EQ(hoursText(g.totalST() + g.totalOT()), "12600.00");
  g.moveTo(299, 0);
  g.enter();
  EXPECT_EQ(g.row(), 0);
  EXPECT_EQ(g.col(), 1);

  g.set(299, 13, "4");
  ASSERT_TRUE(saveTimesheet(store, 0, g.hours()).ok);
  EXPECT_EQ(get(entryOnDisk(299), "day7_ot"), "4");

  const std::string file = recordsFile();
  // Index 298 is the 299th worker, so the message says 299 while the fault says 298. The overtime
  // of 30 breaks the limit, so its cell 13 is named.
  g.set(298, 13, "30");
  HoursFault fault;
  EXPECT_EQ(saveTimesheet(store, 0, g.hours(), &fault).message,
            "Row 299 (Alex Worker299): Fr 10/23 exceeds 24 hours (ST plus OT)");
  EXPECT_EQ(fault.row, 298);
  EXPECT_EQ(fault.cell, 13);
  EXPECT_EQ(recordsFile(), file);
}

}  // namespace
}  // namespace ww

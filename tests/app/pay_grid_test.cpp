// The Timesheet's Pay view: the week's gross and deductions in the same
// grid as the hours, the computed figures following what is typed, one save
// of both views, and the amounts copied from the project's week before.
#include <gtest/gtest.h>

#include "app/copy_week.h"
#include "app/timesheet.h"
#include "app/worker.h"
#include "core/assets.h"
#include "records_fixture.h"

namespace ww {
namespace {

class PayGridTest : public test::RecordsTest {
 protected:
  // The sample week ends 2026-10-23: Alex Sample (tax 210, FICA 114.9,
  // union dues 15), Blair Example, Casey Demo (all-work gross 1200).
  void SetUp() override {
    withRecords("{}");
    ASSERT_TRUE(addSampleOnce(store, embeddedAsset("sample.json")));
  }
  const Value& week(std::size_t i = 0) { return listOf(store.Data, "weeks")[i]; }
  std::string stored(std::size_t w, std::size_t row, std::string_view key) {
    return get(listOf(week(w), "entries")[row], key);
  }
  static std::string shown(std::optional<double> v) { return v ? fixed(*v, 2) : "none"; }
};

TEST_F(PayGridTest, PayViewShowsTheAmountsAndTheComputedFiguresFollowBothViews) {
  TimesheetGrid g(week());
  g.show(GridView::Pay);
  EXPECT_EQ(g.columns(), kPayCells);
  EXPECT_EQ(g.cell(0, 1), "210");
  EXPECT_EQ(g.cell(0, 4), "Union dues");
  EXPECT_EQ(g.cell(2, 0), "1200");
  // Alex: 40 ST at 32, 2 OT at 48 and 42 hours of cash fringe at 3; net
  // is that less 339.90.
  EXPECT_EQ(shown(g.projectGross(0)), "1502.00");
  EXPECT_EQ(shown(g.netPay(0)), "1162.10");
  const double net = g.totalNetPay();

  EXPECT_TRUE(g.set(0, 3, "25"));
  EXPECT_EQ(shown(g.netPay(0)), "1152.10");
  EXPECT_EQ(fixed(g.totalNetPay(), 2), fixed(net - 10, 2));
  EXPECT_EQ(fixed(g.columnTotal(3), 2), "25.00");
  EXPECT_TRUE(g.set(0, 2, "lots"));
  EXPECT_EQ(shown(g.netPay(0)), "none");
  EXPECT_TRUE(g.payChanged());
  EXPECT_FALSE(g.hoursChanged());

  // The hours typed in the other view move the project gross.
  g.set(0, 2, "114.9");
  g.show(GridView::Hours);
  EXPECT_EQ(g.columns(), kHourCells);
  EXPECT_EQ(g.cell(0, 0), "8");
  g.set(0, 0, "0");
  g.show(GridView::Pay);
  EXPECT_EQ(shown(g.projectGross(0)), "1222.00");
  EXPECT_EQ(g.cell(0, 3), "25");  // kept across the switch
}

TEST_F(PayGridTest, MovesKeepToThePayColumns) {
  TimesheetGrid g(week());
  g.moveTo(1, 9);
  g.show(GridView::Pay);
  EXPECT_EQ(g.row(), 1);
  EXPECT_EQ(g.col(), 0);
  g.moveTo(0, 4);
  g.tab(false);
  EXPECT_EQ(g.row(), 1);
  EXPECT_EQ(g.col(), 0);
  g.tab(true);
  g.tab(true);
  EXPECT_EQ(g.col(), 3);
  g.moveTo(2, 2);
  g.enter();
  EXPECT_EQ(g.row(), 0);
  EXPECT_EQ(g.col(), 3);
  g.step(0, 9);
  EXPECT_EQ(g.col(), 4);
}

TEST_F(PayGridTest, OneSaveStoresBothViewsAndSaysWhatChanged) {
  struct Case {
    const char* hours;  // row 2's Saturday straight time, or nullptr
    const char* fica;   // row 2's FICA, or nullptr
    std::string message;
  };
  const Case cases[] = {
      {nullptr, nullptr, "Pay saved."},
      {nullptr, " 80.25 ", "Pay saved."},
      {"7", nullptr, "Hours saved."},
      {"6", "79", "Hours and pay saved."},
  };
  for (const Case& c : cases) {
    TimesheetGrid g(week());
    const std::string untouched = encodeJSON(listOf(week(), "entries")[0]);
    if (c.hours) g.set(1, 0, c.hours);
    g.show(GridView::Pay);
    if (c.fica) g.set(1, 2, c.fica);
    Outcome o = saveTimesheet(store, 0, g.hours(), g.pay(), GridView::Pay);
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(o.message, c.message);
    if (c.hours) {
      EXPECT_EQ(stored(0, 1, "day1_st"), c.hours);
    }
    if (c.fica) {
      EXPECT_EQ(stored(0, 1, "fica"), trim(c.fica));
    }
    EXPECT_EQ(encodeJSON(listOf(week(), "entries")[0]), untouched);
  }
  EXPECT_NE(recordsFile().find("\"fica\": \"79\""), std::string::npos);
}

TEST_F(PayGridTest, RefusalNamesTheRowAsThePayTabAndFindsTheCell) {
  const std::string file = recordsFile();
  const std::string memory = encodeJSON(Value(store.Data));
  struct Case {
    int row, cell;
    const char* text;
    std::string message;
    GridView view;
    int faultCell;
  };
  const Case cases[] = {
      {1, 2, "x", "Row 2 (Blair Example): fica: invalid amount \"x\"", GridView::Pay, 2},
      {0, 1, "-5", "Row 1 (Alex Sample): negative value for tax_withheld", GridView::Pay, 1},
      {2, 0, "20000000000", "Row 3 (Casey Demo): amount too large: gross_all", GridView::Pay, 0},
      // With the hours typed at fault too, the pay is read first, as the
      // message says; with good pay the hours are at fault.
      {2, 3, "y", "Row 3 (Casey Demo): other_deductions: invalid amount \"y\"", GridView::Pay, 3},
      {2, 3, "7", "Row 3 (Casey Demo): Sa 10/17 ST: invalid amount \"z\"", GridView::Hours, 0},
  };
  for (const Case& c : cases) {
    TimesheetGrid g(week());
    if (c.row == 2 && c.cell == 3) g.set(2, 0, "z");
    g.show(GridView::Pay);
    g.set(0, 4, "Dues");  // a good row before the faulty one is not saved either
    g.set(static_cast<std::size_t>(c.row), c.cell, c.text);
    HoursFault fault;
    Outcome o = saveTimesheet(store, 0, g.hours(), g.pay(), GridView::Pay, &fault);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message, c.message);
    EXPECT_EQ(fault.row, c.row) << c.message;
    EXPECT_EQ(fault.cell, c.faultCell) << c.message;
    EXPECT_EQ(fault.view, c.view) << c.message;
    EXPECT_EQ(recordsFile(), file);
    EXPECT_EQ(encodeJSON(Value(store.Data)), memory);
  }
  // The worker page's Pay tab refuses the same value in the same words.
  EXPECT_EQ(saveWorkerDetails(store, 0, 1, {{"fica", "x"}}, true).failure->message, "fica: invalid amount \"x\"");

  TimesheetGrid g(week());
  std::vector<PayRow> fewer(g.pay().begin(), g.pay().end() - 1);
  EXPECT_EQ(saveTimesheet(store, 0, g.hours(), fewer, GridView::Pay).message,
            "The week's workers have changed. Open the Timesheet again.");
  EXPECT_EQ(recordsFile(), file);
}

TEST_F(PayGridTest, CopyLastWeeksAmountsFillsMatchedRowsAndSavesNothing) {
  TimesheetGrid first(week());
  EXPECT_EQ(copyLastWeekPay(store, 0, first), "The project has no week before this one to copy the amounts from.");
  EXPECT_FALSE(first.changed());

  // Copy Next Week sets the amounts to 0; a new worker joins the copy and
  // the first row's worker changes classification (matched by worker).
  ASSERT_TRUE(copyWeek(store, 0).ok);
  Record& next = store.Data["weeks"].as_array()[1].as_object();
  List& rows = next["entries"].as_array();
  rows[0].as_object()["classification"] = "Electrician Foreman";
  Value newcomer = rows[2];
  newcomer.as_object()["first_name"] = "Dee";
  newcomer.as_object()["last_name"] = "Quinn";
  newcomer.as_object()["worker_id"] = "2001";
  rows.push_back(std::move(newcomer));
  ASSERT_TRUE(store.save());
  ASSERT_EQ(stored(1, 0, "tax_withheld"), "0");
  const std::string file = recordsFile();

  TimesheetGrid g(week(1));
  EXPECT_EQ(copyLastWeekPay(store, 1, g),
            "Copied the amounts of the week ending 2026-10-23 into 3 rows; no match there for 1 row: "
            "Row 4 (Dee Quinn). Nothing is saved until Save Pay.");
  EXPECT_EQ(g.view(), GridView::Hours);  // the view shown stays
  g.show(GridView::Pay);
  EXPECT_EQ(g.pay()[0], (PayRow{"0", "210", "114.9", "15", "Union dues"}));
  EXPECT_EQ(g.pay()[2][0], "1200");
  EXPECT_EQ(g.pay()[3], (PayRow{"0", "0", "0", "0", ""}));
  EXPECT_EQ(recordsFile(), file);

  ASSERT_TRUE(saveTimesheet(store, 1, g.hours(), g.pay(), GridView::Pay).ok);
  EXPECT_EQ(stored(1, 0, "fica"), "114.9");
  EXPECT_EQ(stored(1, 1, "tax_withheld"), "140");
}

}  // namespace
}  // namespace ww

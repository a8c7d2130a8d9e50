// The Timesheet page: a week's hours as the time cards lay them out, one row
// a worker entry and a straight-time and an overtime column a day, typed in
// a grid and saved all at once; and its Pay view, the same rows with the
// week's gross and deductions.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/action.h"

namespace ww {

inline constexpr std::string_view kHoursSaved = "Hours saved.";
inline constexpr std::string_view kPaySaved = "Pay saved.";
inline constexpr std::string_view kHoursAndPaySaved = "Hours and pay saved.";

// The 14 hour boxes of a row: day 1 ST, day 1 OT, ... day 7 OT (the
// dayKey order).
inline constexpr int kHourCells = 14;
using HoursRow = std::array<std::string, kHourCells>;

// The Pay view's boxes of a row, as the worker page's Pay tab keys them:
// all-work gross, tax withheld, FICA, other deductions and its explanation.
inline constexpr int kPayCells = 5;
inline constexpr std::array<std::string_view, kPayCells> kPayKeys = {
    "gross_all", "tax_withheld", "fica", "other_deductions", "other_description"};
using PayRow = std::array<std::string, kPayCells>;
// Their column headings.
inline constexpr std::array<std::string_view, kPayCells> kPayHeadings = {
    "All-work gross", "Tax withheld", "FICA", "Other deductions", "Explanation"};

// The two column sets of the grid.
enum class GridView { Hours, Pay };

// The seven day headings of the week ending `ending`: the weekday's two
// letters and month/day ("Sa 10/17" ... "Fr 10/23" for 2026-10-23); "Day 1"
// ... "Day 7" when the ending is no date.
std::array<std::string, 7> timesheetDays(std::string_view ending);
// The day (1..7) a word names in that week: "day1".."day7", or a weekday's
// two letters ("sa", "su", ..., "fr"; any case) when the ending is a date.
// 0 for any other word.
int timesheetDay(std::string_view ending, std::string_view word);

// Hours with two decimals, as the grid's totals show them.
std::string hoursText(double hours);

// What the page shows and the clerk types, before anything is saved: the
// week's worker entries in their order with their stored hours and pay, the
// totals of what is typed, and the active cell with its keyboard moves.
// One grid with two column sets: the view shown says which set the cells,
// the columns and the moves are of; what is typed in the other stays.
class TimesheetGrid {
 public:
  TimesheetGrid() = default;
  explicit TimesheetGrid(const Value& week);

  std::size_t rows() const { return cells_.size(); }
  const std::array<std::string, 7>& days() const { return days_; }
  // "First Last" and the classification of a row.
  const std::string& worker(std::size_t row) const { return workers_[row]; }
  const std::string& classification(std::size_t row) const { return classes_[row]; }
  const std::string& cell(std::size_t row, int col) const;
  const std::vector<HoursRow>& hours() const { return cells_; }
  const std::vector<PayRow>& pay() const { return pay_; }

  // The column set shown (Hours at first) and its number of columns.
  // Showing the other keeps the active row and starts at its first column.
  GridView view() const { return view_; }
  void show(GridView view);
  int columns() const { return view_ == GridView::Hours ? kHourCells : kPayCells; }

  // Sets a cell's text; true when the text is new.
  bool set(std::size_t row, int col, std::string text);
  // Whether any cell differs from what the week held when loaded or saved:
  // of either view, of the hours, of the pay.
  bool changed() const { return hoursChanged() || payChanged(); }
  bool hoursChanged() const { return cells_ != saved_; }
  bool payChanged() const { return pay_ != paySaved_; }
  // The typed values are now the saved ones.
  void markSaved() {
    saved_ = cells_;
    paySaved_ = pay_;
  }

  // A row's project gross and net pay as the payroll computation makes
  // them from its stored values with what is typed in both views; nullopt
  // while a typed value is refused. The totals are of the rows that compute.
  std::optional<double> projectGross(std::size_t row) const;
  std::optional<double> netPay(std::size_t row) const;
  double totalProjectGross() const;
  double totalNetPay() const;

  // Sums of what is typed (a text that is no amount counts 0): a row's
  // straight time, overtime and both; a column's of the view shown over all
  // rows; all rows'.
  double rowST(std::size_t row) const;
  double rowOT(std::size_t row) const;
  double columnTotal(int col) const;
  double totalST() const;
  double totalOT() const;

  // The active cell (row -1 when the week has no workers).
  int row() const { return row_; }
  int col() const { return col_; }
  void moveTo(int row, int col);
  // Tab / Shift+Tab: along the row, wrapping to the next (previous) row.
  void tab(bool back);
  // Whether Tab leaves the grid rather than moving: forward from its last
  // cell, the focus goes on to the page's next control (Save Hours).
  bool tabLeaves(bool back) const;
  // Esc: the active cell's text back to what it held as the cell was
  // entered; true when that changed it.
  bool revert();
  // Enter: down; from the last row to the top of the next column.
  void enter();
  // The arrow keys: one cell, stopping at the edges.
  void step(int rows, int cols);

 private:
  struct Figures {
    std::optional<double> gross, net;
  };
  void compute(std::size_t row);

  std::array<std::string, 7> days_;
  std::vector<std::string> workers_, classes_;
  std::vector<Record> stored_;
  std::vector<HoursRow> cells_, saved_;
  std::vector<PayRow> pay_, paySaved_;
  std::vector<std::array<double, kHourCells>> amounts_;
  std::vector<std::array<double, kPayCells>> payAmounts_;
  std::vector<Figures> figures_;
  GridView view_ = GridView::Hours;
  int row_ = -1, col_ = 0;
  std::string entered_;  // the active cell's text as it was entered
};

// Where a refused save found its fault (0-based row, and the cell of the
// column set `view`).
struct HoursFault {
  int row = -1, cell = -1;
  GridView view = GridView::Hours;
};

// Saves the typed hours of every worker row of saved week `week` at once:
// each changed row is checked as the worker page's Daily Hours tab checks
// it (workerRowWith), then the week goes through the clean save. A refusal
// ("Row 3 (Ana Núñez): day 2 exceeds 24 hours (ST plus OT)") changes
// nothing and, with `fault`, says which cell is at fault. `hours` has one
// row for each of the week's entries, in their order.
Outcome saveTimesheet(Store& store, int week, std::span<const HoursRow> hours, HoursFault* fault = nullptr);

// The Timesheet's one save of both views: the typed hours and pay of every
// row, checked as the worker page checks them (a pay box as its Pay tab
// does: "Row 2 (Blair Example): fica: invalid amount \"x\""), saved at once
// or not at all. Says "Hours saved.", "Pay saved." or "Hours and pay
// saved." for what changed; with nothing changed, the message of `view`.
Outcome saveTimesheet(Store& store, int week, std::span<const HoursRow> hours, std::span<const PayRow> pay,
                      GridView view, HoursFault* fault = nullptr);

// "Copy last week's amounts": the pay boxes of every row of `grid` (the
// Timesheet of saved week `week`) set, as if typed, to those of the same
// worker's row on the project's week before it (by ending): the row of
// the same worker and classification, else the worker's first row not
// taken. Rows without a match are left as they are. Nothing is saved; the
// message says what was done: "Copied the amounts of the week ending
// 2026-12-11 into 5 rows; no match there for 1 row: Row 3 (Cy Ode).
// Nothing is saved until Save Pay." (five rows named at most, then "and N
// more").
std::string copyLastWeekPay(const Store& store, int week, TimesheetGrid& grid);

}  // namespace ww

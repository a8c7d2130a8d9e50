// The Timesheet page: a week's hours as the time cards lay them out, one row
// a worker entry and a straight-time and an overtime column a day, typed in
// a grid and saved all at once.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/action.h"

namespace ww {

inline constexpr std::string_view kHoursSaved = "Hours saved.";

// The 14 hour boxes of a row: day 1 ST, day 1 OT, ... day 7 OT (the
// dayKey order).
inline constexpr int kHourCells = 14;
using HoursRow = std::array<std::string, kHourCells>;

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
// week's worker entries in their order with their stored hours, the totals
// of what is typed, and the active cell with its keyboard moves.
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

  // Sets a cell's text; true when the text is new.
  bool set(std::size_t row, int col, std::string text);
  // Whether any cell differs from what the week held when loaded or saved.
  bool changed() const { return cells_ != saved_; }
  // The typed values are now the saved ones.
  void markSaved() { saved_ = cells_; }

  // Sums of what is typed (a text that is no amount counts 0): a row's
  // straight time, overtime and both; a column's over all rows; all rows'.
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
  std::array<std::string, 7> days_;
  std::vector<std::string> workers_, classes_;
  std::vector<HoursRow> cells_, saved_;
  std::vector<std::array<double, kHourCells>> amounts_;
  int row_ = -1, col_ = 0;
  std::string entered_;  // the active cell's text as it was entered
};

// Where a refused save found its fault (0-based row and hour cell).
struct HoursFault {
  int row = -1, cell = -1;
};

// Saves the typed hours of every worker row of saved week `week` at once:
// each changed row is checked as the worker page's Daily Hours tab checks
// it (workerRowWith), then the week goes through the clean save. A refusal
// ("Row 3 (Ana Núñez): day 2 exceeds 24 hours (ST plus OT)") changes
// nothing and, with `fault`, says which cell is at fault. `hours` has one
// row for each of the week's entries, in their order.
Outcome saveTimesheet(Store& store, int week, std::span<const HoursRow> hours, HoursFault* fault = nullptr);

}  // namespace ww

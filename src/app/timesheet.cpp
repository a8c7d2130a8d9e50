#include "app/timesheet.h"

#include <algorithm>

#include "app/weeks.h"
#include "app/worker.h"
#include "core/date.h"

namespace ww {

namespace {

std::string_view cellKey(int col) { return dayKey(col / 2 + 1, col % 2 == 1); }

double readHours(std::string_view text) {
  Result<double> n = decText(text);
  return n ? *n : 0;
}

std::string workerName(const Value& entry) {
  return trim(get(entry, "first_name") + " " + get(entry, "last_name"));
}

}  // namespace

std::array<std::string, 7> timesheetDays(std::string_view ending) {
  std::array<std::string, 7> days;
  for (int d = 0; d < 7; ++d) days[static_cast<std::size_t>(d)] = weekDayHeading(ending, d + 1);
  return days;
}

int timesheetDay(std::string_view ending, std::string_view word) {
  const std::string w = lower(word);
  if (w.size() == 4 && w.starts_with("day") && w[3] >= '1' && w[3] <= '7') return w[3] - '0';
  const std::optional<long> end = parseDate(ending);
  if (!end) return 0;
  for (int d = 0; d < 7; ++d)
    if (w == lower(weekdayLetters(*end - 6 + d))) return d + 1;
  return 0;
}

std::string hoursText(double hours) { return fixed(money(hours), 2); }

TimesheetGrid::TimesheetGrid(const Value& week) : days_(timesheetDays(get(week, "ending"))) {
  for (const Value& entry : listOf(week, "entries")) {
    workers_.push_back(workerName(entry));
    classes_.push_back(get(entry, "classification"));
    HoursRow row;
    std::array<double, kHourCells> amounts{};
    for (int c = 0; c < kHourCells; ++c) {
      row[static_cast<std::size_t>(c)] = get(entry, cellKey(c));
      amounts[static_cast<std::size_t>(c)] = readHours(row[static_cast<std::size_t>(c)]);
    }
    cells_.push_back(std::move(row));
    amounts_.push_back(amounts);
  }
  saved_ = cells_;
  if (!cells_.empty()) {
    row_ = 0;
    entered_ = cells_[0][0];
  }
}

const std::string& TimesheetGrid::cell(std::size_t row, int col) const {
  return cells_[row][static_cast<std::size_t>(col)];
}

bool TimesheetGrid::set(std::size_t row, int col, std::string text) {
  if (row >= cells_.size() || col < 0 || col >= kHourCells) return false;
  std::string& slot = cells_[row][static_cast<std::size_t>(col)];
  if (slot == text) return false;
  amounts_[row][static_cast<std::size_t>(col)] = readHours(text);
  slot = std::move(text);
  return true;
}

double TimesheetGrid::rowST(std::size_t row) const {
  double sum = 0;
  for (int c = 0; c < kHourCells; c += 2) sum += amounts_[row][static_cast<std::size_t>(c)];
  return sum;
}

double TimesheetGrid::rowOT(std::size_t row) const {
  double sum = 0;
  for (int c = 1; c < kHourCells; c += 2) sum += amounts_[row][static_cast<std::size_t>(c)];
  return sum;
}

double TimesheetGrid::columnTotal(int col) const {
  double sum = 0;
  for (const auto& a : amounts_) sum += a[static_cast<std::size_t>(col)];
  return sum;
}

double TimesheetGrid::totalST() const {
  double sum = 0;
  for (std::size_t r = 0; r < rows(); ++r) sum += rowST(r);
  return sum;
}

double TimesheetGrid::totalOT() const {
  double sum = 0;
  for (std::size_t r = 0; r < rows(); ++r) sum += rowOT(r);
  return sum;
}

void TimesheetGrid::moveTo(int row, int col) {
  if (cells_.empty()) return;
  row = std::clamp(row, 0, static_cast<int>(rows()) - 1);
  col = std::clamp(col, 0, kHourCells - 1);
  if (row == row_ && col == col_) return;
  row_ = row;
  col_ = col;
  entered_ = cell(static_cast<std::size_t>(row_), col_);
}

bool TimesheetGrid::tabLeaves(bool back) const {
  return !back && !cells_.empty() && row_ == static_cast<int>(rows()) - 1 && col_ == kHourCells - 1;
}

bool TimesheetGrid::revert() {
  if (row_ < 0) return false;
  return set(static_cast<std::size_t>(row_), col_, entered_);
}

void TimesheetGrid::tab(bool back) {
  if (cells_.empty()) return;
  const int last = static_cast<int>(rows()) * kHourCells - 1;
  int at = row_ * kHourCells + col_ + (back ? -1 : 1);
  if (at < 0) at = last;
  if (at > last) at = 0;
  moveTo(at / kHourCells, at % kHourCells);
}

void TimesheetGrid::enter() {
  if (cells_.empty()) return;
  if (row_ + 1 < static_cast<int>(rows())) moveTo(row_ + 1, col_);
  else moveTo(0, (col_ + 1) % kHourCells);
}

void TimesheetGrid::step(int rows, int cols) { moveTo(row_ + rows, col_ + cols); }

Outcome saveTimesheet(Store& store, int week, std::span<const HoursRow> hours, HoursFault* fault) {
  Record* w = savedWeek(store, week);
  if (!w) return refusedWith("Save a week first.");
  const List& entries = listOf(*w, "entries");
  if (entries.size() != hours.size())
    return refusedWith("The week's workers have changed. Open the Timesheet again.");

  List next = entries;
  bool any = false;
  for (std::size_t r = 0; r < hours.size(); ++r) {
    // Only the boxes that differ from the stored row are set, so a row left
    // alone is stored exactly as it was.
    FormValues values;
    for (int c = 0; c < kHourCells; ++c) {
      const std::string typed = trim(hours[r][static_cast<std::size_t>(c)]);
      if (typed != get(entries[r], cellKey(c))) values[std::string(cellKey(c))] = typed;
    }
    if (values.empty()) continue;
    Result<Record> checked = workerRowWith(entries[r], values);
    if (!checked) {
      if (fault) {
        // The first box whose value, typed after the ones before it, breaks
        // the rules (the row's others left empty) is the one at fault.
        FormValues probe;
        for (int c = 0; c < kHourCells; ++c) probe[std::string(cellKey(c))] = "";
        *fault = {static_cast<int>(r), 0};
        for (int c = 0; c < kHourCells; ++c) {
          probe[std::string(cellKey(c))] = hours[r][static_cast<std::size_t>(c)];
          if (!workerRowWith(entries[r], probe)) {
            fault->cell = c;
            break;
          }
        }
      }
      return refusedWith("Row " + std::to_string(r + 1) + " (" + workerName(entries[r]) +
                         "): " + checked.error().message);
    }
    next[r] = std::move(*checked);
    any = true;
  }
  if (!any) return succeeded(week, std::string(kHoursSaved));

  Value previous = std::move((*w)["entries"]);
  (*w)["entries"] = std::move(next);
  auto saved = saveOrUndo(store, [&](Store& s) {
    if (Record* again = recordAt(s, "weeks", week)) (*again)["entries"] = std::move(previous);
  });
  if (!saved) return failedWith(saved.error());
  return succeeded(week, std::string(kHoursSaved));
}

}  // namespace ww

/*
 * Keeps a week's typed hours and pay in memory, recomputes a row's figures whenever one of its
 * cells changes, and writes the week back in one save. The grid is loaded from the week's entries
 * into parallel vectors, one element an entry in stored order. Later edits, whether typed,
 * reverted or copied from an earlier week, go through set, which keeps a cell's text, its parsed
 * amount and the row's figures in step. Saving takes the typed rows from the caller, checks the
 * changed ones against the stored entries and replaces the entry list only when all of them pass.
 */
#include "app/timesheet.h"

#include <algorithm>

#include "app/weeks.h"
#include "app/worker.h"
#include "core/date.h"
#include "payroll/entry.h"
#include "payroll/sequence.h"

namespace ww {

namespace {

// Even columns are straight time and odd ones overtime: column 0 is day 1 ST, column 3 is day 2
// OT, column 13 is day 7 OT. rowST and rowOT rely on this when they step by two.
std::string_view cellKey(int col) { return dayKey(col / 2 + 1, col % 2 == 1); }

// Text that is no amount counts as 0, so the totals stay usable while a cell is half typed. The
// pay boxes are read through this too, including the explanation, whose words add nothing to a
// sum.
double readHours(std::string_view text) {
  Result<double> n = decText(text);
  return n ? *n : 0;
}

std::string workerName(const Value& entry) {
  return trim(get(entry, "first_name") + " " + get(entry, "last_name"));
}

std::string_view payKey(int col) { return kPayKeys[static_cast<std::size_t>(col)]; }

// The stored key of a cell of either column set.
std::string_view keyOf(GridView view, int col) { return view == GridView::Hours ? cellKey(col) : payKey(col); }

// A refused computation gives no figure rather than 0, so a row that cannot be computed differs
// from one that comes to nothing.
std::optional<double> figure(const Result<Record>& computed, std::string_view key) {
  if (!computed) return std::nullopt;
  return amount(computed->at(key));
}

// A row's refusal in the grid's words: each day as its column heads it
// ("day 5 exceeds ..." -> "We 3/5 exceeds ...", "day5_ot" -> "We 3/5 OT").
std::string namedDays(std::string_view message, std::string_view ending) {
  std::string out;
  std::size_t at = 0;
  while (at < message.size()) {
    const std::string_view rest = message.substr(at);
    // A day is replaced only where a word starts, so the "day 5" inside "holiday 5" is left alone.
    // The test after the digit does the same for "day 12", which must not be read as day 1.
    const bool start = at == 0 || message[at - 1] == ' ' || message[at - 1] == ':';
    if (start && rest.size() >= 5 && rest.starts_with("day") && rest[4] >= '1' && rest[4] <= '7' &&
        rest[3] == ' ' && (rest.size() == 5 || rest[5] == ' ')) {
      out += weekDayHeading(ending, rest[4] - '0');
      at += 5;
    } else if (start && rest.size() >= 7 && rest.starts_with("day") && rest[3] >= '1' && rest[3] <= '7' &&
               (rest.substr(4, 3) == "_st" || rest.substr(4, 3) == "_ot")) {
      out += weekDayHeading(ending, rest[3] - '0') + (rest[5] == 's' ? " ST" : " OT");
      at += 7;
    } else {
      out += message[at++];
    }
  }
  return out;
}

}  // namespace

std::array<std::string, 7> timesheetDays(std::string_view ending) {
  std::array<std::string, 7> days;
  for (int d = 0; d < 7; ++d) days[static_cast<std::size_t>(d)] = weekDayHeading(ending, d + 1);
  return days;
}

// "day1" to "day7" are tried first because they need no date; the weekday letters mean something
// only once the ending is known. Day 1 lies six days before the ending, so for 2026-10-23, a
// Friday, "sa" gives 1 and "fr" gives 7.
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
    PayRow pay;
    std::array<double, kPayCells> payAmounts{};
    for (int c = 0; c < kPayCells; ++c) {
      pay[static_cast<std::size_t>(c)] = get(entry, payKey(c));
      payAmounts[static_cast<std::size_t>(c)] = readHours(pay[static_cast<std::size_t>(c)]);
    }
    pay_.push_back(std::move(pay));
    payAmounts_.push_back(payAmounts);
    // An entry that is not an object still gets a row, with an empty record behind it. Skipping it
    // would shift every later row against the week's entries, which saving matches by position.
    const Record* r = entry.if_object();
    stored_.push_back(r ? *r : Record());
    // The figures slot comes last because compute reads the row's stored record, hours and pay,
    // which must already be in place at the same index.
    figures_.emplace_back();
    compute(figures_.size() - 1);
  }
  saved_ = cells_;
  paySaved_ = pay_;
  if (!cells_.empty()) {
    row_ = 0;
    entered_ = cells_[0][0];
  }
}

// Lays the typed boxes of both views over a copy of the stored entry, so that fields the grid does
// not show still take part in the computation. The text is trimmed as it is on saving, so stray
// spaces do not make the figures differ from what would be stored.
void TimesheetGrid::compute(std::size_t row) {
  Record typed = stored_[row];
  for (int c = 0; c < kHourCells; ++c) typed[cellKey(c)] = trim(cells_[row][static_cast<std::size_t>(c)]);
  for (int c = 0; c < kPayCells; ++c) typed[payKey(c)] = trim(pay_[row][static_cast<std::size_t>(c)]);
  const Result<Record> computed = calculateEntry(typed);
  figures_[row] = {figure(computed, "gross_project"), figure(computed, "net_pay")};
}

// The column goes back to 0 because the two sets differ in width: column 9 exists in Hours but not
// in Pay. The entered text is taken again, since otherwise revert would put text from the other
// view into the new active cell.
void TimesheetGrid::show(GridView view) {
  if (view == view_) return;
  view_ = view;
  col_ = 0;
  if (row_ >= 0) entered_ = cell(static_cast<std::size_t>(row_), col_);
}

const std::string& TimesheetGrid::cell(std::size_t row, int col) const {
  const std::size_t c = static_cast<std::size_t>(col);
  return view_ == GridView::Hours ? cells_[row][c] : pay_[row][c];
}

// Writes to the column set being shown, so a caller that wants to change pay must show the Pay
// view first. A position outside the grid and an unchanged text both give false, and neither
// recomputes the row.
bool TimesheetGrid::set(std::size_t row, int col, std::string text) {
  if (row >= cells_.size() || col < 0 || col >= columns()) return false;
  const std::size_t c = static_cast<std::size_t>(col);
  std::string& slot = view_ == GridView::Hours ? cells_[row][c] : pay_[row][c];
  if (slot == text) return false;
  (view_ == GridView::Hours ? amounts_[row][c] : payAmounts_[row][c]) = readHours(text);
  // The amount was read above, before this move gives the text away; compute follows because it
  // reads the new text from the slot.
  slot = std::move(text);
  compute(row);
  return true;
}

std::optional<double> TimesheetGrid::projectGross(std::size_t row) const { return figures_[row].gross; }
std::optional<double> TimesheetGrid::netPay(std::size_t row) const { return figures_[row].net; }

double TimesheetGrid::totalProjectGross() const {
  double sum = 0;
  for (const Figures& f : figures_) sum += f.gross.value_or(0);
  return sum;
}

double TimesheetGrid::totalNetPay() const {
  double sum = 0;
  for (const Figures& f : figures_) sum += f.net.value_or(0);
  return sum;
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
  if (view_ == GridView::Hours)
    for (const auto& a : amounts_) sum += a[static_cast<std::size_t>(col)];
  else
    for (const auto& a : payAmounts_) sum += a[static_cast<std::size_t>(col)];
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

// Targets outside the grid are pulled to its edge, which is how the arrow keys stop there. A move
// to the cell already active returns early, so its entered text is kept and revert still goes back
// to what the cell held on arrival.
void TimesheetGrid::moveTo(int row, int col) {
  if (cells_.empty()) return;
  row = std::clamp(row, 0, static_cast<int>(rows()) - 1);
  col = std::clamp(col, 0, columns() - 1);
  if (row == row_ && col == col_) return;
  row_ = row;
  col_ = col;
  entered_ = cell(static_cast<std::size_t>(row_), col_);
}

// To be asked before tab, which does not leave the grid itself but wraps from the last cell to the
// first. Going back does not leave either: from the first cell tab wraps to the last.
bool TimesheetGrid::tabLeaves(bool back) const {
  return !back && !cells_.empty() && row_ == static_cast<int>(rows()) - 1 && col_ == columns() - 1;
}

bool TimesheetGrid::revert() {
  if (row_ < 0) return false;
  return set(static_cast<std::size_t>(row_), col_, entered_);
}

void TimesheetGrid::tab(bool back) {
  if (cells_.empty()) return;
  const int n = columns();
  const int last = static_cast<int>(rows()) * n - 1;
  // The cells are numbered along the rows. With 14 columns, row 1 column 13 is 27; one step
  // forward gives 28, which divides back into row 2 column 0.
  int at = row_ * n + col_ + (back ? -1 : 1);
  if (at < 0) at = last;
  if (at > last) at = 0;
  moveTo(at / n, at % n);
}

void TimesheetGrid::enter() {
  if (cells_.empty()) return;
  if (row_ + 1 < static_cast<int>(rows())) moveTo(row_ + 1, col_);
  else moveTo(0, (col_ + 1) % columns());
}

void TimesheetGrid::step(int rows, int cols) { moveTo(row_ + rows, col_ + cols); }

Outcome saveTimesheet(Store& store, int week, std::span<const HoursRow> hours, HoursFault* fault) {
  return saveTimesheet(store, week, hours, {}, GridView::Hours, fault);
}

Outcome saveTimesheet(Store& store, int week, std::span<const HoursRow> hours, std::span<const PayRow> pay,
                      GridView view, HoursFault* fault) {
  // The typed rows carry no identity and are matched to the entries by position, so the counts
  // must agree before anything is compared.
  Record* w = savedWeek(store, week);
  if (!w) return refusedWith("Save a week first.");
  const List& entries = listOf(*w, "entries");
  // No pay rows: the pay is left as stored.
  if (entries.size() != hours.size() || (!pay.empty() && pay.size() != hours.size()))
    return refusedWith("The week's workers have changed. Open the Timesheet again.");

  // The typed text of a row's cell of either set ("" past the pay given).
  auto typedAt = [&](std::size_t r, GridView v, int c) -> const std::string& {
    static const std::string none;
    if (v == GridView::Hours) return hours[r][static_cast<std::size_t>(c)];
    return pay.empty() ? none : pay[r][static_cast<std::size_t>(c)];
  };
  const std::array<std::pair<GridView, int>, 2> sets = {{{GridView::Hours, kHourCells}, {GridView::Pay, kPayCells}}};
  const int setsGiven = pay.empty() ? 1 : 2;

  // Changes are collected in this copy, so a refusal in row 5 leaves the store without the changes
  // already accepted for rows 1 to 4.
  List next = entries;
  bool anyHours = false, anyPay = false;
  for (std::size_t r = 0; r < hours.size(); ++r) {
    // Only the boxes that differ from the stored row are set, so a row left
    // alone is stored exactly as it was.
    FormValues values;
    bool rowHours = false, rowPay = false;
    for (int s = 0; s < setsGiven; ++s)
      for (int c = 0; c < sets[static_cast<std::size_t>(s)].second; ++c) {
        const GridView v = sets[static_cast<std::size_t>(s)].first;
        // Trimmed before comparing, so " 8 " over a stored "8" is no change.
        const std::string typed = trim(typedAt(r, v, c));
        if (typed == get(entries[r], keyOf(v, c))) continue;
        values[std::string(keyOf(v, c))] = typed;
        (v == GridView::Hours ? rowHours : rowPay) = true;
      }
    if (values.empty()) continue;
    Result<Record> checked = workerRowWith(entries[r], values);
    if (!checked) {
      if (fault) {
        // The first box whose value, typed after the ones before it, breaks
        // the rules (the row's others left empty) is the one at fault, in
        // the order the rules read them (the message's): the pay amounts
        // before the hours.
        FormValues probe;
        for (int s = 0; s < setsGiven; ++s)
          for (int c = 0; c < sets[static_cast<std::size_t>(s)].second; ++c)
            probe[std::string(keyOf(sets[static_cast<std::size_t>(s)].first, c))] = "";
        *fault = {static_cast<int>(r), 0, GridView::Hours};
        // Starting from blank boxes, the typed values are put back one at a time and stay in,
        // because a rule can involve two boxes. With 20 ST and 6 OT on day 2, the ST passes alone
        // and adding the OT breaks the 24-hour limit, so cell 3 is reported. If no step is
        // refused, the fault stays on the row's first hours cell.
        bool found = false;
        for (int s = setsGiven - 1; s >= 0 && !found; --s)
          for (int c = 0; c < sets[static_cast<std::size_t>(s)].second && !found; ++c) {
            const GridView v = sets[static_cast<std::size_t>(s)].first;
            probe[std::string(keyOf(v, c))] = typedAt(r, v, c);
            if (!workerRowWith(entries[r], probe)) {
              *fault = {static_cast<int>(r), c, v};
              found = true;
            }
          }
      }
      return refusedWith("Row " + std::to_string(r + 1) + " (" + workerName(entries[r]) +
                         "): " + namedDays(checked.error().message, get(*w, "ending")));
    }
    next[r] = std::move(*checked);
    anyHours = anyHours || rowHours;
    anyPay = anyPay || rowPay;
  }
  const std::string_view message = anyHours && anyPay ? kHoursAndPaySaved
                                   : anyHours        ? kHoursSaved
                                   : anyPay          ? kPaySaved
                                   : view == GridView::Pay ? kPaySaved
                                                           : kHoursSaved;
  // With no row changed, the save succeeds without writing the store.
  if (!anyHours && !anyPay) return succeeded(week, std::string(message));

  // The old list is moved out so that a failed save can put it back. The entries reference points
  // at that list, so it must not be read from here on.
  Value previous = std::move((*w)["entries"]);
  (*w)["entries"] = std::move(next);
  // The undo finds the week again by its index in the store it is handed, rather than through the
  // pointer taken earlier.
  auto saved = saveOrUndo(store, [&](Store& s) {
    if (Record* again = recordAt(s, "weeks", week)) (*again)["entries"] = std::move(previous);
  });
  if (!saved) return failedWith(saved.error());
  return succeeded(week, std::string(message));
}

std::string copyLastWeekPay(const Store& store, int week, TimesheetGrid& grid) {
  const Record* w = savedWeek(store, week);
  if (!w) return "Save a week first.";
  const Value current(*w);
  const std::string ending = get(current, "ending");
  const Value* last = nullptr;
  for (const Value* other : otherWeeksOfProject(listOf(store.Data, "weeks"), current)) {
    const std::string e = get(*other, "ending");
    // Keeps the latest ending that is still before this week's. For a week ending 2026-12-18, with
    // others ending 12-04, 12-11 and 12-25, that is 12-11. The text comparison holds because dates
    // are written YYYY-MM-DD; endings that are no date are passed over.
    if (parseDate(e) && e < ending && (!last || e > get(*last, "ending"))) last = other;
  }
  if (!last || !parseDate(ending)) return "The project has no week before this one to copy the amounts from.";

  const List& before = listOf(*last, "entries");
  const List& rows = listOf(current, "entries");
  // Each earlier row is used at most once, so two rows of one worker do not both receive the same
  // amounts.
  std::vector<bool> taken(before.size(), false);
  // The row of the same worker and classification, else the worker's
  // first row not yet taken.
  auto match = [&](const Value& entry) -> std::optional<std::size_t> {
    const std::string identity = entryIdentity(entry), worker = workerKey(entry);
    for (std::size_t i = 0; i < before.size(); ++i)
      if (!taken[i] && entryIdentity(before[i]) == identity) return i;
    for (std::size_t i = 0; i < before.size(); ++i)
      if (!taken[i] && workerKey(before[i]) == worker) return i;
    return std::nullopt;
  };
  const GridView shown = grid.view();
  // set writes to the view shown, so the grid is switched to Pay for the copying and back
  // afterwards. The switch keeps the active row but returns to the first column; a grid already in
  // Pay keeps its active cell.
  grid.show(GridView::Pay);
  std::size_t filled = 0;
  std::vector<std::string> unmatched;
  for (std::size_t r = 0; r < rows.size() && r < grid.rows(); ++r) {
    const std::optional<std::size_t> i = match(rows[r]);
    if (!i) {
      unmatched.push_back(rowLead(r + 1, rows[r]));
      continue;
    }
    taken[*i] = true;
    // All five boxes are copied, blank ones included, so anything already typed in a matched row's
    // pay is replaced.
    for (int c = 0; c < kPayCells; ++c) grid.set(r, c, get(before[*i], payKey(c)));
    ++filled;
  }
  grid.show(shown);
  const std::string from = "the week ending " + get(*last, "ending");
  if (filled == 0) return "No worker of this week is on " + from + ": nothing was copied.";
  std::string message = "Copied the amounts of " + from + " into " + std::to_string(filled) +
                        (filled == 1 ? " row" : " rows");
  if (!unmatched.empty()) {
    message += "; no match there for " + std::to_string(unmatched.size()) +
               (unmatched.size() == 1 ? " row: " : " rows: ");
    // A few named, so that a large crew's message still fits its box.
    constexpr std::size_t kNamed = 5;
    // With 7 unmatched rows, five are named and the text ends in "and 2 more".
    for (std::size_t i = 0; i < unmatched.size() && i < kNamed; ++i) message += (i ? ", " : "") + unmatched[i];
    if (unmatched.size() > kNamed) message += " and " + std::to_string(unmatched.size() - kNamed) + " more";
  }
  return message + ". Nothing is saved until Save Pay.";
}

}  // namespace ww

// hours: the Timesheet page, printed as a grid, and its Save Hours.
#include <charconv>
#include <climits>
#include <ostream>

#include "app/timesheet.h"
#include "cli/cli.h"
#include "core/json.h"

namespace ww::cli {

namespace {

const std::string kLine = "hours WEEK [--json] [--set ROW DAY=ST[/OT]...]...";

// The grid as the page shows it: a heading with the days, one line a row,
// the day totals last.
void printGrid(Context& c, const TimesheetGrid& g) {
  c.out << "Row\tWorker\tClassification";
  for (const std::string& d : g.days()) c.out << "\t" << d << " ST\t" << d << " OT";
  c.out << "\tST\tOT\tTotal\n";
  for (std::size_t r = 0; r < g.rows(); ++r) {
    c.out << r + 1 << "\t" << g.worker(r) << "\t" << g.classification(r);
    for (int col = 0; col < kHourCells; ++col) c.out << "\t" << g.cell(r, col);
    c.out << "\t" << hoursText(g.rowST(r)) << "\t" << hoursText(g.rowOT(r)) << "\t"
          << hoursText(g.rowST(r) + g.rowOT(r)) << "\n";
  }
  c.out << "Total\t\t";
  for (int col = 0; col < kHourCells; ++col) c.out << "\t" << hoursText(g.columnTotal(col));
  c.out << "\t" << hoursText(g.totalST()) << "\t" << hoursText(g.totalOT()) << "\t"
        << hoursText(g.totalST() + g.totalOT()) << "\n";
}

Record gridDocument(const Value& week, const TimesheetGrid& g) {
  Record doc;
  doc["week"] = get(week, "id");
  doc["ending"] = get(week, "ending");
  List days;
  for (const std::string& d : g.days()) days.emplace_back(d);
  doc["days"] = std::move(days);
  List rows;
  for (std::size_t r = 0; r < g.rows(); ++r) {
    Record row;
    row["row"] = r + 1;
    row["worker"] = g.worker(r);
    row["classification"] = g.classification(r);
    // Filled apart and then placed: a reference into the record would not
    // survive its next key.
    List st, ot;
    for (int col = 0; col < kHourCells; ++col) (col % 2 ? ot : st).emplace_back(g.cell(r, col));
    row["st"] = std::move(st);
    row["ot"] = std::move(ot);
    row["st_hours"] = hoursText(g.rowST(r));
    row["ot_hours"] = hoursText(g.rowOT(r));
    row["hours"] = hoursText(g.rowST(r) + g.rowOT(r));
    rows.emplace_back(std::move(row));
  }
  doc["rows"] = std::move(rows);
  List st, ot;
  for (int col = 0; col < kHourCells; ++col) (col % 2 ? ot : st).emplace_back(hoursText(g.columnTotal(col)));
  doc["day_st_hours"] = std::move(st);
  doc["day_ot_hours"] = std::move(ot);
  doc["st_hours"] = hoursText(g.totalST());
  doc["ot_hours"] = hoursText(g.totalOT());
  doc["hours"] = hoursText(g.totalST() + g.totalOT());
  return doc;
}

// A ROW word: its 0-based row, or nullopt when it is no row number.
std::optional<std::size_t> rowOf(const std::string& word) {
  if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  unsigned long long n = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
  if (ec != std::errc() || n == 0 || n > static_cast<unsigned long long>(INT_MAX)) return std::nullopt;
  return static_cast<std::size_t>(n - 1);
}

}  // namespace

int cmdHours(Context& c) {
  const bool json = takeFlag(c, "--json");
  if (c.args.empty()) return usage(c, kLine);
  // --set ROW DAY=ST[/OT]...: the words after each --set, read once the
  // week's days are known.
  struct Set {
    std::string row;
    std::vector<std::string> days;
  };
  std::vector<Set> sets;
  for (std::size_t i = 1; i < c.args.size(); ++i) {
    if (c.args[i] == "--set") {
      if (i + 1 >= c.args.size()) return usage(c, kLine);
      sets.push_back({c.args[++i], {}});
    } else if (!sets.empty() && c.args[i].find('=') != std::string::npos) {
      sets.back().days.push_back(c.args[i]);
    } else {
      return usage(c, kLine);
    }
  }
  for (const Set& set : sets)
    if (!rowOf(set.row) || set.days.empty()) return usage(c, kLine);
  if (json && !sets.empty()) return usage(c, kLine);

  auto s = openStore(c);
  if (!s) return kRefused;
  auto idx = findWeek(c, *s, c.args[0]);
  if (!idx) return kRefused;
  const Value week = listOf(s->Data, "weeks")[*idx];
  TimesheetGrid grid(week);
  if (sets.empty()) {
    if (json) c.out << encodeJSON(gridDocument(week, grid)) << "\n";
    else printGrid(c, grid);
    return kOk;
  }

  const std::string ending = get(week, "ending");
  for (const Set& set : sets) {
    const std::size_t row = *rowOf(set.row);
    if (row >= grid.rows())
      return refuse(c, "Row " + set.row + ": the week has " + std::to_string(grid.rows()) +
                           (grid.rows() == 1 ? " worker row." : " worker rows."));
    for (const std::string& word : set.days) {
      const std::size_t eq = word.find('=');
      const int day = timesheetDay(ending, std::string_view(word).substr(0, eq));
      if (day == 0) {
        c.err << "wagewright-cli: " << word.substr(0, eq)
              << " is no day of the week: sa, su, mo, tu, we, th, fr or day1 to day7\n";
        return usage(c, kLine);
      }
      // ST alone leaves the overtime as it is; "/OT" alone the straight time.
      const std::string value = word.substr(eq + 1);
      const std::size_t slash = value.find('/');
      const int st = 2 * (day - 1);
      if (slash != 0) grid.set(row, st, value.substr(0, slash));
      if (slash != std::string::npos) grid.set(row, st + 1, value.substr(slash + 1));
    }
  }
  return outcomeStatus(c, saveTimesheet(*s, static_cast<int>(*idx), grid.hours()));
}

}  // namespace ww::cli

// hours and pay: the Timesheet page's two views, printed as a grid, and
// their save.
#include <charconv>
#include <climits>
#include <ostream>

#include "app/timesheet.h"
#include "app/worker.h"
#include "cli/cli.h"
#include "core/json.h"

namespace ww::cli {

namespace {

const std::string kLine = "hours WEEK [--json] [--set ROW DAY=ST[/OT]...]...";
const std::string kPayLine = "pay WEEK [--json] [--set ROW KEY=VALUE...]...";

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

// What both views' documents begin with, and each of their rows.
Record documentOf(const Value& week) {
  Record doc;
  doc["week"] = get(week, "id");
  doc["ending"] = get(week, "ending");
  return doc;
}
Record rowOfDocument(const TimesheetGrid& g, std::size_t r) {
  Record row;
  row["row"] = r + 1;
  row["worker"] = g.worker(r);
  row["classification"] = g.classification(r);
  return row;
}

Record gridDocument(const Value& week, const TimesheetGrid& g) {
  Record doc = documentOf(week);
  List days;
  for (const std::string& d : g.days()) days.emplace_back(d);
  doc["days"] = std::move(days);
  List rows;
  for (std::size_t r = 0; r < g.rows(); ++r) {
    Record row = rowOfDocument(g, r);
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

// A command's --set ROW WORD... groups, the words read later (a day's
// hours, a pay box).
struct Set {
  std::string row;
  std::vector<std::string> days;
};

// What hours and pay read before they print or save: the flags, the
// store, the week and its grid.
struct Command {
  bool json = false;
  std::vector<Set> sets;
  Store* store = nullptr;
  int index = -1;
  Value week;
  TimesheetGrid grid;
};

// WEEK [--json] [--set ROW WORD...]...: kOk with `command` filled, or the
// usage error or refusal already printed.
int readCommand(Context& c, const std::string& line, Command& command) {
  command.json = takeFlag(c, "--json");
  if (c.args.empty()) return usage(c, line);
  for (std::size_t i = 1; i < c.args.size(); ++i) {
    if (c.args[i] == "--set") {
      if (i + 1 >= c.args.size()) return usage(c, line);
      command.sets.push_back({c.args[++i], {}});
    } else if (!command.sets.empty() && c.args[i].find('=') != std::string::npos) {
      command.sets.back().days.push_back(c.args[i]);
    } else {
      return usage(c, line);
    }
  }
  for (const Set& set : command.sets)
    if (!rowOf(set.row) || set.days.empty()) return usage(c, line);
  if (command.json && !command.sets.empty()) return usage(c, line);

  command.store = openStore(c);
  if (!command.store) return kRefused;
  auto idx = findWeek(c, *command.store, c.args[0]);
  if (!idx) return kRefused;
  command.index = static_cast<int>(*idx);
  command.week = listOf(command.store->Data, "weeks")[*idx];
  command.grid = TimesheetGrid(command.week);
  const std::size_t rows = command.grid.rows();
  for (const Set& set : command.sets)
    if (*rowOf(set.row) >= rows)
      return refuse(c, "Row " + set.row + ": the week has " + std::to_string(rows) +
                           (rows == 1 ? " worker row." : " worker rows."));
  return kOk;
}

// Money with two decimals; a row whose typed values do not compute shows
// "-".
std::string moneyText(std::optional<double> v) { return v ? fixed(money(*v), 2) : "-"; }

// The Pay view as the page shows it: a heading, one line a row with the
// five boxes as stored and the computed project gross and net pay, and the
// totals last.
void printPay(Context& c, const TimesheetGrid& g) {
  c.out << "Row\tWorker\tClassification";
  for (std::string_view h : kPayHeadings) c.out << "\t" << h;
  c.out << "\tProject gross\tNet pay\n";
  for (std::size_t r = 0; r < g.rows(); ++r) {
    c.out << r + 1 << "\t" << g.worker(r) << "\t" << g.classification(r);
    for (int col = 0; col < kPayCells; ++col) c.out << "\t" << g.cell(r, col);
    c.out << "\t" << moneyText(g.projectGross(r)) << "\t" << moneyText(g.netPay(r)) << "\n";
  }
  c.out << "Total\t\t";
  for (int col = 0; col + 1 < kPayCells; ++col) c.out << "\t" << moneyText(g.columnTotal(col));
  c.out << "\t\t" << moneyText(g.totalProjectGross()) << "\t" << moneyText(g.totalNetPay()) << "\n";
}

Record payDocument(const Value& week, const TimesheetGrid& g) {
  Record doc = documentOf(week);
  List rows;
  for (std::size_t r = 0; r < g.rows(); ++r) {
    Record row = rowOfDocument(g, r);
    for (int col = 0; col < kPayCells; ++col) row[kPayKeys[static_cast<std::size_t>(col)]] = g.cell(r, col);
    row["gross_project"] = moneyText(g.projectGross(r));
    row["net_pay"] = moneyText(g.netPay(r));
    rows.emplace_back(std::move(row));
  }
  doc["rows"] = std::move(rows);
  for (int col = 0; col + 1 < kPayCells; ++col)
    doc[kPayKeys[static_cast<std::size_t>(col)]] = moneyText(g.columnTotal(col));
  doc["gross_project"] = moneyText(g.totalProjectGross());
  doc["net_pay"] = moneyText(g.totalNetPay());
  return doc;
}

}  // namespace

int cmdHours(Context& c) {
  Command command;
  if (const int status = readCommand(c, kLine, command); status != kOk) return status;
  TimesheetGrid& grid = command.grid;
  if (command.sets.empty()) {
    if (command.json) c.out << encodeJSON(gridDocument(command.week, grid)) << "\n";
    else printGrid(c, grid);
    return kOk;
  }

  const std::string ending = get(command.week, "ending");
  for (const Set& set : command.sets) {
    const std::size_t row = *rowOf(set.row);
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
  return outcomeStatus(c, saveTimesheet(*command.store, command.index, grid.hours()));
}

int cmdPay(Context& c) {
  Command command;
  if (const int status = readCommand(c, kPayLine, command); status != kOk) return status;
  TimesheetGrid& grid = command.grid;
  grid.show(GridView::Pay);
  if (command.sets.empty()) {
    if (command.json) c.out << encodeJSON(payDocument(command.week, grid)) << "\n";
    else printPay(c, grid);
    return kOk;
  }
  // The worker page's labels of the five keys, for the list a wrong key prints.
  std::vector<FormField> keys;
  for (std::string_view key : kPayKeys)
    for (const FormField& f : workerTabFields("pay"))
      if (f.key == key) keys.push_back(f);
  for (const Set& set : command.sets) {
    const std::optional<FormValues> values = formFromWords(c, set.days, keys, kPayLine);
    if (!values) return kUsage;
    for (const auto& [key, text] : *values)
      for (int col = 0; col < kPayCells; ++col)
        if (kPayKeys[static_cast<std::size_t>(col)] == key) grid.set(*rowOf(set.row), col, text);
  }
  return outcomeStatus(c, saveTimesheet(*command.store, command.index, grid.hours(), grid.pay(), GridView::Pay));
}

}  // namespace ww::cli

/*
 * Sets each worker's yearly fringe contributions against the hours of that year to get an hourly
 * rate that can be credited, and reports it as text, sheets or PDF. Contributions are stored on
 * the employee record; hours are gathered from the payroll weeks and joined to them by worker key
 * and year. fringeWorksheet makes that join, and the rates, warnings and per-employee rows rest on
 * it. Entry by hand and import share one row check, one way of placing the row and one save that
 * can be undone.
 */
#include "app/fringe.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

#include "app/labour.h"
#include "payroll/entry.h"
#include "payroll/tabular.h"
#include "xlsx/xlsx.h"

namespace ww {

namespace {

// The employee's field that holds a list of contribution rows, each with the texts plan, year,
// amount, other_hours and exempt.
constexpr std::string_view kKey = "fringe_contributions";

// With exactly four digits on both sides, comparing the texts gives the same order as comparing
// the numbers, so "1899" is refused and "1900" accepted.
bool isYear(std::string_view y) {
  return y.size() == 4 && std::all_of(y.begin(), y.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
         y >= "1900";
}

using WorkerYear = std::pair<std::string, std::string>;  // worker key, year

// The hours of the wanted workers in every week of the wanted years, by
// worker key and year of the ending. Only the weeks that hold one of them
// are validated; a week that fails counts as left out of its year.
std::map<WorkerYear, Hundredths> hoursByWorkerAndYear(const Store& store, const std::set<WorkerYear>& wanted,
                                                      std::map<WorkerYear, std::size_t>& leftOut) {
  std::set<std::string> years;
  for (const WorkerYear& w : wanted) years.insert(w.second);
  std::map<WorkerYear, Hundredths> hours;
  for (const Value& w : listOf(store.Data, "weeks")) {
    if (!w.is_object()) continue;
    // The week belongs to the year of its ending date: one ending 2025-01-04 counts wholly for
    // 2025, even with days worked in 2024.
    const std::string year = get(w, "ending").substr(0, 4);
    if (!years.contains(year)) continue;
    std::set<std::string> here;
    for (const Value& e : listOf(w, "entries"))
      if (std::string k = workerKey(e); wanted.contains({k, year})) here.insert(std::move(k));
    if (here.empty()) continue;
    // Hours are summed from the checked result, not from the stored week, so a week that fails
    // adds no hours for anyone.
    auto checked = reportedWeek(w);
    if (!checked) {
      // Because `here` is a set, a worker with several entries in a failed week has that week
      // counted once.
      for (const std::string& k : here) ++leftOut[{k, year}];
      continue;
    }
    for (const Value& e : listOf(*checked, "entries"))
      if (std::string k = workerKey(e); here.contains(k)) hours[{k, year}] += hundredthsOf(e, "hours");
  }
  return hours;
}

}  // namespace

Hundredths FringeYear::creditable() const {
  const Hundredths all = allHours();
  if (exempt || all <= 0) return -1;
  // contribution / 100 dollars over all / 100 hours, in cents, rounded down.
  return static_cast<Hundredths>(static_cast<__int128>(contribution) * 100 / all);
}

// An empty year means every year. A first pass collects the worker and year pairs that have
// contributions, so that only their weeks need reading; a second builds one row per contribution.
// A worker with two plans in a year gets the full program hours on both rows, since hours are kept
// per worker and year, not per plan.
Result<std::vector<FringeYear>> fringeWorksheet(const Store& store, std::string_view year) {
  if (!year.empty() && !isYear(year)) return err("Enter the year as YYYY.");
  std::set<WorkerYear> wanted;
  for (const Value& emp : listOf(store.Data, "employees"))
    for (const Value& c : listOf(emp, kKey))
      if (year.empty() || get(c, "year") == year) wanted.insert({workerKey(emp), get(c, "year")});
  std::map<WorkerYear, std::size_t> leftOut;
  const auto hours = hoursByWorkerAndYear(store, wanted, leftOut);
  std::vector<FringeYear> out;
  for (const Value& emp : listOf(store.Data, "employees")) {
    if (!emp.is_object()) continue;
    for (const Value& c : listOf(emp, kKey)) {
      FringeYear r;
      r.year = get(c, "year");
      if (!year.empty() && r.year != year) continue;
      r.employeeId = get(emp, "id");
      r.lastName = get(emp, "last_name");
      r.firstName = get(emp, "first_name");
      r.workerId = get(emp, "worker_id");
      r.workerKey = workerKey(emp);
      r.plan = get(c, "plan");
      r.contribution = hundredthsOf(c, "amount");
      r.otherHours = hundredthsOf(c, "other_hours");
      r.exempt = get(c, "exempt") == "yes";
      if (auto it = hours.find({r.workerKey, r.year}); it != hours.end()) r.programHours = it->second;
      if (auto it = leftOut.find({r.workerKey, r.year}); it != leftOut.end()) r.weeksLeftOut = it->second;
      out.push_back(std::move(r));
    }
  }
  // Names and plans sort without regard to letter case, then by year; rows equal in all four keep
  // their stored order.
  std::stable_sort(out.begin(), out.end(), [](const FringeYear& a, const FringeYear& b) {
    return std::tuple(lower(a.lastName), lower(a.firstName), lower(a.plan), a.year) <
           std::tuple(lower(b.lastName), lower(b.firstName), lower(b.plan), b.year);
  });
  return out;
}

// The rows are worked out once, so that many entries can be looked up without reading the weeks
// again. They do not follow later changes to employees or weeks; call this again after one.
FringeRates fringeRates(const Store& store) {
  FringeRates r;
  bool any = false;
  for (const Value& emp : listOf(store.Data, "employees"))
    if (!listOf(emp, kKey).empty()) any = true;
  // No worksheet: no week is read for it.
  if (any) r.rows = fringeWorksheet(store, "").value_or(std::vector<FringeYear>{});
  return r;
}

// The first row with the same worker, year and plan name decides, the plan compared without outer
// spaces or letter case. The result is -1 when no row matches, and also when the matching row is
// exempt or has no hours.
Hundredths FringeRates::creditableFor(const Value& entry, std::string_view ending) const {
  if (rows.empty()) return -1;
  const std::string key = workerKey(entry), plan = lower(trim(get(entry, "fringe_plan_name")));
  const std::string_view year = ending.substr(0, 4);
  for (const FringeYear& y : rows)
    if (y.workerKey == key && y.year == year && lower(trim(y.plan)) == plan) return y.creditable();
  return -1;
}

// Warns only when the claimed rate is above the creditable one: with 2.50 creditable, a claim of
// 2.50 passes and 2.51 is reported. The week itself is not changed.
std::vector<std::string> annualizationWarnings(const FringeRates& rates, const Value& week) {
  std::vector<std::string> out;
  if (rates.rows.empty()) return out;
  const std::string ending = get(week, "ending");
  const List& entries = listOf(week, "entries");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Value& e = entries[i];
    // A skipped entry still uses up its number, so "Row 3" is the third item of the stored list.
    if (!e.is_object()) continue;
    const Hundredths creditable = rates.creditableFor(e, ending);
    const Hundredths claimed = hundredthsOf(e, "fringe_credit_rate");
    if (creditable < 0 || claimed <= creditable) continue;
    // If the entry cannot be calculated the warning is still given, with 0 hours affected.
    auto calc = calculateEntry(e.get_object());
    const Hundredths hours = calc ? hundredthsOf(*calc, "hours") : 0;
    out.push_back("Row " + std::to_string(i + 1) + " (" + get(e, "first_name") + " " + get(e, "last_name") +
                  "): fringe credit $" + hundredthsText(claimed) + "/hr above the annualized creditable $" +
                  hundredthsText(creditable) + "/hr of " + trim(get(e, "fringe_plan_name")) + " for " +
                  ending.substr(0, 4) + " (" + hundredthsText(hours) + " hours affected)");
  }
  return out;
}

namespace {

// The stored row of a contribution, or the refusal naming what is wrong.
Result<Record> contributionRow(std::string_view plan, std::string_view year, std::string_view amount,
                               std::string_view otherHours, bool exempt) {
  const std::string planName = trim(plan);
  if (planName.empty()) return err("Enter the plan name.");
  if (!isYear(trim(year))) return err("Enter the year as YYYY.");
  auto a = decText(trim(amount));
  // A blank amount is refused by its own test, whatever decText makes of it. Other hours have no
  // such test, so a blank there is left to decText.
  if (!a || *a < 0 || *a > 10000000000.0 || trim(amount).empty()) return err("Enter the contribution as an amount.");
  auto h = decText(trim(otherHours));
  if (!h || *h < 0 || *h > 10000000.0) return err("Enter other hours as a number.");
  // Figures are stored as text in hundredths form, and exempt as exactly "yes" or empty, because
  // fringeWorksheet compares it with "yes" as it stands.
  return Record{{"plan", planName},
                {"year", trim(year)},
                {"amount", hundredthsText(static_cast<Hundredths>(cents(*a)))},
                {"other_hours", hundredthsText(static_cast<Hundredths>(cents(*h)))},
                {"exempt", exempt ? "yes" : ""}};
}

// Puts the row on the employee, in place of the one of the same plan and
// year.
void placeContribution(Record& employee, Record row) {
  Value& listValue = employee[kKey];
  // An employee without contributions gets an empty list here, and a value of any other kind under
  // the key is replaced by one.
  if (!listValue.is_array()) listValue = List();
  List& list = listValue.get_array();
  // The new row's plan was already trimmed by contributionRow, so only the stored one needs
  // trimming below. A match is replaced whole; amounts are not added together.
  const std::string plan = lower(get(row, "plan")), year = get(row, "year");
  auto same = std::find_if(list.begin(), list.end(), [&](const Value& v) {
    return lower(trim(get(v, "plan"))) == plan && get(v, "year") == year;
  });
  if (same != list.end())
    *same = std::move(row);
  else
    list.emplace_back(std::move(row));
}

// Called after the change is already in the store. `before` must have been taken ahead of that
// change, as it is what the undo step puts back; it is moved out there, so the step can run only
// once.
Outcome saveEmployees(Store& store, GroupSnapshot before, int index, std::string message) {
  auto saved = saveOrUndo(store, [&](Store& s) { restoreGroup(s, std::move(before)); });
  if (!saved) return failedWith(saved.error());
  return succeeded(index, std::move(message));
}

// Any other text, including a misspelled word, reads as not exempt.
bool yes(std::string_view text) {
  const std::string t = lower(trim(text));
  return t == "yes" || t == "y" || t == "true" || t == "x" || t == "1";
}

}  // namespace

// The employee and the row are both checked before the snapshot and the change, so a refusal
// leaves the store as it was. An empty id is never matched, not even to an employee who has no id.
Outcome setFringeContribution(Store& store, std::string_view employeeId, std::string_view plan,
                              std::string_view year, std::string_view amount, std::string_view otherHours,
                              bool exempt) {
  int index = -1;
  const List& employees = listOf(store.Data, "employees");
  for (std::size_t i = 0; i < employees.size() && index < 0; ++i)
    if (employees[i].is_object() && !employeeId.empty() && get(employees[i], "id") == employeeId)
      index = static_cast<int>(i);
  if (index < 0) return refusedWith("Employee not found.");
  auto row = contributionRow(plan, year, amount, otherHours, exempt);
  if (!row) return refusedWith(row.error().message);
  GroupSnapshot before = snapshotGroup(store, "employees");
  placeContribution(*recordAt(store, "employees", index), std::move(*row));
  return saveEmployees(store, std::move(before), index, "Fringe contribution saved.");
}

Outcome importFringeContributions(Store& store, std::string_view fileName, std::string_view bytes) {
  Grid grid;
  std::size_t rowCount = 0;
  const std::string name = lower(fileName);
  if (!name.ends_with(".xlsx") && !name.ends_with(".csv")) return refusedWith("Choose an XLSX or CSV file.");
  if (name.ends_with(".xlsx")) {
    auto sheet = readSheetGrid(bytes);
    if (!sheet) return refusedWith(sheet.error().message);
    grid = std::move(sheet->rows);
    rowCount = sheet->rowCount;
  } else {
    auto count = parseCSV(bytes, grid);
    if (!count) return refusedWith(count.error().message);
    rowCount = *count;
  }
  if (rowCount > kKeptGridRows - 1) return refusedWith("At most " + std::to_string(kMaxImportRows) + " rows.");
  if (grid.empty()) return refusedWith("The file has no header row.");
  std::map<std::string, std::size_t> column;
  // Headings match in any order and letter case, and unknown ones are ignored. If a heading
  // appears twice, the later column is used.
  for (std::size_t c = 0; c < grid[0].size(); ++c) column[lower(trim(grid[0][c]))] = c;
  for (std::string_view need : {"employee", "plan", "year", "amount"})
    if (!column.contains(std::string(need)))
      return refusedWith("The header needs the columns employee, plan, year and amount (other_hours and exempt "
                         "may follow).");
  // A column the file lacks and a line too short to reach it both read as empty, which is how
  // other_hours and exempt can be left out.
  auto cell = [&](const std::vector<std::string>& r, std::string_view key) -> std::string {
    auto it = column.find(std::string(key));
    return it != column.end() && it->second < r.size() ? r[it->second] : std::string();
  };

  // Every row is checked before anything changes: a file is taken whole or
  // not at all.
  GroupSnapshot before = snapshotGroup(store, "employees");
  // The pending rows refer to employees by position in this list. That holds because nothing below
  // adds, removes or reorders employees before the rows are placed.
  List& employees = groupList(store, "employees");
  std::vector<std::pair<std::size_t, Record>> rows;
  for (std::size_t r = 1; r < grid.size(); ++r) {
    const auto& line = grid[r];
    // Blank lines are passed over but still counted, so the row numbers in refusals stay in step
    // with the grid: index 1, the first line after the header, is "Row 2".
    if (std::all_of(line.begin(), line.end(), [](const std::string& t) { return trim(t).empty(); })) continue;
    const std::string who = lower(trim(cell(line, "employee")));
    // The list's size stands for "not found"; any smaller value ends the search.
    std::size_t found = employees.size();
    for (std::size_t i = 0; i < employees.size() && found == employees.size(); ++i) {
      const Value& e = employees[i];
      if (!e.is_object()) continue;
      // The cell may hold the id, the worker ID or "first last", in any letter case. The first
      // employee in stored order who fits any of the three is taken.
      if (lower(get(e, "id")) == who || (!get(e, "worker_id").empty() && lower(get(e, "worker_id")) == who) ||
          lower(get(e, "first_name") + " " + get(e, "last_name")) == who)
        found = i;
    }
    const std::string lead = "Row " + std::to_string(r + 1) + ": ";
    // The empty cell needs its own test, since it would equal the id of an employee stored without
    // one.
    if (who.empty() || found == employees.size())
      return refusedWith(lead + "no employee " + quote(trim(cell(line, "employee"))) + ".");
    auto row = contributionRow(cell(line, "plan"), cell(line, "year"), cell(line, "amount"),
                               cell(line, "other_hours"), yes(cell(line, "exempt")));
    if (!row) return refusedWith(lead + row.error().message);
    rows.emplace_back(found, std::move(*row));
  }
  if (rows.empty()) return refusedWith("The file has no contributions.");
  // Rows are placed in file order, so of two with the same employee, plan and year the later one
  // stays, though the message counts both.
  for (auto& [i, row] : rows) placeContribution(employees[i].get_object(), std::move(row));
  return saveEmployees(store, std::move(before), -1,
                       std::to_string(rows.size()) + (rows.size() == 1 ? " contribution" : " contributions") +
                           " imported.");
}

namespace {

std::string creditableText(const FringeYear& y) {
  // Exempt is tested first because creditable() gives -1 for it too, which would otherwise read as
  // "no hours".
  if (y.exempt) return "exempt: credited as contributed";
  const Hundredths c = y.creditable();
  return c < 0 ? "no hours" : hundredthsText(c);
}

}  // namespace

namespace {

// A row's plan, year, contribution, hours and creditable rate.
std::array<std::string, 5> yearFields(const FringeYear& y) {
  // Callers pick these fields by position, so a change of order here must be carried into
  // fringeText and fringeYearRows.
  return {y.plan, y.year, "contribution " + hundredthsText(y.contribution),
          "hours " + hundredthsText(y.programHours) + " + other " + hundredthsText(y.otherHours) + " = " +
              hundredthsText(y.allHours()),
          "creditable " + creditableText(y)};
}

// The weeks left out after `between`, when there are any.
std::string leftOutField(const FringeYear& y, std::string_view between) {
  return y.weeksLeftOut ? std::string(between) + "weeks left out of the year: " + std::to_string(y.weeksLeftOut)
                        : "";
}

std::string joined(std::initializer_list<std::string_view> fields, std::string_view between) {
  std::string out;
  // The separator depends on what is already written, not on the field: an empty first field
  // leaves no separator behind, but an empty later one does.
  for (std::string_view f : fields) out += (out.empty() ? "" : std::string(between)) + std::string(f);
  return out;
}

}  // namespace

// One line per contribution with tabs between the fields. The field for weeks left out comes last
// because it is present only when there are some, so the others keep their places.
std::string fringeText(const std::vector<FringeYear>& rows) {
  std::string out;
  for (const FringeYear& y : rows) {
    const auto f = yearFields(y);
    out += y.lastName + ", " + y.firstName + (y.workerId.empty() ? "" : " (" + y.workerId + ")") + "\t" +
           joined({f[0], f[1], f[2], f[3], f[4]}, "\t") + leftOutField(y, "\t") + "\n";
  }
  if (rows.empty()) out += "No fringe contributions entered.\n";
  return out;
}

// Gives two lines: plan, year and rate first, then, indented, the contribution and hours the rate
// comes from.
std::vector<std::string> fringeYearRows(const FringeYear& y) {
  const auto f = yearFields(y);
  return {joined({f[0], f[1], f[4]}, "  |  "), "      " + joined({f[2], f[3]}, "  |  ") + leftOutField(y, "  |  ")};
}

// Builds the worksheet for all employees and then drops the others, so it costs as much as the
// full one. What remains is ordered by plan, then year.
std::vector<FringeYear> employeeFringeWorksheet(const Store& store, std::string_view employeeId) {
  std::vector<FringeYear> rows = fringeWorksheet(store, "").value_or(std::vector<FringeYear>{});
  std::erase_if(rows, [&](const FringeYear& y) { return y.employeeId != employeeId; });
  return rows;
}

std::vector<Sheet> fringeSheets(const std::vector<FringeYear>& rows) {
  Sheet s{"Fringe annualization", {}, true};
  SheetRow head;
  for (std::string_view t : {"Last name", "First name", "Worker ID", "Plan", "Year", "Contribution",
                             "Hours in the program", "Other hours", "All hours", "Creditable per hour", "Exempt",
                             "Weeks left out"})
    head.push_back(SheetCell::headingCell(t));
  s.rows.push_back(std::move(head));
  for (const FringeYear& y : rows) {
    const Hundredths c = y.creditable();
    // The cells must stay in the order of the headings above. Without a rate the creditable column
    // holds words instead of a figure, so that -1 never reaches the sheet.
    s.rows.push_back({SheetCell::textCell(y.lastName), SheetCell::textCell(y.firstName),
                      SheetCell::textCell(y.workerId), SheetCell::textCell(y.plan),
                      SheetCell::numberCell(y.year, -1), SheetCell::figure(hundredthsText(y.contribution)),
                      SheetCell::figure(hundredthsText(y.programHours)), SheetCell::figure(hundredthsText(y.otherHours)),
                      SheetCell::figure(hundredthsText(y.allHours())),
                      c < 0 ? SheetCell::textCell(creditableText(y)) : SheetCell::figure(hundredthsText(c)),
                      SheetCell::textCell(y.exempt ? "Yes" : ""),
                      SheetCell::numberCell(std::to_string(y.weeksLeftOut), -1)});
  }
  return {std::move(s)};
}

Result<std::string> fringeFileBytes(const std::vector<FringeYear>& rows, const std::filesystem::path& path) {
  // Both documents are passed as functions, so neither is built unless reportFileBytes calls for
  // it.
  return reportFileBytes(path, [&] { return fringePDF(rows); }, [&] { return fringeSheets(rows); });
}

std::string fringeSavedMessage(const std::filesystem::path& path) {
  return "Fringe worksheet saved:\r\n" + pathText(path);
}

}  // namespace ww

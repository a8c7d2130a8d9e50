/*
 * Turns a wage determination text, CSV or XLSX file into a rate table for one project, words what
 * it would change, and edits or looks up single rows of that table. An import goes from
 * readRatesFile to planRatesImport, which leaves the store alone, then through the preview to
 * applyRatesImport. Row edits work on a copy of the table, and the import and both row edits end
 * in replaceTable, which saves or restores. The remaining functions write display text or fill
 * worker entries from the table of the week's project.
 */
#include "app/rates.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/import.h"
#include "app/projects.h"
#include "payroll/tabular.h"
#include "payroll/wage_rates.h"
#include "payroll/wd_text.h"
#include "xlsx/xlsx.h"

namespace ww {

namespace {

// Replaces the project's table (nullopt: removes it) and saves.
Outcome replaceTable(Store& store, int project, std::optional<Value> table, int index, std::string message) {
  return replaceProjectPart(store, project, kRatesKey, std::move(table), index, std::move(message));
}

// Stops at the first amount rateAmount rejects; basic is tried first, so when both are wrong the
// message is about basic.
Status checkAmounts(std::string_view basic, std::string_view fringe) {
  for (auto [name, value] : {std::pair{"basic", basic}, std::pair{"fringe", fringe}})
    if (auto n = rateAmount(name, value); !n) return std::unexpected(n.error());
  return {};
}

std::string money2(std::string_view v) {
  // The amount as typed, with at least two decimals ("33" -> "33.00").
  std::string t = trim(v);
  // Text that does not parse as a number goes back trimmed but otherwise as typed; setRateRow runs
  // checkAmounts before it gets here.
  auto n = decText(t);
  if (!n) return t;
  std::string plain = t;
  std::erase(plain, '$');
  std::erase(plain, ',');
  std::size_t dot = plain.find('.');
  // The difference counts the point and the digits after it: "33.5" gives 2 and is padded to
  // "33.50", while "33.125" gives 4 and keeps its third decimal.
  if (dot == std::string::npos || plain.size() - dot < 3) return fixed(*n, 2);
  return plain;
}

}  // namespace

Result<std::string> readRatesFile(const std::filesystem::path& path) {
  // Which reader will take the bytes is not settled until planRatesImport, so the larger of the
  // two limits applies here.
  return readFileHead(path, std::max(kMaxWorksheetBytes, kMaxWdBytes) + 1);
}

Result<RatesPlan> planRatesImport(const Store& store, int project, std::string_view fileName,
                                  std::string_view bytes) {
  const Value* p = savedProjectAt(store, project);
  if (!p) return err(std::string(kSelectProjectFirst));
  RatesPlan plan;
  plan.project = project;
  plan.fileName = pathText(pathFromText(fileName).filename());
  // The name decides first, in any letter case. The content is looked at only when the name ends
  // in neither .xlsx nor .csv, so a .csv file is parsed as CSV even if its text resembles a wage
  // determination.
  const std::string name = lower(fileName);
  if (name.ends_with(".xlsx")) {
    auto sheet = readSheetGrid(bytes);
    if (!sheet) return std::unexpected(sheet.error());
    auto t = rateTableFromGrid(sheet->rows, sheet->rowCount, plan.fileName);
    if (!t) return std::unexpected(t.error());
    plan.kind = "XLSX";
    plan.table = std::move(*t);
  } else if (name.ends_with(".csv") || !looksLikeWdText(bytes)) {
    Grid grid;
    auto count = parseCSV(bytes, grid);
    if (!count) return std::unexpected(count.error());
    auto t = rateTableFromGrid(grid, *count, plan.fileName);
    if (!t) return std::unexpected(t.error());
    plan.kind = "CSV";
    plan.table = std::move(*t);
  } else {
    auto wd = parseWdText(bytes);
    if (!wd) return std::unexpected(wd.error());
    plan.kind = "wage determination";
    // Only this branch fills `unread`, so the preview has no section of unread lines for a CSV or
    // XLSX file.
    plan.unread = wd->unread;
    plan.table = rateTableFromWd(*wd, plan.fileName);
  }
  // All three readers meet here, so a plan that is returned has passed checkRateTable whatever its
  // file kind.
  if (auto ok = checkRateTable(plan.table); !ok) return std::unexpected(ok.error());
  const Value* current = p->get_object().if_contains(kRatesKey);
  // A project without a table is compared as a null value, so the first import takes the same path
  // as a later one.
  plan.changes = rateTableChanges(current ? *current : Value(), plan.table);
  return plan;
}

std::string ratesPreviewText(const RatesPlan& plan) {
  const Value table(plan.table);
  std::string s = "Wage rates import preview\r\n\r\nFile: " + plan.fileName + " (" + plan.kind + ")\r\n";
  if (!get(table, "decision").empty())
    s += "Wage determination: " + get(table, "decision") + ", modification " + get(table, "modification") + " (" +
         get(table, "published") + ")\r\n";
  s += "Rows: " + std::to_string(listOf(table, "rows").size()) + "\r\n";
  // A message box shows only so much: the first changes, then a count.
  constexpr std::size_t kShown = 25;
  if (plan.changes.empty()) {
    s += "\r\nNo changes against the current wage rates.\r\n";
  } else {
    s += "\r\nChanges (" + std::to_string(plan.changes.size()) + "):\r\n";
    for (std::size_t i = 0; i < plan.changes.size() && i < kShown; ++i) s += plan.changes[i] + "\r\n";
    // With 30 changes, 25 are listed and this line says "... and 5 more"; with exactly 25 it is
    // left out.
    if (plan.changes.size() > kShown) s += "... and " + std::to_string(plan.changes.size() - kShown) + " more\r\n";
  }
  if (!plan.unread.empty()) {
    s += "\r\nLines not read as rates (" + std::to_string(plan.unread.size()) + "):\r\n";
    for (std::size_t i = 0; i < plan.unread.size() && i < kShown; ++i) s += plan.unread[i] + "\r\n";
    if (plan.unread.size() > kShown) s += "... and " + std::to_string(plan.unread.size() - kShown) + " more\r\n";
  }
  return s;
}

std::string ratesPreviewQuestion(const RatesPlan& plan) {
  return ratesPreviewText(plan) + "\r\nYES: Replace the project's wage rates.\r\nNO: Do nothing.";
}

// The plan holds the project as a list index and is not matched to the project again here, so the
// project list must keep its order between planning and applying.
Outcome applyRatesImport(Store& store, const RatesPlan& plan) {
  const std::size_t rows = listOf(plan.table, "rows").size();
  // The outcome's number is the row count here, not the index of a row as in setRateRow.
  return replaceTable(store, plan.project, Value(plan.table), static_cast<int>(rows),
                      "Wage rates imported: " + std::to_string(rows) + " rows.");
}

Outcome setRateRow(Store& store, int project, int row, std::string_view classification, std::string_view basic,
                   std::string_view fringe) {
  const Value* p = savedProjectAt(std::as_const(store), project);
  if (!p) return refusedWith(kSelectProjectFirst);
  if (trim(classification).empty()) return refusedWith("Enter the classification.");
  if (auto ok = checkAmounts(basic, fringe); !ok) return refusedWith(ok.error().message);
  // The edit is made on a copy, or on a new table with an empty row list when the project has
  // none. The project itself changes only in replaceTable, so a refusal further down leaves it as
  // it was.
  Value table = rateTable(*p) ? Value(*rateTable(*p)) : Value(Record{{"rows", List()}});
  Value& rowsValue = table.get_object()["rows"];
  if (!rowsValue.is_array()) rowsValue = List();
  List& rows = rowsValue.get_array();
  // Both amounts are brought to their stored form first, so the comparison with the old fringe
  // below is between like texts.
  const std::string b = money2(basic), f = money2(fringe);
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) {
    // The limit matters only when appending; rows of a full table can still be changed.
    if (rows.size() >= kMaxRateRows) return refusedWith("wage rates: at most " + std::to_string(kMaxRateRows) + " rows");
    rows.emplace_back(manualRateRow(classification, b, f));
    row = static_cast<int>(rows.size() - 1);
  } else {
    Value& r = rows[static_cast<std::size_t>(row)];
    if (!r.is_object()) r = Record();
    Record& rec = r.get_object();
    // This must come before "fringe" is overwritten below. fringe_text is replaced only when the
    // amount differs: typing "12.5" over a stored "12.50" becomes "12.50" and leaves the source's
    // wording in place.
    if (get(rec, "fringe") != f) rec["fringe_text"] = f;
    rec["classification"] = trim(classification);
    rec["basic"] = b;
    rec["fringe"] = f;
  }
  return replaceTable(store, project, std::move(table), row, "Wage rate saved.");
}

Outcome removeRateRow(Store& store, int project, int row) {
  const Value* p = savedProjectAt(std::as_const(store), project);
  if (!p) return refusedWith(kSelectProjectFirst);
  if (!rateTable(*p) || row < 0 || static_cast<std::size_t>(row) >= rateRows(*p).size())
    return refusedWith("Select a wage rate row first.");
  Value table(*rateTable(*p));
  List& rows = table.get_object()["rows"].get_array();
  // Later rows move up by one, so an index held for any of them no longer fits.
  rows.erase(rows.begin() + row);
  // The table stays on the project even when its last row goes, with its header keys and an empty
  // row list. The -1 stands for no row.
  return replaceTable(store, project, std::move(table), -1, "Wage rate removed.");
}

Result<int> rateRowByClassification(const Store& store, int project, std::string_view classification) {
  const Value* p = savedProjectAt(store, project);
  if (!p) return err(std::string(kSelectProjectFirst));
  const std::string key = classificationKey(classification);
  const List& rows = rateRows(*p);
  std::vector<int> hits;
  std::string names;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].is_object() && classificationKey(get(rows[i], "classification")) == key) {
      hits.push_back(static_cast<int>(i));
      // The source goes beside each name, since the matching classifications may read alike and
      // the user has to tell the rows apart.
      names += (names.empty() ? "" : ", ") + get(rows[i], "classification") + " (" +
               rateSource(rows[i].get_object()) + ")";
    }
  // Several matches are an error and not a pick of the first, while no match is a normal result of
  // -1 that callers must check before using it as an index.
  if (hits.size() > 1)
    return err(quote(classification) + " matches " + std::to_string(hits.size()) + " rows of the wage rates: " + names);
  return hits.empty() ? -1 : hits.front();
}

std::string ratesHeading(const Value& project) {
  const Record* t = rateTable(project);
  if (!t) return "No wage rates yet";
  const Value tv(*t);
  std::string rows = std::to_string(rateRows(project).size()) + " rows";
  if (get(tv, "decision").empty()) return "Wage rates entered by hand or from a worksheet, " + rows;
  std::string s = "WD " + get(tv, "decision");
  // Modification and date each drop out when empty, so a table with only a decision number shows
  // no empty brackets.
  if (!get(tv, "modification").empty()) s += ", modification " + get(tv, "modification");
  if (!get(tv, "published").empty()) s += " (" + get(tv, "published") + ")";
  return s + ", " + rows;
}

std::string rateListRow(const Value& row) {
  std::string s = get(row, "classification") + "  |  $" + get(row, "basic") + " + $" + get(row, "fringe");
  if (!get(row, "below_minimum").empty()) s += " **";
  if (!trim(get(row, "footnote")).empty()) s += "  [footnote]";
  const std::string id = trim(get(row, "rate_id"));
  return s + "  |  " + (id.empty() ? "by hand" : id);
}

// Gives the whole Value, where selectedProject gives the Record inside it, because the rate table
// functions used here take a Value.
const Value* weekProjectValue(const Store& store, const Value& week) {
  const std::string pid = get(week, "project_id");
  for (const Value& p : listOf(store.Data, "projects"))
    if (p.is_object() && get(p, "id") == pid) return &p;
  return nullptr;
}

void fillFromWeekProject(const Store& store, const Value& week, Record& entry) {
  if (const Value* p = weekProjectValue(store, week)) fillRequiredRates(entry, *p);
}

void fillFromWeekProject(const Store& store, const Value& week, List& entries) {
  if (const Value* p = weekProjectValue(store, week)) fillRequiredRates(entries, *p);
}

std::string requiredRatesNote(const Store& store, const Value& week, const Value& entry) {
  const Value* p = weekProjectValue(store, week);
  if (!p || !rateTable(*p) || !entry.is_object()) return {};
  auto rows = matchingRates(*p, get(entry, "classification"));
  if (rows.empty()) return "Not on the wage rates: a conformance request is needed.";
  if (rows.size() > 1) return "Matches " + std::to_string(rows.size()) + " wage rate rows: enter the applicable rates.";
  // Exactly one row matches from here on, so rows.front() is that row. The rates can still be not
  // found, and then the note adds that the apprentice percentage is needed.
  RequiredRates req = requiredRatesFor(*p, entry.get_object());
  std::string from = "Wage rates row " + get(*rows.front(), "classification") + " (" + rateSource(*rows.front()) +
                     "): basic $" + req.basic + ", fringe $" + req.fringe;
  if (!req.found) from += " (apprentice: state the percentage in the level)";
  return from;
}

}  // namespace ww

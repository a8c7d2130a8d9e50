// rates: a project's wage determination rate table (the Wage Rates page).
#include <ostream>

#include "app/rates.h"
#include "cli/cli.h"
#include "core/json.h"
#include "payroll/wage_rates.h"

namespace ww::cli {

namespace {

constexpr const char* kLines[] = {
    "rates PROJECT [--json]",
    "rates import PROJECT FILE [--yes]",
    "rates set PROJECT CLASSIFICATION basic=X fringe=Y",
    "rates remove PROJECT CLASSIFICATION",
};

int usageAll(Context& c) { return usage(c, kLines); }

// The document of `rates PROJECT --json`: the table's header fields and its
// rows with every stored key (text); an empty table when there is none.
Value tableDocument(const Value& project) {
  Record doc;
  doc["project"] = get(project, "id");
  // A null table still yields every header key, as empty text, so readers of the JSON need not
  // test for missing keys.
  const Record* t = rateTable(project);
  for (std::string_view k :
       {"decision", "modification", "published", "state", "construction_type", "counties", "source"})
    doc[k] = t ? get(*t, k) : "";
  List notes;
  if (t)
    for (const Value& n : listOf(*t, "notes")) notes.emplace_back(S(n));
  doc["notes"] = std::move(notes);
  List rows;
  for (const Value& r : rateRows(project)) {
    Record row;
    for (std::string_view k : kRateRowKeys) row[k] = get(r, k);
    rows.emplace_back(std::move(row));
  }
  doc["rows"] = std::move(rows);
  return doc;
}

int show(Context& c, const Store& s, int index, bool json) {
  const Value& project = listOf(s.Data, "projects")[static_cast<std::size_t>(index)];
  if (json) {
    c.out << encodeJSON(tableDocument(project)) << "\n";
    return kOk;
  }
  c.out << ratesHeading(project) << "\n";
  for (const Value& r : rateRows(project)) {
    // The last column joins its marks with a space: a row below the minimum with a footnote shows
    // "** footnote", one with only a footnote shows "footnote". A footnote of nothing but blanks
    // does not count.
    std::string flags;
    if (!get(r, "below_minimum").empty()) flags += "**";
    if (!trim(get(r, "footnote")).empty()) flags += flags.empty() ? "footnote" : " footnote";
    c.out << get(r, "classification") << "\t" << get(r, "basic") << "\t" << get(r, "fringe") << "\t"
          << (r.is_object() ? rateSource(r.get_object()) : "") << "\t" << flags << "\n";
  }
  return kOk;
}

}  // namespace

// Checks all the words before the store is opened, then finds the project, which every form needs,
// and only then branches to the subcommand.
int cmdRates(Context& c) {
  const bool json = takeFlag(c, "--json");
  const bool yes = takeFlag(c, "--yes");
  if (c.args.empty()) return usageAll(c);
  const std::string sub = c.args[0];
  const bool isSub = sub == "import" || sub == "set" || sub == "remove";
  // The counts include the subcommand word, so "set" wants 5: itself, the project, the
  // classification and the two amounts. Anything that is no subcommand is read as a project and
  // must stand alone.
  const std::size_t want = sub == "import" ? 3 : sub == "set" ? 5 : sub == "remove" ? 3 : 1;
  if (c.args.size() != want || (json && isSub) || (yes && sub != "import")) return usageAll(c);
  std::string basic, fringe;
  // The two amounts may come in either order, and both must be there. "basic=" with nothing after
  // it passes as empty text, which is left to setRateRow to judge.
  if (sub == "set") {
    for (std::size_t i = 3; i < 5; ++i) {
      const std::string& w = c.args[i];
      if (w.starts_with("basic=")) basic = w.substr(6);
      else if (w.starts_with("fringe=")) fringe = w.substr(7);
      else return usage(c, kLines[2]);
    }
    // Both words have already matched one of the two prefixes, so equal first six characters mean
    // the same key twice: "basic=" against "basic=" is turned away, "basic=" against "fringe" goes
    // on.
    if (c.args[3].substr(0, 6) == c.args[4].substr(0, 6)) return usage(c, kLines[2]);
  }

  auto s = openStore(c);
  if (!s) return kRefused;
  // A subcommand pushes the project to the second word; without one it is the first.
  const int index = indexOfId(*s, "projects", isSub ? c.args[1] : c.args[0]);
  if (index < 0) return refuse(c, "Project not found.");
  if (!isSub) return show(c, *s, index, json);

  if (sub == "import") {
    const std::string& file = c.args[2];
    auto bytes = readRatesFile(pathFromText(file));
    if (!bytes) return refuse(c, bytes.error().message);
    auto plan = planRatesImport(*s, index, file, *bytes);
    if (!plan) return refuse(c, plan.error().message);
    // The preview is printed with --yes too, so the output shows what was about to be replaced.
    // Without --yes the command stops after it and still reports success.
    c.out << withLF(ratesPreviewText(*plan)) << "\n";
    if (!yes) {
      c.out << "Nothing imported: run again with --yes to replace the project's wage rates.\n";
      return kOk;
    }
    return outcomeStatus(c, applyRatesImport(*s, *plan));
  }
  // There are three outcomes: an error, a negative number when no row has this classification, and
  // otherwise the row's index. Remove refuses the negative number, while set hands it on to
  // setRateRow with the typed name.
  auto row = rateRowByClassification(*s, index, c.args[2]);
  if (!row) return refuse(c, row.error().message);
  if (sub == "remove") {
    if (*row < 0) return refuse(c, "No wage rate row for " + quote(c.args[2]) + ".");
    return outcomeStatus(c, removeRateRow(*s, index, *row));
  }
  // A row that is there keeps its name as printed; CLASSIFICATION only finds it.
  const std::string name =
      *row < 0 ? c.args[2]
               : get(rateRows(listOf(s->Data, "projects")[static_cast<std::size_t>(index)])[static_cast<std::size_t>(*row)],
                     "classification");
  return outcomeStatus(c, setRateRow(*s, index, *row, name, basic, fringe));
}

}  // namespace ww::cli

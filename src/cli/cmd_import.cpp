// import: merge worker rows from a CSV or XLSX worksheet, or a time or
// payroll export mapped by its headers, into a week.
#include <ostream>

#include "app/import.h"
#include "cli/cli.h"
#include "core/json.h"

namespace ww::cli {

namespace {

// The document of `import ... --json`: what the preview shows, and after an
// import what it did.
Record planDocument(const ImportPlan& plan) {
  Record doc;
  doc["file"] = plan.fileName;
  doc["rows_in_file"] = static_cast<std::int64_t>(plan.rowsInFile);
  doc["new_rows"] = plan.newRows();
  doc["existing_matches"] = plan.existingMatches();
  doc["matched_by_name"] = plan.matchedByName();
  // A file without a mapping ends its document here, so a script must read "shape" before it looks
  // for columns, left_out, rows or net_pay_differences.
  if (!plan.mapped) {
    doc["shape"] = "entry keys";
    return doc;
  }
  const MappedImport& m = *plan.mapped;
  doc["shape"] = shapeName(m.shape);
  List columns;
  // "from" gives the strongest reason for a column's target: a choice given for this run wins over
  // a remembered one, and "suggested" is what remains when neither flag is set.
  for (const MappedColumn& col : m.columns)
    columns.emplace_back(Record{{"header", col.header},
                                {"target", col.target},
                                {"from", col.given ? "chosen" : col.remembered ? "remembered" : "suggested"},
                                {"first_value", col.firstValue}});
  doc["columns"] = std::move(columns);
  doc["left_out"] = Record{{"other_week", static_cast<std::int64_t>(m.otherWeek)},
                           {"other_job", static_cast<std::int64_t>(m.otherJob)}};
  List rows;
  for (const LandingRow& r : m.landing) {
    Record row{{"worker", r.worker}, {"classification", r.classification}, {"new", r.added}};
    // A row carries either "money" or "days", never both; the shape of the whole file decides
    // which.
    if (m.shape == ExportShape::Register) {
      row["money"] = r.money;
    } else {
      List days;
      for (const std::string& d : r.days) days.emplace_back(d);
      row["days"] = std::move(days);
    }
    rows.emplace_back(std::move(row));
  }
  doc["rows"] = std::move(rows);
  List net;
  for (const std::string& d : m.netDifferences) net.emplace_back(d);
  doc["net_pay_differences"] = std::move(net);
  return doc;
}

}  // namespace

// Plans the import first and applies it afterwards, so a preview and a real import report from the
// same plan. A file that cannot be read or planned is refused before applyImport is reached.
int cmdImport(Context& c) {
  const char* line = "import WEEK FILE (--replace | --keep | --preview) [--map HEADER=TARGET]... [--json]";
  ColumnChoices choices;
  // Each pass takes one --map, so the option may be repeated and the choices keep the order typed.
  // The loop ends when takeOption finds no more.
  for (;;) {
    bool missing = false;
    auto map = takeOption(c, "--map", missing);
    if (missing) return usage(c, line);
    if (!map) break;
    // The split is at the first '=', so a header containing one cannot be named here: "A=B=C"
    // gives header "A" and target "B=C".
    const std::size_t eq = map->find('=');
    if (eq == std::string::npos) return usage(c, line);
    choices.emplace_back(map->substr(0, eq), map->substr(eq + 1));
  }
  const bool replace = takeFlag(c, "--replace");
  const bool keep = takeFlag(c, "--keep");
  const bool preview = takeFlag(c, "--preview");
  const bool json = takeFlag(c, "--json");
  // Exactly one of the three modes must be given: none adds up to 0 and --keep with --preview to
  // 2, and both end in the usage text.
  if (int(replace) + int(keep) + int(preview) != 1 || c.args.size() != 2) return usage(c, line);
  auto s = openStore(c);
  if (!s) return kRefused;
  auto idx = findWeek(c, *s, c.args[0]);
  if (!idx) return kRefused;
  const std::string& file = c.args[1];
  auto bytes = readWorksheetFile(pathFromText(file));
  if (!bytes) return refuse(c, bytes.error().message);
  auto plan = planImport(*s, static_cast<std::ptrdiff_t>(*idx), file, *bytes, choices);
  if (!plan) return refuse(c, plan.error().message);
  // Built before applyImport runs, so its counts describe the plan as it stood before the store
  // was changed; the results are added to the same document later.
  Record doc = planDocument(*plan);
  // The text form prints the plan before anything is applied, so it stays on the output even when
  // the import is then refused. The JSON form holds everything back to print a single document.
  if (!json) {
    c.out << "File: " << plan->fileName << "\n";
    if (const std::string_view note = importEncodingNote(*plan); !note.empty()) c.out << note << "\n";
    c.out << "Rows in file: " << plan->rowsInFile << "\n"
          << "New workers/classifications: " << plan->newRows() << "\n"
          << "Existing matches: " << plan->existingMatches() << "\n";
    if (plan->matchedByName() > 0) c.out << kMatchedByName << plan->matchedByName() << "\n";
    if (plan->mapped)
      for (const std::string& l : mappedSummary(*plan->mapped, plan->mapped->landing.size())) c.out << l << "\n";
  }
  if (preview) {
    if (json) c.out << encodeJSON(doc) << "\n";
    return kOk;
  }
  // Only --replace is passed on; --keep is the false case, and its flag serves just to make the
  // user choose.
  auto done = applyImport(*s, *plan, replace);
  if (!done) return refuse(c, done.error().message);
  if (json) {
    doc["added"] = done->added;
    doc["replaced"] = done->replaced;
    doc["total_rows"] = static_cast<std::int64_t>(done->totalRows);
    c.out << encodeJSON(doc) << "\n";
    return kOk;
  }
  c.out << withLF(importCompleteText(*done)) << "\n";
  return kOk;
}

}  // namespace ww::cli

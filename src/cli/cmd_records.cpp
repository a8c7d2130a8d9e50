// list, show, sample and summary: the record commands.
#include <ostream>

#include "app/backup.h"
#include "app/pdf_history.h"
#include "app/projects.h"
#include "cli/cli.h"
#include "core/json.h"
#include "payroll/week.h"
#include "payroll/week_marks.h"

namespace ww::cli {

namespace {

// Only exactly 1 takes the singular, so zero reads "0 workers".
std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A week for which selectedProject finds nothing gives an empty name, which leaves its column
// blank instead of failing the listing.
std::string projectName(const Store& s, const Value& week) {
  const Record* p = selectedProject(s, week);
  return p ? get(*p, "name") : std::string();
}

// For the text listing only: "no work" stands in place of the count. The JSON document keeps the
// two apart as "workers" and "no_work".
std::string workerCount(const Value& week) {
  return listsNoWork(week) ? "no work" : std::to_string(listOf(week, "entries").size());
}

// The three lists with what a script needs to address their records.
Record listDocument(const Store& s) {
  auto pick = [](const Value& from, std::initializer_list<const char*> keys) {
    Record r;
    for (const char* k : keys) r[k] = get(from, k);
    return r;
  };
  Record doc;
  // Each list is filled completely before the next key is added to the record, because a reference
  // into the record may not survive a new key. Keep that order when adding another list.
  List& projects = doc["projects"].emplace_array();
  for (const Value& p : listOf(s.Data, "projects")) projects.emplace_back(pick(p, {"id", "name"}));
  List& employees = doc["employees"].emplace_array();
  for (const Value& e : listOf(s.Data, "employees"))
    employees.emplace_back(pick(e, {"id", "first_name", "last_name"}));
  List& weeks = doc["weeks"].emplace_array();
  for (const Value& w : listOf(s.Data, "weeks")) {
    Record r = pick(w, {"id", "ending", "payroll_no", "project_id"});
    r["workers"] = listOf(w, "entries").size();
    r["no_work"] = noWorkShowsYes(w);
    addPdfStateKeys(r, pdfStatus(s, w));
    weeks.emplace_back(std::move(r));
  }
  return doc;
}

}  // namespace

// The text form lists projects and weeks only; employees and the PDF state of a week appear just
// with --json.
int cmdList(Context& c) {
  const bool json = takeFlag(c, "--json");
  if (!c.args.empty()) return usage(c, "list [--json]");
  auto s = openStore(c);
  if (!s) return kRefused;
  if (json) {
    c.out << encodeJSON(listDocument(*s)) << "\n";
    return kOk;
  }
  c.out << "PROJECTS\n";
  for (const Value& p : listOf(s->Data, "projects"))
    c.out << get(p, "id") << "\t" << get(p, "name") << "\n";
  c.out << "WEEKS\n";
  for (const Value& w : listOf(s->Data, "weeks")) {
    c.out << get(w, "id") << "\t" << get(w, "ending") << "\t" << get(w, "payroll_no") << "\t"
          << projectName(*s, w) << "\t" << workerCount(w) << "\n";
  }
  return kOk;
}

// show WEEK: the week as records.json holds it (its PDF history among
// it), with the PDF state keys when it has a history.
int cmdShow(Context& c) {
  if (c.args.size() != 1) return usage(c, "show WEEK");
  auto s = openStore(c);
  if (!s) return kRefused;
  auto idx = findWeek(c, *s, c.args[0]);
  if (!idx) return kRefused;
  const Value& week = listOf(s->Data, "weeks")[*idx];
  const PdfStatus pdf = pdfStatus(*s, week);
  if (pdf.state == PdfState::NotSaved || !week.is_object()) {
    c.out << encodeJSON(week) << "\n";
    return kOk;
  }
  // A copy, so that the PDF state keys are added to what is printed and not to the week in the
  // store.
  Record shown = week.get_object();
  addPdfStateKeys(shown, pdf);
  c.out << encodeJSON(Value(std::move(shown))) << "\n";
  return kOk;
}

// Finds what was added by comparing list sizes before and after the merge, so running it again
// when all the records are there reports that nothing was added.
int cmdSample(Context& c) {
  if (!c.args.empty()) return usage(c, "sample");
  auto s = openStore(c);
  if (!s) return kRefused;
  // The sizes are taken as plain numbers before mergeSample runs, since a later count could
  // already include the new records. Both arrays follow the order of the group names.
  std::size_t before[3], i = 0;
  const char* groups[] = {"projects", "employees", "weeks"};
  for (const char* g : groups) before[i++] = listOf(s->Data, g).size();
  auto merged = mergeSample(*s);
  if (!merged) return refuse(c, merged.error().message);
  std::size_t added[3];
  // The sizes are unsigned, so this relies on the merge never shortening a list; 2 projects before
  // and 3 after give 1.
  for (i = 0; i < 3; ++i) added[i] = listOf(*merged, groups[i]).size() - before[i];
  if (added[0] + added[1] + added[2] == 0) {
    c.out << "The sample records are already there; nothing was added.\n";
  } else {
    c.out << "Sample records added: " << plural(added[0], "project", "projects") << ", "
          << plural(added[1], "employee", "employees") << ", " << plural(added[2], "week", "weeks")
          << ".\n";
  }
  return kOk;
}

// The heading is read from the stored week, but the rows come from the result of validateWeek,
// which carries the computed figures. A week that fails validation is refused before anything is
// printed.
int cmdSummary(Context& c) {
  bool asJSON = takeFlag(c, "--json");
  if (c.args.size() != 1) return usage(c, "summary WEEK [--json]");
  auto s = openStore(c);
  if (!s) return kRefused;
  auto idx = findWeek(c, *s, c.args[0]);
  if (!idx) return kRefused;
  const Record& week = listOf(s->Data, "weeks")[*idx].get_object();
  auto result = validateWeek(week);
  if (!result) return refuse(c, result.error().message);
  if (asJSON) {
    c.out << encodeJSON(*result) << "\n";
    return kOk;
  }
  c.out << "Week " << get(week, "id") << " ending " << get(week, "ending") << ", payroll no. "
        << get(week, "payroll_no") << ", " << projectName(*s, week) << "\n";
  c.out << "Worker\tClassification\tST hours\tOT hours\tHours\tGross project\tGross all work"
           "\tDeductions\tNet pay\n";
  for (const Value& e : listOf(*result, "entries")) {
    c.out << get(e, "last_name") << ", " << get(e, "first_name") << "\t" << get(e, "classification");
    // The keys must stay in the order of the last seven headings printed above, since nothing else
    // ties a figure to its column.
    for (const char* k : {"st_hours", "ot_hours", "hours", "gross_project", "gross_all_calc",
                          "total_deductions", "net_pay"})
      c.out << "\t" << get(e, k);
    c.out << "\n";
  }
  c.out << plural(listOf(*result, "entries").size(), "worker", "workers") << "\n";
  return kOk;
}

}  // namespace ww::cli

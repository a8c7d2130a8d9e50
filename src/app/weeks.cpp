/*
 * Builds the rows and defaults of the weekly page and carries out its changes to the store's
 * weeks: saving a header, adding a worker row, removing one. The changing functions share one
 * path: refuse a bad selection, change the record in memory, then call saveOrUndo with a lambda
 * that puts the old value back. Weeks, projects, employees and worker rows are addressed by list
 * position. A week needs an id, which saveWeek gives it, before addEmployeeRow accepts it.
 */
#include "app/weeks.h"

#include <cmath>

#include "app/projects.h"
#include "app/rates.h"
#include "core/date.h"
#include "payroll/sequence.h"
#include "payroll/week.h"

namespace ww {

std::string weekRow(const Store& store, const Value& week) {
  const Record* project = selectedProject(store, week);
  return get(week, "ending") + "  #" + get(week, "payroll_no") + "  " +
         (project ? get(*project, "name") : std::string());
}

std::string workerRow(const Value& entry) {
  return get(entry, "last_name") + ", " + get(entry, "first_name") + "  /  " +
         get(entry, "classification");
}

std::string employeeChoice(const Value& employee) {
  return get(employee, "first_name") + " " + get(employee, "last_name");
}

Record newWeekRecord() {
  Record week;
  week["ending"] = formatDate(todayLocal());
  week["payroll_no"] = "1";
  return week;
}

// "7" and "7.9" both give "8", as the fraction is cut before 1 is added. Text that does not read
// as an amount counts as 0 and gives "1".
std::string nextPayrollNumber(std::string_view payrollNo) {
  return shortestPlain(std::trunc(decText(payrollNo).value_or(0)) + 1);
}

Record newWeekRecord(const Store& store, std::string_view projectId) {
  Record fresh = newWeekRecord();
  // An empty id never matches, even if a project has an empty id itself, so the caller then gets
  // the plain defaults without a project_id.
  bool known = false;
  for (const Value& p : listOf(store.Data, "projects"))
    known = known || (!projectId.empty() && get(p, "id") == projectId);
  if (!known) return fresh;
  fresh["project_id"] = std::string(projectId);

  // The project's last week: the latest ending, then the higher number.
  const Value* last = nullptr;
  long lastEnding = 0;
  double lastNumber = 0;
  for (const Value& w : listOf(store.Data, "weeks")) {
    if (!w.is_object() || get(w, "project_id") != projectId) continue;
    const auto ending = parseDate(get(w, "ending"));
    // A week whose ending is no date cannot be placed in time, so it is never taken as the last
    // one.
    if (!ending) continue;
    const double number = decText(get(w, "payroll_no")).value_or(0);
    // Passes over an earlier ending, or the same ending with a lower number; of two weeks equal in
    // both, the one later in the list wins. Numbers compare as amounts, so 10 ranks above 9, which
    // text order would reverse.
    if (last && (*ending < lastEnding || (*ending == lastEnding && number < lastNumber))) continue;
    last = &w;
    lastEnding = *ending;
    lastNumber = number;
  }
  if (!last) return fresh;
  // Past 9999-12-31 there is no next week ending: today's date stays.
  if (lastEnding + 7 <= lastDay()) fresh["ending"] = formatDate(lastEnding + 7);
  fresh["payroll_no"] = nextPayrollNumber(get(*last, "payroll_no"));
  for (const FormField& f : weekCertifyingFields) fresh[f.key] = get(*last, f.key);
  return fresh;
}

Status newWeekFitsItsProject(const Store& store, const Value& week) {
  const SequenceFindings found = checkSequence(week, otherWeeksOfProject(listOf(store.Data, "weeks"), week));
  if (found.errors.empty()) return {};
  std::string message;
  for (const std::string& e : found.errors) message += (message.empty() ? "" : " ") + e;
  return err(message);
}

int weekFormProject(const Store& store, const Value& week) {
  const List& projects = listOf(store.Data, "projects");
  if (projects.empty()) return -1;
  const std::string pid = get(week, "project_id");
  // Counts down so that the last match wins. The test lowers i before the body runs, so the body
  // sees index 0 but never a wrapped unsigned value.
  for (std::size_t i = projects.size(); i-- > 0;)
    if (get(projects[i], "id") == pid) return static_cast<int>(i);
  return 0;
}

const Record* savedWeek(const Store& store, int index) {
  const Record* w = recordAt(store, "weeks", index);
  return w && !get(*w, "id").empty() ? w : nullptr;
}

Record* savedWeek(Store& store, int index) {
  Record* w = recordAt(store, "weeks", index);
  return w && !get(*w, "id").empty() ? w : nullptr;
}

Outcome saveWeek(Store& store, int index, const WeekForm& form) {
  const List& projects = listOf(store.Data, "projects");
  if (projects.empty()) return refusedWith("Create a project first.");
  if (form.project < 0 || static_cast<std::size_t>(form.project) >= projects.size())
    return refusedWith("Choose a project.");

  Record week;
  week["ending"] = storedDate(formValue(form.values, "ending"));
  week["payroll_no"] = formValue(form.values, "payroll_no");
  week["final"] = form.final;
  week["project_id"] = get(projects[static_cast<std::size_t>(form.project)], "id");
  for (const FormField& f : weekCertifyingFields) week[f.key] = formValue(form.values, f.key);

  List& weeks = groupList(store, "weeks");
  // With 3 weeks in the list, index -1 or 3 adds a week and 0 to 2 replace one.
  const bool append = index < 0 || static_cast<std::size_t>(index) >= weeks.size();
  // Carries over only the keys not set above, so the form's values win over the old ones while id,
  // entries and the rest stay.
  if (!append)
    if (const Record* old = weeks[static_cast<std::size_t>(index)].if_object())
      for (const auto& kv : *old)
        if (!week.contains(kv.key())) week[kv.key()] = kv.value();
  // Must follow the carry-over: contains then tells whether the old week had the mark, and a "No"
  // overwrites an old true.
  if (form.noWork || week.contains("no_work")) week["no_work"] = form.noWork;
  if (!week.contains("entries")) week["entries"] = List();
  // Checks the local record, so a week that fails never replaces one in the list.
  if (auto v = validateWeek(week); !v) return failedWith(v.error());

  std::function<void(Store&)> undo;
  if (append) {
    week["id"] = nowID("week");
    // A new week joins the list before the sequence check and is taken out again on a clash;
    // nothing has been saved by then.
    weeks.emplace_back(std::move(week));
    if (auto fits = newWeekFitsItsProject(store, weeks.back()); !fits) {
      weeks.pop_back();
      return failedWith(fits.error());
    }
    index = static_cast<int>(weeks.size() - 1);
    // Drops the last week, which is right only while the new one is still at the end of the list.
    undo = [](Store& s) { groupList(s, "weeks").pop_back(); };
  } else {
    Value previous = std::move(weeks[static_cast<std::size_t>(index)]);
    weeks[static_cast<std::size_t>(index)] = std::move(week);
    // The old week moves into the lambda and out again when it runs, so it can be restored only
    // once.
    undo = [index, previous = std::move(previous)](Store& s) mutable {
      groupList(s, "weeks")[static_cast<std::size_t>(index)] = std::move(previous);
    };
  }
  auto saved = saveOrUndo(store, undo);
  if (!saved) return failedWith(saved.error());
  return succeeded(index);
}

namespace {

// The week's entries as a list, made one when missing or not a list.
List& entriesOf(Record& week) {
  Value& v = week["entries"];
  // Overwrites a value that is not a list, so a caller that must be able to restore it has to copy
  // it first.
  if (!v.is_array()) v = List();
  return v.get_array();
}

}  // namespace

Record employeeRow(const Store& store, const Value& week, const Value& employee) {
  Record entry;
  for (std::string_view key : fields) entry[key] = get(employee, key);
  for (int d = 1; d <= 7; ++d) {
    entry[dayKey(d, false)] = "0";
    entry[dayKey(d, true)] = "0";
  }
  // Comes last, so what it fills in from the week's project is not overwritten by the employee's
  // copied values.
  fillFromWeekProject(store, week, entry);
  return entry;
}

Outcome addEmployeeRow(Store& store, int week, int employee) {
  Record* w = savedWeek(store, week);
  if (!w) return refusedWith("Save the payroll week before adding workers.");
  const Record* emp = recordAt(store, "employees", employee);
  if (!emp) return refusedWith("Choose a saved employee.");

  Record entry = employeeRow(store, listOf(store.Data, "weeks")[static_cast<std::size_t>(week)], Value(*emp));
  // Taken before entriesOf can create or replace the value. Left empty when the week had no
  // "entries" key, so the undo erases the key instead of leaving an empty list.
  std::optional<Value> previous;
  if (const Value* v = w->if_contains("entries")) previous = *v;
  List& entries = entriesOf(*w);
  entries.emplace_back(std::move(entry));
  const int row = static_cast<int>(entries.size() - 1);
  auto saved = saveOrUndo(store, [&](Store& s) {
    Record* again = recordAt(s, "weeks", week);
    if (!again) return;
    if (previous)
      (*again)["entries"] = std::move(*previous);
    else
      again->erase("entries");
  });
  if (!saved) return failedWith(saved.error());
  return succeeded(row);
}

Outcome removeWorker(Store& store, int week, int entry) {
  Record* w = recordAt(store, "weeks", week);
  // A missing week counts as one without entries, so the bounds check refuses it and w is not null
  // after that.
  const List& current = w ? listOf(*w, "entries") : listOf(Record(), "entries");
  if (entry < 0 || static_cast<std::size_t>(entry) >= current.size())
    return refusedWith("Select a worker first.");

  List& entries = entriesOf(*w);
  Value removed = std::move(entries[static_cast<std::size_t>(entry)]);
  entries.erase(entries.begin() + entry);
  auto saved = saveOrUndo(store, [&](Store& s) {
    Record* again = recordAt(s, "weeks", week);
    if (!again) return;
    List& list = entriesOf(*again);
    // Puts the row back where it was; the position is capped at the list's size so the insert
    // cannot go past its end.
    list.insert(list.begin() + std::min<std::size_t>(static_cast<std::size_t>(entry), list.size()),
                std::move(removed));
  });
  if (!saved) return failedWith(saved.error());
  return succeeded(-1);
}

}  // namespace ww

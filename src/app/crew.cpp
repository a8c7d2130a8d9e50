/*
 * Brings the workers of a project's previous saved week onto a later one. The new rows are all
 * built in a separate list before the week is touched, so a refusal leaves the store as it was.
 * Only then are they appended and saved, and cut off again when the save fails.
 */
#include "app/crew.h"

#include <set>

#include "app/shown_rows.h"
#include "app/weeks.h"
#include "payroll/entry.h"

namespace ww {

int previousWeekOfProject(const Store& store, int week) {
  const Record* w = savedWeek(store, week);
  if (!w) return -1;
  const ShownRows sequence = weeksOfProject(store, get(*w, "project_id"));
  // A week without a project gets no previous week; otherwise all weeks lacking a project would
  // count as one sequence.
  const int row = get(*w, "project_id").empty() ? -1 : sequence.rowOf(week);
  if (row < 0) return -1;
  // Older weeks have higher rows, so the search goes down from the week's own row and passes over
  // unsaved ones.
  for (int older = row + 1; older < static_cast<int>(sequence.size()); ++older)
    if (savedWeek(store, sequence.recordAt(older))) return sequence.recordAt(older);
  return -1;
}

Outcome addLastWeeksCrew(Store& store, int week) {
  if (!savedWeek(store, week)) return refusedWith("Save the payroll week before adding workers.");
  const int previous = previousWeekOfProject(store, week);
  if (previous < 0) return refusedWith("This project has no earlier week to take the crew from.");

  const List& weeks = listOf(store.Data, "weeks");
  const Value& thisWeek = weeks[static_cast<std::size_t>(week)];
  const Value& lastWeek = weeks[static_cast<std::size_t>(previous)];
  std::set<std::string> onWeek;
  for (const Value& e : listOf(thisWeek, "entries")) onWeek.insert(entryIdentity(e));
  const List& employees = listOf(store.Data, "employees");

  List added;
  for (const Value& e : listOf(lastWeek, "entries")) {
    // The insert does two checks at once: it fails for a worker already on this week and for a
    // second row of the same identity in last week's list.
    if (!e.is_object() || !onWeek.insert(entryIdentity(e)).second) continue;
    const Value* employee = nullptr;
    for (const Value& candidate : employees)
      if (candidate.is_object() && entryIdentity(candidate) == entryIdentity(e)) {
        employee = &candidate;
        break;
      }
    if (employee) {
      added.emplace_back(employeeRow(store, thisWeek, *employee));
      continue;
    }
    Value source = e;
    for (std::string_view amount : {"gross_all", "tax_withheld", "fica", "other_deductions"})
      source.as_object().erase(amount);
    added.emplace_back(employeeRow(store, thisWeek, source));
  }
  if (added.empty())
    return refusedWith("Every worker of the week ending " + get(lastWeek, "ending") + " is on this week already.");

  Record* w = savedWeek(store, week);
  Value& entries = (*w)["entries"];
  if (!entries.is_array()) entries = List();
  // The old length is both the index of the first added row and the length the undo cuts back to.
  const std::size_t before = entries.get_array().size();
  const std::size_t count = added.size();
  for (Value& row : added) entries.get_array().emplace_back(std::move(row));
  auto saved = saveOrUndo(store, [&](Store& s) {
    if (Record* again = recordAt(s, "weeks", week))
      if (Value* list = again->if_contains("entries"); list && list->is_array()) list->get_array().resize(before);
  });
  if (!saved) return failedWith(saved.error());
  return succeeded(static_cast<int>(before),
                   "Added " + std::to_string(count) + " worker(s) from the week ending " + get(lastWeek, "ending") +
                       ".");
}

}  // namespace ww

/*
 * Asks about and carries out the deletion of weeks, employees and projects. The question functions
 * only read the store and give either a question or a refusal. The delete functions check the
 * record again themselves, since the store may have changed after the question, and then share one
 * routine that removes, saves and undoes.
 */
#include "app/delete.h"

#include <algorithm>

#include "app/pdf_history.h"
#include "app/projects.h"
#include "app/rates.h"
#include "app/weeks.h"
#include "payroll/wage_rates.h"

namespace ww {

namespace {

constexpr std::string_view kSelectWeek = "Select and save a payroll week first.";
constexpr std::string_view kSelectEmployee = "Select and save an employee first.";

// A filled refusal with an empty question is what marks a delete as not possible; deleteProject
// tests exactly that.
DeleteQuestion refused(std::string_view why) { return {{}, std::string(why)}; }

// "1 worker row" / "3 worker rows".
std::string counted(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The record at index of the group, when it is a saved one (it has an id).
const Record* savedRecord(const Store& store, std::string_view group, int index) {
  // An index without a record and a record without an id both give nullptr, so callers need a
  // single test.
  const Record* r = recordAt(store, group, index);
  return r && !get(*r, "id").empty() ? r : nullptr;
}

// Takes record `index` out of the group and saves; put back in its place
// when the save fails.
Outcome removeAndSave(Store& store, std::string_view group, int index, bool clean, std::string_view done) {
  List& list = groupList(store, group);
  // The index must already be checked by the caller, as nothing here tests its range. The record
  // is moved out before the erase and kept for the undo.
  Value removed = std::move(list[static_cast<std::size_t>(index)]);
  list.erase(list.begin() + index);
  auto saved = saveOrUndo(
      store,
      [&](Store& s) {
        List& again = groupList(s, group);
        // The position is held to the list's present length, because inserting past the end is
        // undefined. The record is moved back in, so this undo can run only once.
        again.insert(again.begin() + std::min<std::size_t>(static_cast<std::size_t>(index), again.size()),
                     std::move(removed));
      },
      clean);
  if (!saved) return failedWith(saved.error());
  // No index is left to select once the record is gone, hence -1.
  return succeeded(-1, std::string(done));
}

// Counts weeks by the project's id. Callers pass a project that savedRecord accepted, so its id is
// not empty and weeks without a project are not counted.
std::size_t weeksOfProject(const Store& store, const Value& project) {
  const std::string id = get(project, "id");
  return static_cast<std::size_t>(std::count_if(listOf(store.Data, "weeks").begin(),
                                                 listOf(store.Data, "weeks").end(),
                                                 [&](const Value& w) { return get(w, "project_id") == id; }));
}

}  // namespace

DeleteQuestion deleteWeekQuestion(const Store& store, int week) {
  const Record* w = savedWeek(store, week);
  if (!w) return refused(kSelectWeek);
  // The index is in range here because savedWeek has found the record. The helpers below take the
  // whole value, not the Record.
  const Value& value = listOf(store.Data, "weeks")[static_cast<std::size_t>(week)];
  std::string q = "Delete payroll " + get(*w, "payroll_no") + " (week ending " + get(*w, "ending") + ")";
  if (const Record* project = selectedProject(store, value)) q += " of " + get(*project, "name");
  const PdfStatus pdf = pdfStatus(store, value);
  if (pdf.state != PdfState::NotSaved) q += ", " + pdfStateText(pdf);
  q += "?\r\n\r\n";
  // One row reads "Its 1 worker row, with hours and pay, is deleted with it."; three read "Its 3
  // worker rows, ... are deleted with it."
  const std::size_t workers = listOf(*w, "entries").size();
  q += workers == 0 ? std::string("It lists no workers.")
                    : "Its " + counted(workers, "worker row", "worker rows") + ", with hours and pay, " +
                          (workers == 1 ? "is" : "are") + " deleted with it.";
  if (pdf.state != PdfState::NotSaved)
    q += "\r\nIts PDF history (" + counted(pdfHistory(value).size(), "saved PDF", "saved PDFs") +
         ") goes with it; the PDF files stay where they were saved.";
  return {q, {}};
}

Outcome deleteWeek(Store& store, int week) {
  if (!savedWeek(store, week)) return refusedWith(kSelectWeek);
  return removeAndSave(store, "weeks", week, true, "Week deleted.");
}

DeleteQuestion deleteEmployeeQuestion(const Store& store, int employee) {
  const Record* e = savedRecord(store, "employees", employee);
  if (!e) return refused(kSelectEmployee);
  const std::string name = employeeChoice(Value(*e));
  const std::string classification = get(*e, "classification");
  return {"Delete employee " + name + (classification.empty() ? "" : " (" + classification + ")") +
              "?\r\n\r\nPayroll weeks keep their own copy of the worker's values: no week changes.",
          {}};
}

Outcome deleteEmployee(Store& store, int employee) {
  if (!savedRecord(store, "employees", employee)) return refusedWith(kSelectEmployee);
  // An employee is saved without the cleaning pass (rates are checked when
  // one is added to a week), and so is deleted.
  return removeAndSave(store, "employees", employee, false, "Employee deleted.");
}

DeleteQuestion deleteProjectQuestion(const Store& store, int project) {
  const Record* p = savedRecord(store, "projects", project);
  if (!p) return refused(kSelectProjectFirst);
  const Value& value = listOf(store.Data, "projects")[static_cast<std::size_t>(project)];
  const std::string name = get(*p, "name");
  // A week refers to its project by id, so deleting a project that has weeks would leave them
  // pointing at nothing.
  if (const std::size_t weeks = weeksOfProject(store, value); weeks > 0)
    return refused(name + " has " + counted(weeks, "payroll week", "payroll weeks") +
                   "; only a project without weeks can be deleted. Delete its weeks first.");
  std::string q = "Delete project " + name + "?\r\n\r\nIt has no payroll weeks.";
  if (rateTable(value)) q += " Its wage rates (" + ratesHeading(value) + ") are deleted with it.";
  return {q, {}};
}

Outcome deleteProject(Store& store, int project) {
  // The question is built again only for its refusal, so a week added since the user was asked
  // still stops the delete, with the same words.
  if (DeleteQuestion q = deleteProjectQuestion(store, project); !q.refusal.empty()) return refusedWith(q.refusal);
  return removeAndSave(store, "projects", project, true, "Project deleted.");
}

}  // namespace ww

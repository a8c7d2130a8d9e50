// Payroll weeks: the weekly page's rows and defaults, saving a week's
// header, adding and removing its workers.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/action.h"
#include "payroll/week_marks.h"  // markShowsYes, finalShowsYes, noWorkShowsYes

namespace ww {

// The certifying official's four fields in section 2 of the weekly page.
inline constexpr std::array<FormField, 4> weekCertifyingFields = {{
    {"certifying_name", "Official name"},
    {"certifying_title", "Title"},
    {"certifying_phone", "Phone"},
    {"certifying_email", "Email"},
}};

// "ending  #payroll_no  project name" (the first project with the week's
// project_id; nothing after the two spaces when none has it).
std::string weekRow(const Store& store, const Value& week);
// "Last, First  /  Classification".
std::string workerRow(const Value& entry);
// "First Last", as the saved-employee list shows an employee.
std::string employeeChoice(const Value& employee);

// The week the form shows in new mode: today's local date as the ending and
// payroll number "1".
Record newWeekRecord();
// The week the form shows in new mode for the project with id `projectId`:
// the week after the project's last one (the latest week ending; of two
// with it, the higher payroll number): its ending 7 days later, the next
// payroll number (nextPayrollNumber) and its certifying official, with the
// project_id. A project without weeks keeps newWeekRecord()'s date and
// number; an id no project has (or none) gives newWeekRecord() itself.
Record newWeekRecord(const Store& store, std::string_view projectId);
// The payroll number after `payrollNo`: read as an amount, cut to its whole
// part, plus 1 (what Copy Next Week gives the copy).
std::string nextPayrollNumber(std::string_view payrollNo);
// A new week of a project may not take a payroll number or a week ending
// that another of the project's weeks has: the payroll sequence's errors
// for it ("The week ending 2026-12-18 of this project also has payroll
// number 1."), one sentence after another; nothing when it has neither.
// `week` may be in the store's list (it is not compared with itself).
Status newWeekFitsItsProject(const Store& store, const Value& week);
// The project list's row for the week: the LAST project whose id is the
// week's project_id, else 0 (the first); -1 when there are no projects.
int weekFormProject(const Store& store, const Value& week);

// The week header as read from the form.
struct WeekForm {
  FormValues values;   // ending, payroll_no and the four certifying keys
  bool final = false;  // "Yes" chosen
  bool noWork = false;  // "No work performed": "Yes" chosen
  int project = -1;    // row of the project list; -1 none chosen
};

// Saves the header as week `index` (below 0 or past the list: a new week
// with a new id, appended). Keeps the keys the form does not show (id,
// entries, remarks, ...); a week without entries gets an empty list.
// `no_work` is written (a boolean) when chosen or when the week had it, so
// a week never marked keeps its records.json bytes. The record must pass
// validateWeek, and a new week newWeekFitsItsProject, before anything
// changes. An edited week is not held to the second: renumbering is how a
// clash is mended, and a swap of two numbers passes through one.
Outcome saveWeek(Store& store, int index, const WeekForm& form);

// The saved week at index, or nullptr (no week, or one never saved).
const Record* savedWeek(const Store& store, int index);
Record* savedWeek(Store& store, int index);

// A worker row of `week` copied from `employee` (the 25 entry fields as
// text, every day "0", required rates from the project's wage rates).
Record employeeRow(const Store& store, const Value& week, const Value& employee);
// Appends a worker row copied from employee `employee` to the saved week
// `week` (the 25 entry fields as text, every day "0"); gives its row.
Outcome addEmployeeRow(Store& store, int week, int employee);
// Removes worker row `entry` of the current week.
Outcome removeWorker(Store& store, int week, int entry);

}  // namespace ww

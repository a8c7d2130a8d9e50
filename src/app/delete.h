// Deleting a week, an employee or a project. Each is asked first: the
// question names the record and what goes with it, and the delete itself
// goes through the record's normal save and its refusals (another writer,
// a cleaning that fails), putting everything back when that save fails.
//
// What refers to what: a week names its project by project_id, so a
// project is deleted only without weeks, its wage rate table (a key of the
// project record) with it. A worker row is a copy of the employee's values
// with no link back, so deleting an employee changes no week.
#pragma once

#include <string>
#include <string_view>

#include "app/action.h"

namespace ww {

// What to ask before a delete, or why the record cannot be deleted.
struct DeleteQuestion {
  std::string question;  // "Delete ...?" and what goes with it (CR LF lines)
  std::string refusal;   // a notice: nothing is asked and nothing deleted
};

inline constexpr std::string_view kDeleteWeekCaption = "Delete Week";
inline constexpr std::string_view kDeleteEmployeeCaption = "Delete Employee";
inline constexpr std::string_view kDeleteProjectCaption = "Delete Project";

// The saved week at index: "Delete payroll 1 (week ending 2026-12-18) of
// Harbor Pump Station?" and its worker rows; a week saved as PDF is named
// so ("saved as PDF on ..."), with its PDF history said to go with it.
// Refusal: "Select and save a payroll week first.".
DeleteQuestion deleteWeekQuestion(const Store& store, int week);
// Removes the week (its workers and PDF history with it) and saves.
// ok: "Week deleted."
Outcome deleteWeek(Store& store, int week);

// Refusal: "Select and save an employee first.".
DeleteQuestion deleteEmployeeQuestion(const Store& store, int employee);
// Removes the employee with the plain save an employee's edit uses.
// ok: "Employee deleted."
Outcome deleteEmployee(Store& store, int employee);

// Refusals: "Select and save a project first.", and for a project with
// weeks "Harbor Pump Station has 3 payroll weeks; only a project without
// weeks can be deleted. Delete its weeks first.".
DeleteQuestion deleteProjectQuestion(const Store& store, int project);
// Removes the project (its wage rates with it) and saves.
// ok: "Project deleted."
Outcome deleteProject(Store& store, int project);

}  // namespace ww

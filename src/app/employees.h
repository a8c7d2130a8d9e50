// Employees: the form's fields, the list rows and the save.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/action.h"

namespace ww {

// The ten fields of the Employees form, in order.
inline constexpr std::array<FormField, 10> employeeFields = {{
    {"first_name", "First name *"},
    {"last_name", "Last name *"},
    {"worker_id", "Short worker ID / last 4"},
    {"classification", "Job classification *"},
    {"status", "Worker type J / RA"},
    {"st_rate", "Straight-time hourly rate"},
    {"ot_rate", "Overtime hourly rate"},
    {"fringe_credit_rate", "Fringe benefit credit / hr"},
    {"cash_fringe_rate", "Cash fringe / hr"},
    {"fringe_plan_name", "Fringe benefit plan (if any)"},
}};

// The form's boxes after the ten: the apprentice's and the fringe plan's
// details, which Add Worker copies into a row as it copies the rest.
inline constexpr std::array<FormField, 6> employeeDetailFields = {{
    {"apprentice_level", "Apprentice level"},
    {"apprentice_program", "Program"},
    {"apprentice_agency", "Agency"},
    {"fringe_plan_type", "Plan type"},
    {"fringe_plan_number", "Plan number"},
    {"fringe_plan_funded", "Funded / unfunded"},
}};

// employeeFields then employeeDetailFields: every box of the form.
std::vector<FormField> allEmployeeFields();

// The classifications the form's classification box offers: those of every
// project's wage rates, each once (case and spaces aside), by name.
std::vector<std::string> offeredClassifications(const Store& store);

// "Last, First - Classification".
std::string employeeRow(const Value& employee);

// Saves the form as employee `index` (below 0 or past the list: a new
// employee with a new id, appended). An edit keeps every stored key the form
// does not show (the id, values from an import); of employeeDetailFields
// only those `values` holds are written, so a caller without those boxes
// keeps them as stored. Written with the store's plain save: rates are checked
// when the employee is added to a week. Refuses an empty first name, last
// name or classification.
Outcome saveEmployee(Store& store, int index, const FormValues& values);

}  // namespace ww

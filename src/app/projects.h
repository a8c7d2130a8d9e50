// Projects: the form's fields, the list rows and the save.
#pragma once

#include <array>
#include <string>

#include "app/action.h"

namespace ww {

// The seven fields of the Projects form, in reading order.
inline constexpr std::array<FormField, 7> projectFields = {{
    {"name", "Project name *"},
    {"number", "Contract / project number"},
    {"contractor", "Contractor or subcontractor"},
    {"contractor_type", "Contractor type"},
    {"business_address", "Contractor mailing address"},
    {"location", "Project address / location"},
    {"wage_determination", "Wage determination reference"},
}};

// "name  [number]", the brackets also when the number is empty.
std::string projectRow(const Value& project);

// The first project in stored order whose id equals the week's project_id,
// or nullptr.
const Record* selectedProject(const Store& store, const Value& week);

// Saves the form as project `index` (below 0 or past the list: a new
// project with a new id, appended). The saved record holds exactly the seven
// fields and the id. Refuses an empty name ("Enter the project name.").
Outcome saveProject(Store& store, int index, const FormValues& values);

}  // namespace ww

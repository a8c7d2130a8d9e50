// Projects: the form's fields, the list rows and the save.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

inline constexpr std::string_view kSelectProjectFirst = "Select and save a project first.";

// The keys a project keeps beside its form, each with a page of its own: the
// wage determination rate table and the apprenticeship ratios.
extern const std::array<std::string_view, 2> kProjectParts;

// "name  [number]", the brackets also when the number is empty.
std::string projectRow(const Value& project);

// The first project in stored order whose id equals the week's project_id,
// or nullptr.
const Record* selectedProject(const Store& store, const Value& week);

// Saves the form as project `index` (below 0 or past the list: a new
// project with a new id, appended). The saved record holds exactly the seven
// fields, the id and the parts it had (kProjectParts). Refuses an empty
// name ("Enter the project name.").
Outcome saveProject(Store& store, int index, const FormValues& values);

// Project `index` of the stored list when it is a saved record (it has an
// id), else nullptr.
Value* savedProjectAt(Store& store, int index);
const Value* savedProjectAt(const Store& store, int index);

// Puts `part` under `key` of project `index` (nullopt: removes the key) and
// saves; when the save fails the previous value (or its absence) comes
// back. Refusal: "Select and save a project first.". Done: succeeded(result,
// message).
Outcome replaceProjectPart(Store& store, int index, std::string_view key, std::optional<Value> part, int result,
                           std::string message);

}  // namespace ww

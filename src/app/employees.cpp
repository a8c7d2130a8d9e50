/*
 * Supplies the Employees form with its fields, list text and classification choices, and saves it.
 * A save builds a fresh record from the form, checks it, then appends it or merges it over the
 * stored one, with a snapshot of the group for undoing a failed save.
 */
#include "app/employees.h"

#include <algorithm>
#include <set>

#include "payroll/entry.h"
#include "payroll/wage_rates.h"

namespace ww {

std::string employeeRow(const Value& employee) {
  return get(employee, "last_name") + ", " + get(employee, "first_name") + " - " +
         get(employee, "classification");
}

std::vector<FormField> allEmployeeFields() {
  std::vector<FormField> all(employeeFields.begin(), employeeFields.end());
  all.insert(all.end(), employeeDetailFields.begin(), employeeDetailFields.end());
  return all;
}

std::vector<std::string> offeredClassifications(const Store& store) {
  // Each pair holds the match text first, so the sort ignores differences in spelling that
  // matchText removes. The name shown is the first spelling met.
  std::vector<std::pair<std::string, std::string>> offered;
  std::set<std::string> seen;
  for (const Value& project : listOf(store.Data, "projects"))
    for (const Value& row : rateRows(project)) {
      const std::string name = trim(get(row, "classification"));
      if (!name.empty() && seen.insert(matchText(name)).second) offered.emplace_back(matchText(name), name);
    }
  std::ranges::sort(offered);
  std::vector<std::string> names;
  for (auto& o : offered) names.push_back(std::move(o.second));
  return names;
}

Outcome saveEmployee(Store& store, int index, const FormValues& values) {
  Record employee;
  for (const FormField& f : employeeFields) employee[f.key] = formValue(values, f.key);
  for (const FormField& f : employeeDetailFields)
    if (values.contains(f.key)) employee[f.key] = formValue(values, f.key);
  // Checked before the snapshot and any change, so a refusal has nothing to undo.
  if (get(employee, "first_name").empty() || get(employee, "last_name").empty() ||
      get(employee, "classification").empty())
    return refusedWith("Enter first name, last name and classification.");

  GroupSnapshot before = snapshotGroup(store, "employees");
  List& employees = groupList(store, "employees");
  if (index < 0 || static_cast<std::size_t>(index) >= employees.size()) {
    // Only a new employee gets an id here; an edited one takes its old id in the merge below.
    employee["id"] = nowID("emp");
    employees.emplace_back(std::move(employee));
    index = static_cast<int>(employees.size() - 1);
  } else {
    Value& stored = employees[static_cast<std::size_t>(index)];
    // Keys the form did not write are carried over from the stored record, while those it wrote
    // win, even when empty. Without this the replacement would lose the id.
    if (const Record* old = stored.if_object())
      for (const auto& kv : *old)
        if (!employee.contains(kv.key())) employee[kv.key()] = kv.value();
    stored = std::move(employee);
  }
  auto saved = saveOrUndo(
      store, [&](Store& s) { restoreGroup(s, std::move(before)); }, false);
  if (!saved) return failedWith(saved.error());
  return succeeded(index);
}

}  // namespace ww

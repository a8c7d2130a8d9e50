#include "app/employees.h"

namespace ww {

std::string employeeRow(const Value& employee) {
  return get(employee, "last_name") + ", " + get(employee, "first_name") + " - " +
         get(employee, "classification");
}

Outcome saveEmployee(Store& store, int index, const FormValues& values) {
  Record employee;
  for (const FormField& f : employeeFields) employee[f.key] = formValue(values, f.key);
  if (get(employee, "first_name").empty() || get(employee, "last_name").empty() ||
      get(employee, "classification").empty())
    return refusedWith("Enter first name, last name and classification.");

  GroupSnapshot before = snapshotGroup(store, "employees");
  List& employees = groupList(store, "employees");
  if (index < 0 || static_cast<std::size_t>(index) >= employees.size()) {
    employee["id"] = nowID("emp");
    employees.emplace_back(std::move(employee));
    index = static_cast<int>(employees.size() - 1);
  } else {
    Value& stored = employees[static_cast<std::size_t>(index)];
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

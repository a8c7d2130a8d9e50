#include "app/projects.h"

#include "payroll/wage_rates.h"

namespace ww {

std::string projectRow(const Value& project) {
  return get(project, "name") + "  [" + get(project, "number") + "]";
}

const Record* selectedProject(const Store& store, const Value& week) {
  const std::string pid = get(week, "project_id");
  for (const Value& p : listOf(store.Data, "projects"))
    if (p.is_object() && get(p, "id") == pid) return &p.get_object();
  return nullptr;
}

Outcome saveProject(Store& store, int index, const FormValues& values) {
  Record project;
  for (const FormField& f : projectFields) project[f.key] = formValue(values, f.key);
  if (get(project, "name").empty()) return refusedWith("Enter the project name.");

  GroupSnapshot before = snapshotGroup(store, "projects");
  List& projects = groupList(store, "projects");
  if (index < 0 || static_cast<std::size_t>(index) >= projects.size()) {
    project["id"] = nowID("project");
    projects.emplace_back(std::move(project));
    index = static_cast<int>(projects.size() - 1);
  } else {
    // Only the form's fields and the id survive an edit, and the wage
    // rate table, which has its own page.
    const Value& stored = projects[static_cast<std::size_t>(index)];
    project["id"] = get(stored, "id");
    if (const Value* rates = stored.is_object() ? stored.get_object().if_contains(kRatesKey) : nullptr)
      project[kRatesKey] = *rates;
    projects[static_cast<std::size_t>(index)] = std::move(project);
  }
  auto saved = saveOrUndo(store, [&](Store& s) { restoreGroup(s, std::move(before)); });
  if (!saved) return failedWith(saved.error());
  return succeeded(index);
}

}  // namespace ww

/*
 * Stores the project form as records in the store's "projects" list, finds projects by a week's
 * project_id or by list index, and swaps one side table of a project. Writes change the list in
 * memory first, then go through saveOrUndo with a callback that puts the old state back when
 * saving fails. The lookups by index pass over a record without an id, so replaceProjectPart works
 * on saved projects only.
 */
#include "app/projects.h"

#include "payroll/apprentice_ratios.h"
#include "payroll/wage_rates.h"

namespace ww {

const std::array<std::string_view, 2> kProjectParts = {kRatesKey, kRatiosKey};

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

  // Taken before the list is touched, because the undo below puts the whole group back from it.
  GroupSnapshot before = snapshotGroup(store, "projects");
  List& projects = groupList(store, "projects");
  if (index < 0 || static_cast<std::size_t>(index) >= projects.size()) {
    project["id"] = nowID("project");
    projects.emplace_back(std::move(project));
    // The outcome carries the new record's place: with two projects stored, index -1 becomes 2.
    index = static_cast<int>(projects.size() - 1);
  } else {
    // Only the form's fields and the id survive an edit, and the parts
    // that have pages of their own.
    const Value& stored = projects[static_cast<std::size_t>(index)];
    // The record was built from the form alone, so the id is copied over; weeks find their project
    // by it.
    project["id"] = get(stored, "id");
    for (std::string_view key : kProjectParts)
      if (const Value* part = stored.is_object() ? stored.get_object().if_contains(key) : nullptr)
        project[key] = *part;
    // `stored` refers to this very slot, so the id and parts must be copied before it is
    // overwritten.
    projects[static_cast<std::size_t>(index)] = std::move(project);
  }
  auto saved = saveOrUndo(store, [&](Store& s) { restoreGroup(s, std::move(before)); });
  if (!saved) return failedWith(saved.error());
  return succeeded(index);
}

Value* savedProjectAt(Store& store, int index) {
  List& projects = groupList(store, "projects");
  if (index < 0 || static_cast<std::size_t>(index) >= projects.size()) return nullptr;
  Value& p = projects[static_cast<std::size_t>(index)];
  return p.is_object() && !get(p, "id").empty() ? &p : nullptr;
}

const Value* savedProjectAt(const Store& store, int index) {
  const List& projects = listOf(store.Data, "projects");
  if (index < 0 || static_cast<std::size_t>(index) >= projects.size()) return nullptr;
  const Value& p = projects[static_cast<std::size_t>(index)];
  return p.is_object() && !get(p, "id").empty() ? &p : nullptr;
}

Outcome replaceProjectPart(Store& store, int index, std::string_view key, std::optional<Value> part, int result,
                           std::string message) {
  Value* p = savedProjectAt(store, index);
  if (!p) return refusedWith(kSelectProjectFirst);
  std::optional<Value> previous;
  if (const Value* had = p->get_object().if_contains(key)) previous = *had;
  if (part)
    p->get_object()[key] = std::move(*part);
  else
    p->get_object().erase(key);
  // The undo looks the project up again by index and does not rely on the pointer from before the
  // save. An empty `previous` means the key was absent, so it is erased again.
  auto saved = saveOrUndo(store, [&](Store& s) {
    Value* again = savedProjectAt(s, index);
    if (!again) return;
    if (previous)
      again->get_object()[key] = std::move(*previous);
    else
      again->get_object().erase(key);
  });
  if (!saved) return failedWith(saved.error());
  return succeeded(result, std::move(message));
}

}  // namespace ww

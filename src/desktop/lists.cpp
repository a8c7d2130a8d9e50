// The lists that filter or sort: the week lists under the Project filter,
// the Employees list under its search and the weekly page's employees to
// add. Each row stands for a stored record through the page's ShownRows,
// so the selections stay indexes into the stored lists.
#include "app/employees.h"
#include "app/shown_rows.h"
#include "app/weeks.h"

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

namespace {

// The rows of `rows` made by `text` of each stored record of `records`.
std::vector<std::string> rowTexts(const ShownRows& rows, const List& records,
                                  const std::function<std::string(const Value&)>& text) {
  std::vector<std::string> out;
  out.reserve(rows.size());
  for (int i : rows.records) out.push_back(text(records[static_cast<std::size_t>(i)]));
  return out;
}

bool validWeek(int index) { return index >= 0 && static_cast<std::size_t>(index) < allWeeks().size(); }

}  // namespace

int chosenRecord(std::string_view listKey, const ShownRows& rows, std::string_view listtype) {
  return rows.recordAt(sel(ctlOf(listKey), listtype));
}

void weekListWithFilter(Handle weekList, const std::function<std::string(const Value&)>& row, bool firstWhenNone,
                        int x, int y) {
  App& a = app();
  const Store& store = *a.appStore;
  if (projectIndexOf(store, a.weekFilter) < 0) a.weekFilter.clear();
  a.weekRows = weeksOfProject(store, a.weekFilter);
  // The week the page works on is always a row of its list.
  if (validWeek(a.weekSelection) && a.weekRows.rowOf(a.weekSelection) < 0) {
    const std::string project = get(allWeeks()[static_cast<std::size_t>(a.weekSelection)], "project_id");
    a.weekFilter = projectIndexOf(store, project) >= 0 ? project : std::string();
    a.weekRows = weeksOfProject(store, a.weekFilter);
  }
  if (firstWhenNone && a.weekSelection < 0 && a.weekRows.size() > 0) a.weekSelection = a.weekRows.recordAt(0);
  addTexts(weekList, rowTexts(a.weekRows, allWeeks(), row), false);
  setSel(weekList, a.weekRows.rowOf(a.weekSelection), false);

  label("weekfilterheading", "Project", x, y + 4, 58, 22);
  Handle filter = combo("weekfilter", ID_WEEKFILTER, x + 62, y, 250, 240);
  // Not a value of a form: choosing one asks about the form itself.
  a.formKeys.pop_back();
  a.formCombos.erase("weekfilter");
  a.filterRows = projectsByName(store);
  std::vector<std::string> names{std::string(kAllProjects)};
  for (const std::string& name : rowTexts(a.filterRows, allProjects(), [](const Value& p) { return get(p, "name"); }))
    names.push_back(name);
  addTexts(filter, names, true);
  setSel(filter, a.weekFilter.empty() ? 0 : a.filterRows.rowOf(projectIndexOf(store, a.weekFilter)) + 1, true);
}

void weekFilterChosen() {
  App& a = app();
  const int row = sel(ctlOf("weekfilter"), "combo");
  const int project = a.filterRows.recordAt(row - 1);
  const std::string chosen = project < 0 ? std::string() : get(allProjects()[static_cast<std::size_t>(project)], "id");
  if (chosen == a.weekFilter) return;
  if (!leavePage()) {
    setSel(ctlOf("weekfilter"), a.weekFilter.empty() ? 0 : a.filterRows.rowOf(projectIndexOf(*a.appStore, a.weekFilter)) + 1, true);
    return;
  }
  a.weekFilter = chosen;
  const ShownRows rows = weeksOfProject(*a.appStore, chosen);
  // A new week being made stays so; otherwise the list's first week is
  // opened when the one open is not among its rows.
  if (!(a.currentPage == "weeks" && a.weekNew) && rows.rowOf(a.weekSelection) < 0) {
    a.weekSelection = rows.recordAt(0);
    a.entrySelection = -1;
  }
  render();
}

void fillEmployeeList(Handle list) {
  App& a = app();
  a.employeeRows = employeesByName(*a.appStore, a.employeeSearch);
  addTexts(list, rowTexts(a.employeeRows, allEmployees(), [](const Value& e) { return employeeRow(e); }), false);
  setSel(list, a.employeeRows.rowOf(a.empSelection), false);
}

void fillEmployeeChoice(Handle combo) {
  App& a = app();
  a.employeeChoiceRows = employeesByName(*a.appStore);
  addTexts(combo, rowTexts(a.employeeChoiceRows, allEmployees(), employeeChoice), true);
}

void employeeSearchTyped() {
  App& a = app();
  Handle box = ctlOf("empsearch");
  if (box == 0 || a.currentPage != "employees") return;
  const std::string typed = a.ui->windowText(box);
  // A box given back its own text says so too.
  if (typed == a.employeeSearch) return;
  a.employeeSearch = typed;
  // Only the list: the form keeps what is typed in it.
  Handle old = ctlOf("employees");
  if (old == 0) return;
  std::erase(a.transient, old);
  a.widgetRoles.erase(old);
  a.ui->destroyWindow(old);
  fillEmployeeList(employeeList());
}

Handle employeeList() { return list("employees", ID_EMPLIST, 260, 205, 320, 454); }

}  // namespace ww::desktop

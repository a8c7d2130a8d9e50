// The Employees page.
#include "app/delete.h"
#include "app/employees.h"

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

void renderEmployees() {
  App& a = app();
  page("Employees", "Select a saved employee to edit, or create a new record and save it");
  richLabel("emplistheading", "SAVED EMPLOYEES  (click to open)", 260, 179, 350, 20, "section");
  Handle lb = list("employees", ID_EMPLIST, 260, 205, 320, 454);
  const List& employees = allEmployees();
  addRows(lb, employees, employeeRow, false);
  if (!a.employeeNew && a.empSelection < 0 && !employees.empty()) a.empSelection = 0;
  setSel(lb, a.empSelection, false);

  const Record shown = a.employeeNew ? Record() : existing(employees, a.empSelection);
  for (std::size_t i = 0; i < employeeFields.size(); ++i) {
    const FormField& f = employeeFields[i];
    const int x = 640 + 280 * static_cast<int>(i % 2), y = 190 + 84 * static_cast<int>(i / 2);
    field(f.key, f.label, get(shown, f.key), x, y, 255);
  }
  editingLine("formstate", FormKind::Employee, a.employeeNew || shown.empty(), 640, 160, 535);
  button(ID_NEWEMPLOYEE, "New Employee", 260, 670, 170, 38, true);
  button(ID_FRINGE, "Fringe Plans", 440, 670, 140, 38, true);
  button(ID_SAVEEMPLOYEE, "Save Employee", 640, 684, 190, 40, true);
  // On the Save row, at the form's right edge: far from Save.
  button(ID_DELETEEMPLOYEE, "Delete Employee", 985, 684, 190, 40, true);
}

bool saveEmployee() {
  App& a = app();
  const FormValues typed = readForm(employeeFields);
  const std::optional<int> index = saveTarget(FormKind::Employee, a.employeeNew ? -1 : a.empSelection, typed);
  if (!index) return false;
  Outcome o = ww::saveEmployee(*a.appStore, *index, typed);
  if (!showOutcome(o)) return false;
  a.empSelection = o.index;
  a.employeeNew = false;
  render();
  return true;
}

}  // namespace ww::desktop

namespace ww::desktop {

void deleteEmployee() {
  const App& a = app();
  deleteAndShow({ww::deleteEmployeeQuestion, ww::deleteEmployee, kDeleteEmployeeCaption, allEmployees},
                a.employeeNew ? -1 : a.empSelection, [](int row) { app().empSelection = row; });
}

}  // namespace ww::desktop

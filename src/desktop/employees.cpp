// The Employees page.
#include "app/delete.h"
#include "app/employees.h"
#include "app/shown_rows.h"

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

namespace {

// A box of the form: a drop-down for the fixed texts, the classification
// one that offers the wage rates' classifications, else an edit box.
void employeeBox(const FormField& f, const Record& shown, std::span<const std::string> offered, int x, int y,
                 int w) {
  if (const FormChoice* choice = choiceOf(kEmployeeChoices, f.key))
    choiceBox(*choice, f.label, get(shown, f.key), x, y, w);
  else if (f.key == "classification")
    comboField(f.key, f.label, get(shown, f.key), offered, x, y, w);
  else
    field(f.key, f.label, get(shown, f.key), x, y, w);
}

}  // namespace

void renderEmployees() {
  App& a = app();
  page("Employees", "Select a saved employee to edit, or create a new record and save it");
  richLabel("emplistheading", "SAVED EMPLOYEES  (click to open)", 260, 179, 350, 20, "section");
  Handle lb = employeeList();
  const List& employees = allEmployees();
  // The employee the form shows is always a row of the list.
  if (a.empSelection >= 0 && static_cast<std::size_t>(a.empSelection) < employees.size() &&
      employeesByName(*a.appStore, a.employeeSearch).rowOf(a.empSelection) < 0)
    a.employeeSearch.clear();
  // Nothing chosen: the first employee stored, as before the list was
  // sorted (the first row when a search leaves it out).
  if (!a.employeeNew && a.empSelection < 0 && !employees.empty()) {
    const ShownRows found = employeesByName(*a.appStore, a.employeeSearch);
    a.empSelection = found.rowOf(0) >= 0 ? 0 : found.recordAt(0);
  }
  fillEmployeeList(lb);

  const Record shown = a.employeeNew ? Record() : existing(employees, a.empSelection);
  const std::vector<std::string> offered = offeredClassifications(*a.appStore);
  for (std::size_t i = 0; i < employeeFields.size(); ++i) {
    const int x = 640 + 280 * static_cast<int>(i % 2), y = 190 + 84 * static_cast<int>(i / 2);
    employeeBox(employeeFields[i], shown, offered, x, y, 255);
  }
  // The fringe plan's details under its name, in a row of three; the
  // apprentice's under the list.
  struct Place {
    int x, y, w;
  };
  static constexpr Place details[] = {{260, 712, 120}, {390, 712, 110}, {510, 712, 70},
                                      {640, 610, 165}, {825, 610, 165}, {1010, 610, 165}};
  for (std::size_t i = 0; i < employeeDetailFields.size(); ++i)
    employeeBox(employeeDetailFields[i], shown, offered, details[i].x, details[i].y, details[i].w);
  editingLine("formstate", FormKind::Employee, a.employeeNew || shown.empty(), 640, 160, 535);
  button(ID_NEWEMPLOYEE, "New Employee", 260, 670, 170, 38, true);
  // Beside New Employee, under the list it searches: name, worker ID or
  // classification, as typed. Not a box of the form.
  label("empsearchheading", "Search", 440, 679, 54, 22);
  Handle search = nativeWinEx(WS_EX_CLIENTEDGE, "EDIT", a.employeeSearch, ID_EMPSEARCH, 496, 674, 84, 30,
                              ES_AUTOHSCROLL + WS_TABSTOP, true);
  a.ctl.insert_or_assign("empsearch", search);
  button(ID_SAVEEMPLOYEE, "Save Employee", 640, 684, 190, 40, true);
  // Between Save and Delete, in the row the form's actions share.
  button(ID_FRINGE, "Fringe Plans", 845, 684, 125, 40, true);
  // On the Save row, at the form's right edge: far from Save.
  button(ID_DELETEEMPLOYEE, "Delete Employee", 985, 684, 190, 40, true);
}

bool saveEmployee() {
  App& a = app();
  FormValues typed = readForm(employeeFields);
  typed.merge(readForm(employeeDetailFields));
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

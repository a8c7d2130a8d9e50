// The Fringe Plans page, reached from the Employees page for the employee
// chosen there: the employer's contribution to each plan per plan year,
// typed or imported, with the hours of all work in the year and the hourly
// rate it may credit, and the annualization worksheet saved.
#include "app/fringe.h"
#include "app/import.h"
#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

namespace {

// The employee the page is for, or an empty record.
Record fringeEmployee() {
  const App& a = app();
  return a.employeeNew ? Record() : existing(allEmployees(), a.empSelection);
}

std::string employeeName(const Record& e) {
  const std::string id = get(e, "worker_id");
  return get(e, "last_name") + ", " + get(e, "first_name") + (id.empty() ? "" : " (" + id + ")");
}

}  // namespace

void openFringe() {
  if (fringeEmployee().empty()) {
    popup("Select and save an employee first.");
    return;
  }
  go("fringe");
}

void renderFringe() {
  App& a = app();
  const Record employee = fringeEmployee();
  if (employee.empty()) {
    a.currentPage = "employees";
    renderEmployees();
    return;
  }
  page("Fringe Plans",
       "A plan's credit per hour is the year's contribution over the hours of all work in that year, this "
       "program's and any other");
  const std::vector<FringeYear> years = employeeFringeWorksheet(*a.appStore, get(employee, "id"));
  const std::size_t n = years.size();
  richLabel("fringeemployee",
            employeeName(employee) + "  |  " +
                (n == 0 ? std::string("No fringe contributions entered.")
                        : std::to_string(n) + (n == 1 ? " plan year" : " plan years")),
            260, 176, 920, 23, "section");
  Handle lb = list("fringeyears", ID_FRINGELIST, 260, 210, 600, 520);
  for (const FringeYear& y : years)
    for (const std::string& row : fringeYearRows(y)) addList(lb, row, false);

  field("fringe_plan", "Plan *", "", 890, 210, 288);
  field("fringe_year", "Plan year, YYYY *", "", 890, 286, 288);
  field("fringe_amount", "Contribution for the year *", "", 890, 362, 288);
  field("fringe_other", "Other hours in the year, elsewhere", "", 890, 438, 288);
  label("lab_fringe_exempt", "Exempt: vested at once", 890, 514, 288, 20);
  Handle exempt = combo("fringe_exempt", 0, 890, 537, 288, 120);
  addList(exempt, "No", true);
  addList(exempt, "Yes", true);
  setSel(exempt, 0, true);
  button(ID_SAVEFRINGE, "Save Contribution", 890, 590, 288, 38, true);
  button(ID_IMPORTFRINGE, "Import Contributions", 890, 640, 288, 38, true);
  button(ID_EMPLOYEES, "Back to Employees", 260, 750, 290, 40, true);
  button(ID_FRINGESHEET, "Save Worksheet", 890, 750, 290, 40, true);
  label("fringenote",
        "The same plan and year typed again replaces it. Import reads a CSV or Excel file with the columns "
        "employee, plan, year, amount, and optionally other_hours and exempt.",
        260, 796, 920, 40);
}

void saveFringeContribution() {
  App& a = app();
  const Record employee = fringeEmployee();
  Outcome o = setFringeContribution(*a.appStore, get(employee, "id"), trim(getField("fringe_plan")),
                                    trim(getField("fringe_year")), trim(getField("fringe_amount")),
                                    trim(getField("fringe_other")), sel(ctlOf("fringe_exempt"), "combo") == 1);
  // A refusal keeps what was typed.
  if (!showOutcome(o)) return;
  render();
}

void importFringe() {
  App& a = app();
  Result<std::string> chosen = chooseFile(false, kFilterImport, "xlsx");
  if (!chosen) return;
  // The readers refuse a file over their limit in their own words.
  Result<std::string> bytes = readWorksheetFile(pathFromText(*chosen));
  if (!bytes) {
    popup(bytes.error().message);
    return;
  }
  if (!showOutcome(importFringeContributions(*a.appStore, *chosen, *bytes))) return;
  render();
}

void saveFringeWorksheet() {
  App& a = app();
  const Record employee = fringeEmployee();
  const std::vector<FringeYear> years = employeeFringeWorksheet(*a.appStore, get(employee, "id"));
  if (years.empty()) {
    popup("No fringe contributions entered.");
    return;
  }
  saveReportAs({"Save Fringe Worksheet", suggestedReportName("Fringe worksheet", employeeName(employee))},
               [&](const std::filesystem::path& file) { return fringeFileBytes(years, file); }, fringeSavedMessage);
}

}  // namespace ww::desktop

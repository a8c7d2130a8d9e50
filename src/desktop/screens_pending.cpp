// Pages whose screens are not built yet: each shows its title and note, so
// every page name and command already leads somewhere. The screens replace
// these functions one by one.
#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

namespace {

bool weekHasId(const Record& week) { return !get(Value(week), "id").empty(); }

Record selectedEntry(const Record& week) {
  const Value* e = week.if_contains("entries");
  return existing(e ? arr(*e) : arr(Value()), app().entrySelection);
}

}  // namespace

void renderProjects() {
  page("Projects", "Select a saved project to reopen it, or create a new project and click Save");
}

void renderEmployees() {
  page("Employees", "Select a saved employee to edit, or create a new record and save it");
}

void renderWeeks() {
  page("Weekly Payroll",
       "Manage payroll information, certification contacts and workers. Scroll down for more.");
  setupWeekScrollbar();
}

void renderWorkerDetails() {
  Record week = currentWeek();
  if (!weekHasId(week) || selectedEntry(week).empty()) {
    app().currentPage = "weeks";
    renderWeeks();
    return;
  }
  page("Worker Payroll Detail",
       "Edit worker hours, gross wages, withholdings, and fringe information; save changes "
       "before reporting");
}

void renderWeekContact() {
  if (!weekHasId(currentWeek())) {
    app().currentPage = "weeks";
    renderWeeks();
    return;
  }
  page("Certifying Official",
       "Information to print for the authorized contractor representative to review and sign");
}

void renderReports() {
  page("Reports",
       "Generate WH-347 field-aligned review PDFs and check entered rates against your project "
       "wage determination");
}

void renderImport() {
  page("Import Payroll Data",
       "Import a prepared CSV or Excel (.xlsx) payroll worksheet into the selected weekly "
       "payroll record");
}

void renderBackup() {
  page("Backup and Restore", "All records are stored locally in your Windows user profile");
}

// The pages above hold no edit boxes yet, so their actions have nothing to
// read or save.
void saveProject() {}
void saveEmployee() {}
void saveWeek() {}
void importWeek() {}
void addEmployeeRow() {}
void saveHours() {}
void removeWorker() {}
void exportPDF() {}
void previewPDF() {}
void doBackup(bool) {}
void copyWeek() {}
void validateSelected() {}
bool saveWorkerDetails(bool) { return true; }
bool saveWeekContact() { return weekHasId(currentWeek()); }

}  // namespace ww::desktop

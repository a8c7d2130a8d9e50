// Pages whose screens are not built yet: each shows its title and note, so
// every page name and command already leads somewhere. The screens replace
// these functions one by one.
#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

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

// Actions of these pages come with them.
void importWeek() {}
void exportPDF() {}
void previewPDF() {}
void doBackup(bool) {}
void validateSelected() {}

}  // namespace ww::desktop

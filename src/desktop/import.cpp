// The Import page, which leads to the weekly page, and the import of a
// worksheet into the current week with its Yes/No/Cancel preview.
#include "app/import.h"

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

void renderImport() {
  page("Import Payroll Data",
       "Import a prepared CSV or Excel (.xlsx) payroll worksheet into the selected weekly "
       "payroll record");
  label("howto", "1. Create a project and a payroll week on the Weekly Payroll page.", 260, 190,
        920, 26);
  label("howto2", "2. Select the week and click Import CSV / Excel.", 260, 226, 920, 26);
  label("howto3", "3. The file must contain first_name, last_name and classification columns.",
        260, 262, 920, 26);
  label("howto4", "4. Imported rows are reviewed and can be replaced or amended in Excel.", 260,
        298, 920, 26);
  button(ID_WEEKS, "Open Weekly Payroll", 260, 360, 220, 40, true);
  label("importnote",
        "A sample import file is included in the ZIP under "
        "samples/Sample_Weekly_Payroll_Import.xlsx.",
        260, 430, 900, 40);
}

void importWeek() {
  App& a = app();
  Store& store = *a.appStore;
  if (Result<std::size_t> target = importTarget(store, currentWeekIndex()); !target) {
    popup(target.error().message);
    return;
  }
  Result<std::string> chosen = chooseFile(false, kFilterImport, kImportDefaultExtension);
  if (!chosen) return;
  // Never more than the readers accept: a huge file is refused, not loaded.
  Result<std::string> bytes = readWorksheetFile(pathFromText(*chosen));
  if (!bytes) {
    fail(bytes.error());
    return;
  }
  Result<ImportPlan> plan = planImport(store, currentWeekIndex(), *chosen, *bytes);
  if (!plan) {
    // A file of another kind is the user's slip, not a failure.
    if (plan.error().message == kChooseWorksheet) popup(kChooseWorksheet);
    else fail(plan.error());
    return;
  }
  const int answer = a.ui->messageBox(a.hWindow, importPreviewText(*plan), kImportPreviewCaption,
                                      kImportPreviewFlags);
  if (answer != kImportAnswerYes && answer != kImportAnswerNo) return;
  Result<ImportDone> done = applyImport(store, *plan, answer == kImportAnswerYes);
  if (!done) {
    showFailure(done.error());
    return;
  }
  a.entrySelection = -1;
  popup(importCompleteText(*done));
  render();
}

}  // namespace ww::desktop

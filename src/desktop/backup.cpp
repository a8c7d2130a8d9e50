// The Backup and Restore page and its two actions: all records to a file of
// the user's choosing, and back.
#include "app/backup.h"

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

void renderBackup() {
  page("Backup and Restore", "All records are stored locally in your Windows user profile");
  label("loc", "Data folder: " + pathText(app().appStore->root), 260, 190, 980, 40);
  button(ID_BACKUPBTN, "Create Backup File", 260, 250, 220, 40, true);
  button(ID_RESTOREBTN, "Restore Backup File", 500, 250, 220, 40, true);
  button(ID_OPENFOLDER, "Open Data Folder", 740, 250, 220, 40, true);
  label("backupnote",
        "Restoring replaces the current project, employee and payroll records. Back up current "
        "work first.",
        260, 320, 980, 40);
}

void doBackup(bool restore) {
  App& a = app();
  Result<std::string> chosen = chooseFile(!restore, kFilterJson, "json");
  if (!chosen) return;
  const std::filesystem::path file = pathFromText(*chosen);
  if (!restore) {
    showOutcome(backupRecords(*a.appStore, file));
    return;
  }
  if (!showOutcome(restoreRecords(*a.appStore, file))) return;
  // The old indexes point into records that are gone.
  a.projSelection = a.empSelection = a.weekSelection = -1;
  a.entrySelection = -1;
  render();
}

}  // namespace ww::desktop

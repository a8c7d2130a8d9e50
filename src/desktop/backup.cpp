// The Backup and Restore page and its actions: all records to a file of the
// user's choosing, and back from such a file or from a safety copy, each
// restore after a question that says what it replaces.
#include "app/backup.h"
#include "core/date.h"

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

namespace {

// Asks the plan's question (No is the default) and, on Yes, restores.
void askAndRestore(Result<RestorePlan> plan) {
  App& a = app();
  if (!plan) {
    fail(plan.error());
    return;
  }
  if (a.ui->messageBox(a.hWindow, restoreQuestion(*plan), restoreQuestionCaption(*plan), kRestoreQuestionFlags) !=
      kRestoreAnswerYes)
    return;
  if (!showOutcome(applyRestore(*a.appStore, std::move(*plan)))) return;
  // The old indexes point into records that are gone.
  a.projSelection = a.empSelection = a.weekSelection = -1;
  a.entrySelection = -1;
  render();
}

}  // namespace

void renderBackup() {
  App& a = app();
  page("Backup and Restore", "All records are stored locally in your Windows user profile");
  label("loc", "Data folder: " + pathText(a.appStore->root), 260, 190, 980, 40);
  button(ID_BACKUPBTN, "Create Backup File", 260, 250, 220, 40, true);
  button(ID_RESTOREBTN, "Restore Backup File", 500, 250, 220, 40, true);
  button(ID_OPENFOLDER, "Open Data Folder", 740, 250, 220, 40, true);
  label("backupnote",
        "Restoring replaces the current project, employee and payroll records. Back up current "
        "work first.",
        260, 320, 980, 40);
  // The safety copies below, as the Reports page lays out its weeks: the
  // list on the left (wide enough for a row of 2,600 weeks), its button and
  // a note on the right.
  richLabel("copiesheading", "SAFETY COPIES (NEWEST FIRST)", 260, 379, 620, 20, "section");
  Handle copies = list("safety_copies", ID_COPYLIST, 260, 398, 660, 400);
  a.listedCopies.clear();
  std::vector<std::string> rows;
  for (const SafetyCopy& c : safetyCopies(*a.appStore)) {
    rows.push_back(safetyCopyRow(c));
    a.listedCopies.push_back(c.file);
  }
  if (copies) a.ui->addStrings(copies, rows, false);
  button(ID_RESTORECOPY, "Restore Safety Copy", 950, 426, 220, 40, true);
  label("copiesnote",
        "A copy of all records is kept at the first save of each day and before every restore: "
        "the last 14 days and the last 5 restores, in the Safety Copies folder of the data folder.",
        950, 488, 284, 125);
}

void doBackup(bool restore) {
  App& a = app();
  Result<std::string> chosen = chooseFile({.save = !restore,
                                           .title = restore ? "Restore Backup" : "Create Backup",
                                           .filter = kFilterJson,
                                           .extension = "json",
                                           .kind = FileKind::Backup,
                                           .suggestedName = restore ? std::string() : suggestedBackupName(todayLocal())});
  if (!chosen) return;
  const std::filesystem::path file = pathFromText(*chosen);
  if (!restore) {
    showOutcome(backupRecords(*a.appStore, file));
    return;
  }
  askAndRestore(planRestore(*a.appStore, file));
}

void restoreSafetyCopy() {
  const App& a = app();
  const int row = sel(ctlOf("safety_copies"), "list");
  if (row < 0 || static_cast<std::size_t>(row) >= a.listedCopies.size()) {
    popup("Select a safety copy first.");
    return;
  }
  askAndRestore(planRestore(*a.appStore, a.listedCopies[static_cast<std::size_t>(row)], RestoreSource::SafetyCopy));
}

}  // namespace ww::desktop

// The worker detail page and the certifying official's page, both opened
// from the weekly page.
#include "app/rates.h"
#include "app/weeks.h"
#include "app/worker.h"

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

// Draws one worker's entry of the current week from the stored records, with the fields of the tab
// in a.detailTab. Buttons and title are the same for each tab; only the fields and the notes below
// them change.
void renderWorkerDetails() {
  App& a = app();
  const Record week = currentWeek();
  const Record entry = existing(listOf(week, "entries"), a.entrySelection);
  // The week or the entry may no longer exist. The page name is set before the weekly page is
  // drawn because onMessage chooses the scroll and wheel handling by it.
  if (get(week, "id").empty() || entry.empty()) {
    a.currentPage = "weeks";
    renderWeeks();
    return;
  }
  page("Worker Payroll Detail",
       "Edit worker hours, gross wages, withholdings, and fringe information; save changes "
       "before reporting");
  label("currentworker", workerLine(Value(week), Value(entry)), 260, 176, 900, 28);
  button(ID_TABHOURS, "Daily Hours", 260, 224, 177, 38, true);
  button(ID_TABPAY, "Wages & Deductions", 455, 224, 217, 38, true);
  button(ID_TABFRINGE, "Benefits & Apprentices", 690, 224, 234, 38, true);
  const auto fieldsOfTab = workerTabFields(a.detailTab);
  for (std::size_t i = 0; i < fieldsOfTab.size(); ++i) {
    const FormField& f = fieldsOfTab[i];
    // Fields fill two columns, row by row: for i = 3 the column is 1 and the row 1, so the field
    // stands at x 280 + 465 = 745 and y 290 + 65 = 355. A sixth row would start at 615, where the
    // rates note of the fringe tab (y 620) stands.
    field(f.key, workerFieldCaption(f, get(week, "ending")), get(entry, f.key), 280 + 465 * static_cast<int>(i % 2),
          290 + 65 * static_cast<int>(i / 2), 420);
  }
  button(ID_SAVEDETAIL, "Save Worker Details", 280, 776, 220, 44, true);
  button(ID_BACKWEEK, "Back to Weekly Payroll", 520, 776, 250, 44, true);
  button(ID_TIMESHEET, "Timesheet", 790, 776, 160, 44, true);
  if (a.detailTab == "hours")
    label("hoursnote", "Enter hours worked on this project, not on other projects.", 280, 752,
          850, 20);
  else if (a.detailTab == "pay")
    label("paynote",
          "Deductions apply to ALL work. Enter actual all-work gross if this worker also works "
          "elsewhere.",
          280, 752, 850, 20);
  else {
    // Where the two required-rate boxes' figures come from, when the
    // week's project has wage rates.
    if (std::string note = requiredRatesNote(*a.appStore, Value(week), Value(entry)); !note.empty())
      label("ratesnote", note, 280, 620, 885, 22);
    label("fringenote",
          "Enter prevailing basic/fringe rates from contract WD. Verify cash fringe pay and "
          "registered apprentice status independently.",
          280, 752, 850, 20);
  }
}

// Reads only the boxes of the tab in a.detailTab, so it has to run while that is still the tab on
// the screen, before another one is chosen.
bool saveWorkerDetails(bool quiet) {
  App& a = app();
  return showOutcome(ww::saveWorkerDetails(*a.appStore, currentWeekIndex(), a.entrySelection,
                                           readForm(workerTabFields(a.detailTab)), quiet));
}

void renderWeekContact() {
  App& a = app();
  const Record week = currentWeek();
  if (get(week, "id").empty()) {
    a.currentPage = "weeks";
    renderWeeks();
    return;
  }
  page("Certifying Official",
       "Information to print for the authorized contractor representative to review and sign");
  for (std::size_t i = 0; i < contactFields.size(); ++i) {
    const FormField& f = contactFields[i];
    // One field per row, 90 apart: the fifth starts at 570, and a sixth would start at 660, below
    // the top of the buttons at 630.
    field(f.key, f.label, get(week, f.key), 280, 210 + 90 * static_cast<int>(i), 550);
  }
  button(ID_SAVECONTACT, "Save Details", 280, 630, 185, 42, true);
  button(ID_BACKWEEK, "Back to Payroll", 490, 630, 210, 42, true);
  label("signnote",
        "The program does not apply a signature or certify compliance. The official must review "
        "the completed document.",
        280, 700, 900, 60);
}

// The week is found by its index at the time of the save, so the selection must still be the week
// whose details the page shows.
bool saveWeekContact() {
  App& a = app();
  return showOutcome(ww::saveWeekContact(*a.appStore, currentWeekIndex(), readForm(contactFields)));
}

}  // namespace ww::desktop

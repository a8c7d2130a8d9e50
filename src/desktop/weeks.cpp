// The Weekly Payroll page: the week's header, its certifying official and
// its workers, on one tall page that scrolls.
#include "app/copy_week.h"
#include "app/crew.h"
#include "app/delete.h"
#include "app/pdf_history.h"
#include "app/weeks.h"
#include "app/window_texts.h"

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

void renderWeeks() {
  App& a = app();
  page("Weekly Payroll",
       "Manage payroll information, certification contacts and workers. Scroll down for more.");
  richLabel("sec_pay", "1. PAYROLL WEEK INFORMATION", 270, 170, 870, 26, "section");
  richLabel("weeklistheading", "SAVED PAYROLL WEEKS  (click to open)", 270, 200, 385, 20,
            "section");
  Handle weekList = list("weeks", ID_WEEKLIST, 270, 231, 420, 220);
  // Above the form's first box, right of the list's heading.
  weekListWithFilter(weekList, [&](const Value& w) { return weekRow(*a.appStore, w); }, !a.weekNew, 660, 198);

  const Record week = a.weekNew ? newWeekRecord(*a.appStore, a.weekNewProject) : currentWeek();
  const Value weekValue(week);
  // The caption's text is wider than its box: it gets the width it takes at
  // every scale (widest, for the design, at half size), and Payroll # starts
  // where it ends.
  field("ending", "Week ending (YYYY-MM-DD)", get(week, "ending"), 720, 231, 190, 255);
  field("payroll_no", "Payroll #", get(week, "payroll_no"), 975, 231, 130);

  label("finalheading", "Final payroll", 720, 315, 190, 22);
  Handle final = combo("final_payroll", 0, 720, 340, 190, 160);
  addList(final, "No", true);
  addList(final, "Yes", true);
  setSel(final, finalShowsYes(weekValue) ? 1 : 0, true);
  // An idle week filed to keep the payroll numbers without holes.
  label("noworkheading", "No work performed", 720, 399, 190, 22);
  Handle noWork = combo("no_work", 0, 720, 424, 190, 160);
  addList(noWork, "No", true);
  addList(noWork, "Yes", true);
  setSel(noWork, noWorkShowsYes(weekValue) ? 1 : 0, true);

  label("projectheading", "Project", 930, 315, 270, 22);
  Handle projects = combo("project", ID_PROJCOMBO, 930, 340, 310, 200);
  addRows(projects, allProjects(), [](const Value& p) { return get(p, "name"); }, true);
  setSel(projects, weekFormProject(*a.appStore, weekValue), true);

  button(ID_NEWWEEK, "New Week", 270, 470, 145, 40, true);
  button(ID_COPYWEEK, "Copy Next Week", 428, 470, 190, 40, true);
  button(ID_NOWORKWEEK, "Next No-Work Week", 428, 518, 190, 38, true);
  button(ID_SAVEWEEK, "Save Week", 720, 470, 155, 40, true);
  // On the row of the week's buttons, at the right edge of the project
  // list above it: far from Save Week.
  button(ID_DELETEWEEK, "Delete Week", 1085, 470, 155, 40, true);
  // Only a week saved as PDF says so: the page of any other is as it was.
  // Right of Next No-Work Week, under Save Week.
  if (const PdfStatus pdf = pdfStatus(*a.appStore, weekValue); !a.weekNew && pdf.state != PdfState::NotSaved)
    label("pdfstate", "WH-347 PDF: " + pdfStateText(pdf), 630, 526, 600, 24);

  richLabel("officialheading", "2. CERTIFYING OFFICIAL  \u2014 saved with this payroll week", 270,
            565, 850, 26, "section");
  for (std::size_t i = 0; i < weekCertifyingFields.size(); ++i) {
    const FormField& f = weekCertifyingFields[i];
    field(f.key, f.label, get(week, f.key), 280 + 480 * static_cast<int>(i % 2),
          622 + 81 * static_cast<int>(i / 2), 430);
  }
  // The official's own page, with the signing note: under the four fields,
  // clear of them and of section 3, and scrolling with the page.
  button(ID_WEEKCONTACT, "Open Certifying Official Page", 280, 768, 280, 38, true);

  label("workersheading", "3. WORKERS IN SELECTED PAYROLL WEEK", 270, 817, 720, 27);
  Handle workers = list("entries", ID_ENTRYLIST, 270, 871, 565, 300);
  const List& entries = listOf(week, "entries");
  addRows(workers, entries, workerRow, false);
  if (a.entrySelection >= 0 && static_cast<std::size_t>(a.entrySelection) >= entries.size())
    a.entrySelection = -1;
  setSel(workers, a.entrySelection, false);
  // Every worker's hours on one page, under the list.
  button(ID_TIMESHEET, "Open Timesheet", 270, 1184, 250, 40, true);

  richLabel("workeractionheading", "WORKER MANAGEMENT", 862, 831, 345, 22, "section");
  label("empheading", "Add saved employee", 862, 865, 320, 22);
  Handle employees = combo("newemp", ID_EMPCOMBO, 862, 893, 245, 200);
  fillEmployeeChoice(employees);
  if (!allEmployees().empty()) setSel(employees, 0, true);

  button(ID_ADDEMP, "Add Worker", 1120, 890, 126, 38, true);
  // Under the employee to add, beside Add Worker.
  button(ID_ADDCREW, "Add Last Week's Crew", 862, 931, 245, 36, true);
  button(ID_EDITWORKER, "Edit Selected Worker", 862, 972, 238, 42, true);
  button(ID_DELETEENTRY, "Remove Worker", 1110, 972, 138, 42, true);
  richLabel("importgroup", "DATA AND VALIDATION", 862, 1031, 345, 22, "section");
  button(ID_IMPORTWEEK, "Import Excel / CSV", 862, 1067, 238, 40, true);
  button(ID_VALIDATE, "Validate Payroll", 1110, 1067, 138, 40, true);
  richLabel("outputgroup", "PRINTING AND REPORTS", 862, 1125, 345, 22, "section");
  button(ID_PDF, "Save WH-347 Report as PDF", 862, 1160, 386, 42, true);
  label("notepayroll",
        "To update wages or benefits, select a worker and click Edit Selected Worker.", 862, 1220,
        386, 70);
  setupWeekScrollbar();
}

bool saveWeek() {
  App& a = app();
  WeekForm form;
  form.values = readForm(weekCertifyingFields);
  for (std::string_view key : {"ending", "payroll_no"}) form.values[std::string(key)] = getField(key);
  form.final = sel(ctlOf("final_payroll"), "combo") == 1;
  form.noWork = sel(ctlOf("no_work"), "combo") == 1;
  form.project = sel(ctlOf("project"), "combo");
  Outcome o = ww::saveWeek(*a.appStore, currentWeekIndex(), form);
  if (!showOutcome(o)) return false;
  a.weekSelection = o.index;
  a.weekNew = false;
  render();
  return true;
}

void deleteWeek() {
  deleteAndShow({ww::deleteWeekQuestion, ww::deleteWeek, kDeleteWeekCaption, allWeeks}, currentWeekIndex(),
                [](int row) {
                  app().weekSelection = row;
                  app().entrySelection = -1;
                });
}

std::string newWeekProject() {
  const App& a = app();
  if (Handle list = ctlOf("project"); list != 0) {
    const int chosen = sel(list, "combo");
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < allProjects().size())
      return get(allProjects()[static_cast<std::size_t>(chosen)], "id");
  }
  if (a.weekNew) return a.weekNewProject;
  return get(Value(currentWeek()), "project_id");
}

void newWeekProjectChosen() {
  App& a = app();
  if (!a.weekNew || a.currentPage != "weeks") return;
  const std::string chosen = newWeekProject();
  if (chosen == a.weekNewProject) return;
  const Record before = newWeekRecord(*a.appStore, a.weekNewProject);
  const Record after = newWeekRecord(*a.appStore, chosen);
  a.weekNewProject = chosen;
  // What was typed stays; only what the form itself filled follows.
  std::vector<std::string_view> keys = {"ending", "payroll_no"};
  for (const FormField& f : weekCertifyingFields) keys.push_back(f.key);
  for (std::string_view key : keys)
    if (Handle box = ctlOf(key); box != 0 && txt(box) == get(before, key)) {
      a.ui->setText(box, get(after, key));
      // The form's own fill is what the page shows, not a change.
      rememberShownBox(key);
    }
}

namespace {

// The weekly page built again where the person works on it: at its scroll,
// with the employee to add still chosen.
void renderInPlace() {
  App& a = app();
  const int scroll = a.weekScroll;
  const int choice = sel(ctlOf("newemp"), "combo");
  render();
  setSel(ctlOf("newemp"), choice, true);
  setWeekScroll(scroll);
}

}  // namespace

void addEmployeeRow() {
  App& a = app();
  Outcome o = ww::addEmployeeRow(*a.appStore, currentWeekIndex(), chosenRecord("newemp", a.employeeChoiceRows, "combo"));
  if (!showOutcome(o)) return;
  noteResult(kWorkerAddedResult);
  a.entrySelection = o.index;
  renderInPlace();
}

void addLastWeeksCrew() {
  App& a = app();
  const Outcome o = ww::addLastWeeksCrew(*a.appStore, currentWeekIndex());
  if (!o.ok) {
    showOutcome(o);
    return;
  }
  // The rows are on the page before the message says how many came.
  a.entrySelection = o.index;
  renderInPlace();
  popup(o.message);
}

void removeWorker() {
  App& a = app();
  const std::string question = removeWorkerQuestion(*a.appStore, currentWeekIndex(), a.entrySelection);
  if (!question.empty() &&
      a.ui->messageBox(a.hWindow, question, kRemoveWorkerCaption, MB_YESNO_DESTROYS) != IDYES)
    return;
  Outcome o = ww::removeWorker(*a.appStore, currentWeekIndex(), a.entrySelection);
  if (!showOutcome(o)) return;
  noteResult(kWorkerRemovedResult);
  a.entrySelection = -1;
  renderInPlace();
}

void saveHours() {
  if (saveWorkerDetails(false)) render();
}

namespace {

// Copy Next Week and Next No-Work Week: the new week is shown.
void showNextWeek(Outcome (*action)(Store&, int)) {
  App& a = app();
  Outcome o = action(*a.appStore, currentWeekIndex());
  if (!showOutcome(o)) return;
  noteResult(weekAddedResult(Value(existing(allWeeks(), o.index))));
  a.weekSelection = o.index;
  a.weekNew = false;
  a.entrySelection = -1;
  render();
}

}  // namespace

void copyWeek() { showNextWeek(ww::copyWeek); }

void nextNoWorkWeek() { showNextWeek(ww::nextNoWorkWeek); }

}  // namespace ww::desktop

// Command routing: every button click and list selection of the window.
#include <ctime>
#include <exception>
#include <new>
#include <string>

#include "app/backup.h"
#include "app/window_texts.h"
#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

void go(std::string_view pageName) {
  app().currentPage = std::string(pageName);
  render();
}

namespace {

bool weekSaved(const Record& week) { return !get(Value(week), "id").empty(); }

void loadSample() {
  App& a = app();
  Result<Record> r = mergeSample(*a.appStore);
  if (!r) {
    showFailure(r.error());
    return;
  }
  a.projSelection = a.empSelection = a.weekSelection = -1;
  render();
}

void editWorker() {
  App& a = app();
  Record week = currentWeek();
  std::size_t count = 0;
  if (const Value* e = week.if_contains("entries")) count = arr(*e).size();
  if (a.entrySelection >= 0 && count > static_cast<std::size_t>(a.entrySelection)) {
    a.detailTab = "hours";
    go("worker");
    return;
  }
  popup("Select a worker row first.");
}

void switchTab(std::string_view tab) {
  if (!saveWorkerDetails(true)) return;
  app().detailTab = std::string(tab);
  render();
}

void backToWeek() {
  const std::string& p = app().currentPage;
  if (p == "worker" && !saveWorkerDetails(true)) return;
  if (p == "contact" && !saveWeekContact()) return;
  go("weeks");
}

void toolNew() {
  const std::string p = app().currentPage;
  if (p == "projects") dispatch(ID_NEWPROJECT);
  else if (p == "employees") dispatch(ID_NEWEMPLOYEE);
  else if (p == "weeks" || p == "worker" || p == "contact" || p == "timesheet") {
    app().currentPage = "weeks";
    dispatch(ID_NEWWEEK);
  } else dispatch(ID_NEWPROJECT);
}

// The page's own save; a page without one is refused before this.
void toolSave() {
  if (int save = pageSaveCommand(app().currentPage); save != 0) dispatch(save);
}

// The header's Validate and Generate: a first week stands in when none is
// selected.
void toolOnWeek(int command, std::string_view noWeeks) {
  if (allWeeks().empty()) {
    popup(noWeeks);
    return;
  }
  if (app().weekSelection < 0) app().weekSelection = 0;
  dispatch(command);
}

void toolImport() {
  App& a = app();
  if (std::optional<std::string> why = commandRefusal(ID_TOOL_IMPORT)) {
    popup(*why);
    go("weeks");
    return;
  }
  if (a.weekSelection < 0) a.weekSelection = 0;
  go("weeks");
  dispatch(ID_IMPORTWEEK);
}

}  // namespace

void dispatch(int id) {
  App& a = app();
  // Every command but those that keep the form leaves the page: a box
  // changed there is asked about first.
  if (!commandKeepsForm(id) && !leavePage(commandReads(id))) return;
  // What the command would refuse, said as its greyed menu item shows it
  // (the header's Import also opens the weekly page, in toolImport).
  if (id != ID_TOOL_IMPORT)
    if (std::optional<std::string> why = commandRefusal(id)) {
      popup(*why);
      return;
    }
  switch (id) {
    case ID_HOME: go("home"); break;
    case ID_PROJECTS: go("projects"); break;
    case ID_EMPLOYEES: go("employees"); break;
    case ID_WEEKS: go("weeks"); break;
    case ID_REPORTS: go("reports"); break;
    case ID_IMPORT: go("import"); break;
    case ID_BACKUP: go("backup"); break;
    case ID_ABOUT: showAbout(); break;
    case ID_LOADSAMPLE: loadSample(); break;
    case ID_NEWPROJECT:
      a.projectNew = true;
      a.projSelection = -1;
      go("projects");
      break;
    case ID_SAVEPROJECT: saveProject(); break;
    case ID_NEWEMPLOYEE:
      a.employeeNew = true;
      a.empSelection = -1;
      render();
      break;
    case ID_SAVEEMPLOYEE: saveEmployee(); break;
    case ID_NEWWEEK:
      a.weekNewProject = newWeekProject();
      a.currentPage = "weeks";  // from the menu or its key, on any page
      a.weekNew = true;
      a.weekSelection = -1;
      a.entrySelection = -1;
      render();
      break;
    case ID_SAVEWEEK: saveWeek(); break;
    case ID_DELETEWEEK: deleteWeek(); break;
    case ID_DELETEEMPLOYEE: deleteEmployee(); break;
    case ID_DELETEPROJECT: deleteProject(); break;
    case ID_IMPORTWEEK: importWeek(); break;
    case ID_MAPUPDATE:
    case ID_MAPREPLACE:
    case ID_MAPKEEP:
    case ID_MAPCANCEL: importMappingCommand(id); break;
    case ID_ADDEMP: addEmployeeRow(); break;
    case ID_ADDCREW: addLastWeeksCrew(); break;
    case ID_SAVEENTRY: saveHours(); break;
    case ID_DELETEENTRY: removeWorker(); break;
    case ID_PDF: exportPDF(); break;
    case ID_BACKUPBTN: doBackup(false); break;
    case ID_RESTOREBTN: doBackup(true); break;
    case ID_RESTORECOPY: restoreSafetyCopy(); break;
    case ID_OPENFOLDER:
      // The folder lies under the user's profile, often with a space in its
      // name: it goes as one argument. A failure to start is not reported.
      if (a.appStore) {
        const std::string folder[] = {pathText(a.appStore->root)};
        a.ui->startProgram("explorer.exe", folder);
      }
      break;
    case ID_COPYWEEK: copyWeek(); break;
    case ID_NOWORKWEEK: nextNoWorkWeek(); break;
    case ID_EDITWORKER: editWorker(); break;
    case ID_VALIDATE: validateSelected(); break;
    case ID_PREVIEW: previewPDF(); break;
    case ID_EXPORTWEEK: exportWeekSheet(); break;
    case ID_LABOUR: saveLabourSummary(); break;
    case ID_BACKWAGES: openBackWages(); break;
    case ID_SAVECORRECTION: saveCorrectionPayroll(); break;
    case ID_FRINGE: openFringe(); break;
    case ID_SAVEFRINGE: saveFringeContribution(); break;
    case ID_IMPORTFRINGE: importFringe(); break;
    case ID_FRINGESHEET: saveFringeWorksheet(); break;
    case ID_TABHOURS: switchTab("hours"); break;
    case ID_TABPAY: switchTab("pay"); break;
    case ID_TABFRINGE: switchTab("fringe"); break;
    case ID_SAVEDETAIL:
      if (saveWorkerDetails(false)) render();
      break;
    case ID_BACKWEEK: backToWeek(); break;
    case ID_WEEKCONTACT:
      if (weekSaved(currentWeek())) go("contact");
      else popup("Save a week first.");
      break;
    case ID_SAVECONTACT:
      if (!saveWeekContact()) break;
      popup("Details saved.");
      go("weeks");
      break;
    case ID_RATES: openRates(); break;
    case ID_TIMESHEET: openTimesheet(); break;
    case ID_SAVEHOURS: saveTimesheetHours(); break;
    case ID_TIMESHEETGRID: timesheetClicked(); break;
    case ID_TIMESHEETHOURS: showTimesheetView(false); break;
    case ID_TIMESHEETPAY: showTimesheetView(true); break;
    case ID_COPYLASTPAY: copyLastWeekAmounts(); break;
    case ID_SAVERATE: saveRate(); break;
    case ID_NEWRATE:
      a.rateSelection = -1;
      render();
      break;
    case ID_REMOVERATE: removeRate(); break;
    case ID_IMPORTRATES: importRates(); break;
    case ID_RATIOS: openRatios(); break;
    case ID_SAVERATIO: saveRatio(); break;
    case ID_NEWRATIO:
      a.ratioSelection = -1;
      render();
      break;
    case ID_REMOVERATIO: removeRatio(); break;
    case ID_TOOL_NEW: toolNew(); break;
    case ID_TOOL_IMPORT: toolImport(); break;
    case ID_TOOL_SAVE: toolSave(); break;
    case ID_TOOL_VALIDATE:
      toolOnWeek(ID_VALIDATE, "Create a payroll week before validating.");
      break;
    case ID_TOOL_PDF:
      toolOnWeek(ID_PDF, "Create a payroll week before generating WH-347.");
      break;
    default: break;
  }
}

namespace {

// A row chosen in one of a page's record lists opens that record, after
// the page's form is left; Cancel puts the list's choice back.
// `shown`: the list's rows stand for these stored records.
bool chooseRecord(std::string_view listKey, int& selection, const ShownRows* shown = nullptr) {
  const int picked = sel(ctlOf(listKey), "list");
  if (!leavePage()) {
    app().ui->setCurSel(ctlOf(listKey), shown ? shown->rowOf(selection) : selection, false);
    return false;
  }
  selection = shown ? shown->recordAt(picked) : picked;
  return true;
}

}  // namespace

void listSelectionChange(int id) {
  App& a = app();
  switch (id) {
    case ID_PROJLIST:
      if (!chooseRecord("projects", a.projSelection)) break;
      a.projectNew = false;
      render();
      break;
    case ID_EMPLIST:
      // The rows stand for the records the page's own list was built with.
      if (!chooseRecord("employees", a.empSelection, a.currentPage == "employees" ? &a.employeeRows : nullptr)) break;
      a.employeeNew = false;
      render();
      break;
    case ID_WEEKLIST:
      if (!chooseRecord("weeks", a.weekSelection,
                        a.currentPage == "weeks" || a.currentPage == "reports" ? &a.weekRows : nullptr))
        break;
      a.weekNew = false;
      a.entrySelection = -1;
      render();
      break;
    case ID_RATELIST:
      if (!chooseRecord("rates", a.rateSelection)) break;
      render();
      break;
    case ID_RATIOLIST:
      a.ratioSelection = sel(ctlOf("ratios"), "list");
      render();
      break;
    case ID_ENTRYLIST:
      // Only the row is chosen: the page, its scroll and its boxes stay.
      a.entrySelection = sel(ctlOf("entries"), "list");
      break;
    case ID_PROJCOMBO: newWeekProjectChosen(); break;
    case ID_WEEKFILTER: weekFilterChosen(); break;
    case ID_HOMEPROJECTLIST: {
      int i = sel(ctlOf("home_projects"), "list");
      if (i < 0 || static_cast<std::size_t>(i) >= allProjects().size()) break;
      a.projSelection = i;
      a.projectNew = false;
      go("projects");
      break;
    }
    default: break;
  }
}

void listDoubleClicked(int id) {
  // As a single click does; a worker row opens its details.
  listSelectionChange(id);
  if (id == ID_ENTRYLIST && app().currentPage == "weeks") dispatch(ID_EDITWORKER);
}

void guardedAction(void (*action)(int), int id) {
  App& a = app();
  // What the pages show, put back as a refused action leaves it.
  struct Screen {
    std::string page, tab;
    int proj, emp, week, entry;
    bool projectNew, employeeNew, weekNew;
  };
  const Screen kept{a.currentPage,  a.detailTab,      a.projSelection, a.empSelection, a.weekSelection,
                    a.entrySelection, a.projectNew, a.employeeNew,   a.weekNew};
  std::string why;
  // What records.json was before: an action that wrote it saved.
  const RecordsStamp seenBefore = a.appStore && a.appStore->seen ? *a.appStore->seen : RecordsStamp{};
  a.resultNoted = false;
  try {
    action(id);
    // An action that saved and said nothing of it in the status bar.
    if (a.appStore && !a.resultNoted && a.appStore->seen && *a.appStore->seen != seenBefore)
      a.lastResult = savedAtText(std::time(nullptr));
    updateFrame();
    // A safety copy that a save of the action could not make: the save
    // went on, and the user learns that the undo is missing.
    if (a.appStore)
      if (std::optional<std::string> notice = safetyCopyNotice(*a.appStore)) popup(*notice);
    return;
  } catch (const std::bad_alloc&) {
    why = "Not enough memory to complete this action.";
  } catch (const std::exception& e) {
    why = std::string("This action stopped: ") + e.what();
  }
  // Whatever the action had changed in memory is dropped: records.json is
  // replaced only whole, by a save that ran to its end, so it holds the
  // records as they were before the action or as it saved them.
  try {
    if (a.appStore)
      if (Status read = a.appStore->reload(); !read) why += "\r\n" + read.error().message;
    a.currentPage = kept.page;
    a.detailTab = kept.tab;
    a.projSelection = kept.proj, a.empSelection = kept.emp, a.weekSelection = kept.week;
    a.entrySelection = kept.entry;
    a.projectNew = kept.projectNew, a.employeeNew = kept.employeeNew, a.weekNew = kept.weekNew;
    fail(Error{why});
    updateFrame();
  } catch (const std::exception&) {
    // Still no memory for the box: the window stays as it is.
  }
}

}  // namespace ww::desktop

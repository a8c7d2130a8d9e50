// The window's frame: the menu bar and its greying, the keys that work
// wherever the focus is, the title and the status bar.
#include <array>
#include <ctime>

#include "app/import.h"
#include "app/projects.h"
#include "app/weeks.h"
#include "app/window_texts.h"
#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

namespace {

// Windows virtual-key codes. The letters and digits in kKeys are their own codes, so only these
// two keys need names.
constexpr unsigned kVkTab = 0x09, kVkF7 = 0x76;

// An empty {} entry is a separator with id 0, which menuCommand and updateFrame pass over. The key
// text at the end of an item only names the key. The key itself works through kKeys, so change
// both together. Alt+F4 has no entry there.
std::vector<Menu> buildMenus() {
  return {
      {"&File",
       {{"&New", ID_TOOL_NEW, ""},
        {"&Save", ID_TOOL_SAVE, "Ctrl+S"},
        {},
        {"&Import Worksheet...", ID_TOOL_IMPORT, ""},
        {"Import &Wage Determination...", ID_IMPORTRATES, ""},
        {"&Export Week...", ID_EXPORTWEEK, ""},
        {"Save WH-347 &PDF...", ID_PDF, "Ctrl+P"},
        {"Pre&view", ID_PREVIEW, ""},
        {},
        {"Create &Backup...", ID_BACKUPBTN, ""},
        {"&Restore Backup...", ID_RESTOREBTN, ""},
        {"Open &Data Folder", ID_OPENFOLDER, ""},
        {},
        {"E&xit", ID_EXIT, "Alt+F4"}}},
      {"&Go",
       {{"&Dashboard", ID_HOME, "Ctrl+1"},
        {"&Projects", ID_PROJECTS, "Ctrl+2"},
        {"&Employees", ID_EMPLOYEES, "Ctrl+3"},
        {"&Weekly Payroll", ID_WEEKS, "Ctrl+4"},
        {"&Timesheet", ID_TIMESHEET, "Ctrl+T"},
        {"&Reports", ID_REPORTS, "Ctrl+5"},
        {"&Backup && Restore", ID_BACKUP, ""}}},
      {"&Week",
       {{"&New Week", ID_NEWWEEK, "Ctrl+N"},
        {"&Copy Next Week", ID_COPYWEEK, ""},
        {"Next No-&Work Week", ID_NOWORKWEEK, ""},
        {"&Validate", ID_VALIDATE, "F7"},
        {},
        {"&Add Worker", ID_ADDEMP, ""},
        {"&Remove Worker", ID_DELETEENTRY, ""}}},
      {"&Help", {{"&README", ID_README, ""}, {"&About Wagewright", ID_ABOUT, ""}}},
  };
}

// The two flags are Ctrl and Shift, so Ctrl+Tab goes to the next tab and Ctrl+Shift+Tab to the
// previous one. An id listed here passes menuCommand's test even when no menu has it, as with the
// two tab commands.
constexpr Accelerator kKeys[] = {
    {'S', true, false, ID_TOOL_SAVE},   {'P', true, false, ID_PDF},
    {'N', true, false, ID_NEWWEEK},     {'T', true, false, ID_TIMESHEET},
    {'1', true, false, ID_HOME},        {'2', true, false, ID_PROJECTS},
    {'3', true, false, ID_EMPLOYEES},   {'4', true, false, ID_WEEKS},
    {'5', true, false, ID_REPORTS},     {kVkF7, false, false, ID_VALIDATE},
    {kVkTab, true, false, ID_NEXTTAB},  {kVkTab, true, true, ID_PREVTAB},
};

// A week counts as saved once it has an id, so an empty record fails the test too.
bool saved(const Record& week) { return !get(Value(week), "id").empty(); }

// The index is checked against the entries of the current week, since one past the end chooses
// nobody: with 3 entries, 2 is a worker and 3 is not.
bool workerChosen() {
  const App& a = app();
  const Record week = currentWeek();
  return a.entrySelection >= 0 &&
         static_cast<std::size_t>(a.entrySelection) < listOf(Value(week), "entries").size();
}

// The worker page's tabs in their order on the screen.
constexpr std::array<std::pair<std::string_view, int>, 3> kTabs{
    {{"hours", ID_TABHOURS}, {"pay", ID_TABPAY}, {"fringe", ID_TABFRINGE}}};

// Goes round at both ends by dispatching the tab's own command, just as a click on the tab would.
void nextTab(bool back) {
  App& a = app();
  if (a.currentPage != "worker") return;
  std::size_t at = 0;
  while (at < kTabs.size() && kTabs[at].first != a.detailTab) ++at;
  // Going back adds size - 1 instead of subtracting 1, as the index is unsigned. With three tabs,
  // back from 0 gives (0 + 2) % 3 = 2, and forward from 2 gives 0. A tab name not in the table
  // leaves the index at 3, which counts as 0.
  at = (at % kTabs.size() + (back ? kTabs.size() - 1 : 1)) % kTabs.size();
  dispatch(kTabs[at].second);
}

void openReadme() {
  App& a = app();
  const std::filesystem::path readme = a.ui->programFolder() / "README.txt";
  std::error_code ec;
  // Without the empty-folder test the path would be a bare README.txt, looked for in the working
  // directory. The error_code form of exists answers false on an error instead of throwing.
  if (a.ui->programFolder().empty() || !std::filesystem::exists(readme, ec)) {
    popup("README.txt is not in the program's folder.");
    return;
  }
  const std::string arguments[] = {pathText(readme)};
  // When the program can't be started, the user at least learns where the file lies.
  if (!a.ui->startProgram("notepad.exe", arguments)) popup("README.txt:\r\n" + pathText(readme));
}

// The project the title names: the open week's, else the Projects page's
// selection.
Value openProject(const Value& week) {
  App& a = app();
  if (!get(week, "id").empty())
    if (const Record* p = selectedProject(*a.appStore, week)) return Value(*p);
  // Also reached when the week is saved but its project isn't found.
  return Value(existing(allProjects(), a.projSelection));
}

}  // namespace

// Built on the first call and kept until the program ends, so the span handed out stays valid.
std::span<const Menu> mainMenus() {
  static const std::vector<Menu> menus = buildMenus();
  return menus;
}

std::span<const Accelerator> acceleratorTable() { return kKeys; }

void createFrame() {
  App& a = app();
  a.ui->setMenuBar(a.hWindow, mainMenus());
  a.ui->setAccelerators(acceleratorTable());
}

// 0 means the page has no save of its own: commandRefusal then refuses Save, and menuCommand lets
// Enter do nothing.
int pageSaveCommand(std::string_view p) {
  if (p == "projects") return ID_SAVEPROJECT;
  if (p == "employees") return ID_SAVEEMPLOYEE;
  if (p == "weeks") return ID_SAVEWEEK;
  if (p == "worker") return ID_SAVEDETAIL;
  if (p == "contact") return ID_SAVECONTACT;
  if (p == "rates") return ID_SAVERATE;
  if (p == "ratios") return ID_SAVERATIO;
  if (p == "timesheet") return ID_SAVEHOURS;
  if (p == "fringe") return ID_SAVEFRINGE;
  return 0;
}

// Gives the reason a command can't run now, or nullopt when it may. updateFrame greys an item
// exactly when there is a reason, so a condition added here also changes the menu. It must rest on
// something in updateFrame's state text, or the greying goes stale.
std::optional<std::string> commandRefusal(int id) {
  const App& a = app();
  if (!a.appStore) return std::nullopt;
  switch (id) {
    case ID_TOOL_SAVE:
      if (pageSaveCommand(a.currentPage) == 0)
        return "Select Projects, Employees, or Weekly Payroll to save a record.";
      break;
    case ID_TOOL_IMPORT:
      if (allWeeks().empty()) return "Create and save a payroll week before importing Excel data.";
      break;
    case ID_PDF:
    case ID_VALIDATE:
    case ID_EXPORTWEEK:
      if (!saved(selectedReportWeek())) return std::string(kSelectWeekFirst);
      break;
    case ID_PREVIEW:
      if (!saved(selectedReportWeek())) return "Select a payroll week first.";
      break;
    case ID_COPYWEEK:
    case ID_NOWORKWEEK:
      // currentWeekIndex is -1 while a new week is being made, so there is nothing to copy from
      // until that week is saved.
      if (!savedWeek(*a.appStore, currentWeekIndex())) return "Select a payroll week first.";
      break;
    case ID_TIMESHEET:
      if (!saved(currentWeek())) return "Save a week first.";
      break;
    case ID_ADDEMP:
      if (!savedWeek(*a.appStore, currentWeekIndex())) return "Save the payroll week before adding workers.";
      if (a.currentPage != "weeks") return "Open the Weekly Payroll page to add a worker.";
      break;
    case ID_DELETEENTRY:
      if (a.currentPage != "weeks" || !workerChosen()) return "Select a worker first.";
      break;
    case ID_IMPORTRATES:
      if (ratesPageProject() < 0) return std::string(kSelectProjectFirst);
      break;
    default: break;
  }
  return std::nullopt;
}

namespace {

// A key with no box on the page gives handle 0. Without the first test, having no focus would
// match such a key and count as being in the form.
bool inFormBox(Handle focused) {
  if (focused == 0) return false;
  for (const std::string& key : app().formKeys)
    if (ctlOf(key) == focused) return true;
  return false;
}

}  // namespace

void menuCommand(int id) {
  // Dialog navigation's Esc (IDCANCEL) and anything else no item or key
  // sends does nothing: it must not leave the page.
  bool known = id == kEnterCommand;
  // Separators have id 0, so 0 must not become known through them.
  for (const Menu& m : mainMenus())
    for (const MenuItem& item : m.items) known = known || (item.id == id && id != 0);
  for (const Accelerator& k : acceleratorTable()) known = known || k.id == id;
  if (!known) return;
  switch (id) {
    case kEnterCommand:
      // Only in a box of the page's form: Enter in a list or in the drop-down
      // of the employee to add chooses there and saves nothing.
      if (!inFormBox(app().ui->focusedControl())) return;
      if (int save = pageSaveCommand(app().currentPage); save != 0) dispatch(save);
      return;
    case ID_EXIT: closeWindow(); return;
    case ID_README: openReadme(); return;
    case ID_NEXTTAB: nextTab(false); return;
    case ID_PREVTAB: nextTab(true); return;
    default: dispatch(id); return;
  }
}

// The text is part of updateFrame's state, so a different result gets the status bar redrawn at
// the next updateFrame.
void noteResult(std::string_view text) {
  App& a = app();
  a.lastResult = std::string(text);
  a.resultNoted = true;
}

void updateFrame() {
  App& a = app();
  if (!a.appStore || a.hWindow == 0) return;
  // What the frame is made from; an action that changed none of it (a key
  // typed into a Timesheet cell) leaves it as it is.
  const RecordsStamp seen = a.appStore->seen.value_or(RecordsStamp{});
  // The bars keep neighbouring numbers apart: selections 1 and 12 would otherwise read the same as
  // 11 and 2. Whatever else the title, status bar or greying comes to depend on must be added
  // here, or the early return leaves the old frame standing.
  const std::string state = a.currentPage + '|' + a.detailTab + '|' + std::to_string(a.projSelection) + '|' +
                            std::to_string(a.weekSelection) + '|' + std::to_string(a.entrySelection) + '|' +
                            (a.weekNew ? "new" : "") + '|' + std::to_string(seen.hash) + '|' +
                            std::to_string(seen.modified) + '|' + std::to_string(a.appStore->Data.size()) + '|' +
                            a.lastResult;
  if (a.frameShown == state) return;
  a.frameShown = state;
  for (const Menu& m : mainMenus())
    for (const MenuItem& item : m.items)
      if (item.id != 0) a.ui->enableMenuItem(a.hWindow, item.id, !commandRefusal(item.id));
  // For a new week the record is left empty, so openProject names the Projects page's selection
  // and not the project of the week last chosen for reports.
  const Value week(a.weekNew ? Record() : selectedReportWeek());
  a.ui->setText(a.hWindow, windowTitle(openProject(week), week));
  const std::string parts[] = {recordCountsText(*a.appStore),
                               weekStateText(*a.appStore, week, a.weekNew && a.currentPage == "weeks"),
                               a.lastResult};
  a.ui->setStatusParts(a.hWindow, parts);
}

// leavePage may ask about unsaved values. Cancel or a refused save gives false, and the window
// stays open.
void closeWindow() {
  if (leavePage()) app().ui->destroyWindow(app().hWindow);
}

}  // namespace ww::desktop
